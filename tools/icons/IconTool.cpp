// lumenhall-icons: the build's generator of the application icon. Writes
// OUTDIR/NxN/apps/lumenhall.png for every size the desktop asks for (the freedesktop
// hicolor layout, installed under share/icons/hicolor), painted by the same code the
// window takes its icon from.
//
//   lumenhall-icons OUTDIR [SIZE...]   (default: every size of kAppIconSizes)

#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/content/AppIcon.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 2 || std::string(argv[1]) == "--help") {
        std::fprintf(argc < 2 ? stderr : stdout, "Usage: lumenhall-icons OUTDIR [SIZE...]\n");
        return argc < 2 ? 2 : 0;
    }
    const fs::path out = argv[1];
    std::vector<int> sizes(std::begin(platform::kAppIconSizes), std::end(platform::kAppIconSizes));
    if (argc > 2) sizes.clear();
    for (int i = 2; i < argc; ++i) {
        const std::string text = argv[i];
        int size = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
        if (ec != std::errc() || end != text.data() + text.size() || size < 8 || size > 1024) {
            std::fprintf(stderr, "lumenhall-icons: a size is 8 to 1024 pixels, not '%s'\n",
                         text.c_str());
            return 2;
        }
        sizes.push_back(size);
    }
    for (int size : sizes) {
        const std::string box = std::to_string(size) + "x" + std::to_string(size);
        const fs::path dir = out / box / "apps";
        std::error_code ec;
        fs::create_directories(dir, ec);
        const fs::path file = dir / "lumenhall.png";
        auto icon = platform::makeAppIcon(size);
        if (ec || !stbi_write_png(file.c_str(), size, size, 4, icon->pixels().data(), size * 4)) {
            std::fprintf(stderr, "lumenhall-icons: cannot write %s%s%s\n", file.c_str(),
                         ec ? ": " : "", ec ? ec.message().c_str() : "");
            return 1;
        }
    }
    return 0;
}
