// The tutorial as the player sees it, in each of the four languages: the real binary in an
// offscreen window, resumed at the first goal and in the first projection. The screenshots
// are kept in artifacts/ of the build directory to be looked at.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include "engine/save/SaveStore.h"
#include "game/save/SaveTypes.h"
#include "tests/support/TempDir.h"

namespace lumenhall {
namespace {

namespace fs = std::filesystem;

std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    static Picture load(const fs::path& path) {
        Picture p;
        int channels = 0;
        unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3);
        if (!data) return p;
        p.rgb.assign(data, data + static_cast<std::size_t>(p.width) * p.height * 3);
        stbi_image_free(data);
        return p;
    }

    // Pixels brighter than `level` (0..1, the mean of the channels) inside a rectangle of
    // the 1080 x 1920 reference layout, top-left origin.
    int bright(float left, float top, float w, float h, float level) const {
        const float s = static_cast<float>(width) / 1080.0f;
        const int x0 = static_cast<int>(left * s), y0 = static_cast<int>(top * s);
        const int x1 = std::min(width, static_cast<int>((left + w) * s));
        const int y1 = std::min(height, static_cast<int>((top + h) * s));
        int n = 0;
        for (int y = std::max(0, y0); y < y1; ++y) {
            for (int x = std::max(0, x0); x < x1; ++x) {
                const unsigned char* px = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
                n += (px[0] + px[1] + px[2]) / (3 * 255.0f) > level ? 1 : 0;
            }
        }
        return n;
    }
};

const char* const kLanguages[] = {"ja", "en", "zhtw", "ko"};

// Where the goal's text sits (the plate under the currency bar), in reference pixels, and
// the band of the currency bar above it.
constexpr float kGoalText[4] = {300, 240, 740, 110};
constexpr float kCurrencyBar[4] = {20, 80, 1040, 140};

class TutorialRun : public ::testing::TestWithParam<int> {
protected:
    // A museum whose newest slot says the tutorial stopped at `backFlag`, in `lang`.
    void resumeAt(int backFlag, int flag) {
        std::string error;
        auto store = engine::SaveStore::open(data_.path(), error);
        ASSERT_TRUE(store) << error;
        store->save("save01", "crntTutorialFlag", flag);
        store->save("save01", "crntTutorialBackFlag", backFlag);
        store->save("save01", "timeStamp", int64_t{1000});
        store->save("save04", "crntLang", static_cast<LangType>(GetParam()));
    }

    // The game from its museum, a frame every 1/30 s, written at `seconds`.
    Picture screenshotAt(double seconds, const std::string& keepAs) {
        const fs::path png = data_.path() / keepAs;
        const std::string cmd =
            "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " +
            quoted(LUMENHALL_BINARY) + " --data-dir " + quoted(data_.path().string()) +
            " --scene Main --fixed-step 30 --unpaced --screenshot " + quoted(png.string()) +
            " --at " + std::to_string(seconds) + " >/dev/null 2>&1";
        const int status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
        Picture pic = Picture::load(png);
        if (pic.width > 0) {
            fs::create_directories(LUMENHALL_ARTIFACT_DIR);
            fs::copy_file(png, fs::path(LUMENHALL_ARTIFACT_DIR) / keepAs,
                          fs::copy_options::overwrite_existing);
        }
        return pic;
    }

    std::string lang() const { return kLanguages[GetParam()]; }

    testing::TempDir data_{"lumenhall-e2e-tutorial"};
};

// Resumed after step 0: the first goal is on its plate from the start.
TEST_P(TutorialRun, TheFirstGoalShowsOnItsPlate) {
    resumeAt(2, 0);
    Picture pic = screenshotAt(1.5, "e2e-tutorial-goal-" + lang() + ".png");
    ASSERT_EQ(pic.width, 540);
    EXPECT_GT(pic.bright(kGoalText[0], kGoalText[1], kGoalText[2], kGoalText[3], 0.7f), 250);
}

// Resumed in step 2: the star view, the top UI slid away and the planet projecting.
TEST_P(TutorialRun, TheFirstProjectionTakesTheWholeScreen) {
    resumeAt(5, 2);
    Picture pic = screenshotAt(4.5, "e2e-tutorial-projection-" + lang() + ".png");
    ASSERT_EQ(pic.width, 540);
    // No currency bar, no goal: the show has the screen.
    EXPECT_LT(pic.bright(kCurrencyBar[0], kCurrencyBar[1], kCurrencyBar[2], kCurrencyBar[3], 0.7f),
              200);
    EXPECT_LT(pic.bright(kGoalText[0], kGoalText[1], kGoalText[2], kGoalText[3], 0.7f), 100);
}

INSTANTIATE_TEST_SUITE_P(Languages, TutorialRun, ::testing::Values(0, 1, 2, 3),
                         [](const auto& p) { return std::string(kLanguages[p.param]); });

}  // namespace
}  // namespace lumenhall
