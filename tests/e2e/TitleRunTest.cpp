// The application's front screen end to end: the real binary opens on the
// title, the generated opening video is drawn, the waiting panel comes over
// its last frame, and a scripted tap starts the game. Screenshots are kept in
// artifacts/ of the build directory.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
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

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using lumenhall::testing::readFile;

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

    // Pixels passing `test` (0..1 channels) inside a rectangle of the 1080 x 1920
    // reference layout, top-left origin.
    template <class Test>
    int count(float left, float top, float w, float h, Test test) const {
        float s = width / 1080.0f;
        int x0 = static_cast<int>(left * s), y0 = static_cast<int>(top * s);
        int x1 = std::min(width, static_cast<int>((left + w) * s));
        int y1 = std::min(height, static_cast<int>((top + h) * s));
        int n = 0;
        for (int y = std::max(0, y0); y < y1; ++y) {
            for (int x = std::max(0, x0); x < x1; ++x) {
                const unsigned char* px = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
                n += test(px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f) ? 1 : 0;
            }
        }
        return n;
    }
};

bool isTitleInk(float r, float g, float b) {  // the name's warm white
    return r > 0.85f && g > 0.8f && b > 0.65f;
}
bool isNight(float r, float g, float b) {
    return b > r && (r + g + b) / 3 < 0.3f;
}
bool isCaptionInk(float r, float g, float b) {  // the caption's warm white on its dim plate
    return (r + g + b) / 3 > 0.6f;
}

// Where the scene puts things, in reference pixels: the name across the middle
// of the upper half, the caption plate low on the screen, open sky at the top.
constexpr float kTitleBand[4] = {60, 640, 960, 260};
constexpr float kPlate[4] = {160, 1445, 760, 150};
constexpr float kUpperSky[4] = {0, 0, 1080, 500};

class TitleRun : public ::testing::Test {
protected:
    // The binary in SDL's offscreen window, sound to the dummy driver; the leak
    // check is off for these runs only, as the GL driver keeps what it allocates.
    int run(const std::string& args, std::string& err) {
        std::string cmd =
            "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " +
            quoted(LUMENHALL_BINARY) + " --data-dir " + quoted((dir_ / "data").string()) +
            " --fixed-step 30 --unpaced " + args + " >/dev/null 2>" +
            quoted((dir_ / "err.txt").string());
        int status = std::system(cmd.c_str());
        err = readFile(dir_ / "err.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    Picture screenshotAt(double seconds, const std::string& keepAs) {
        fs::path png = dir_ / keepAs;
        std::string err;
        EXPECT_EQ(
            run("--screenshot " + quoted(png.string()) + " --at " + std::to_string(seconds), err),
            0)
            << err;
        Picture pic = Picture::load(png);
        if (pic.width > 0) {
            fs::create_directories(LUMENHALL_ARTIFACT_DIR);
            fs::copy_file(png, fs::path(LUMENHALL_ARTIFACT_DIR) / keepAs,
                          fs::copy_options::overwrite_existing);
        }
        return pic;
    }

    // The test's name, for the screenshots kept as artifacts.
    std::string name_ = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    lumenhall::testing::TempDir scratch_{"lumenhall-e2e"};
    fs::path dir_ = scratch_.path();
};

TEST_F(TitleRun, OpensOnTheOpeningVideoThenTheWaitingPanelOverItsLastFrame) {
    auto area = [](const float(&box)[4]) { return box[2] * box[3] / 4; };  // 540 x 960 pixels

    // Midway through the video: a night sky, the name lit, no caption yet.
    Picture video = screenshotAt(4.0, "e2e-title-video.png");
    ASSERT_EQ(video.width, 540);
    EXPECT_GT(video.count(kUpperSky[0], kUpperSky[1], kUpperSky[2], kUpperSky[3], isNight),
              area(kUpperSky) * 0.9f);
    int titleInk =
        video.count(kTitleBand[0], kTitleBand[1], kTitleBand[2], kTitleBand[3], isTitleInk);
    EXPECT_GT(titleInk, 4000);
    EXPECT_LT(video.count(kPlate[0], kPlate[1], kPlate[2], kPlate[3], isCaptionInk), 40);

    // After the video: its last frame stays, the caption is on its plate.
    Picture waiting = screenshotAt(6.5, "e2e-title-waiting.png");
    ASSERT_EQ(waiting.width, 540);
    EXPECT_GT(waiting.count(kTitleBand[0], kTitleBand[1], kTitleBand[2], kTitleBand[3], isTitleInk),
              titleInk * 9 / 10);
    EXPECT_GT(waiting.count(kPlate[0], kPlate[1], kPlate[2], kPlate[3], isCaptionInk), 300);
}

TEST_F(TitleRun, ATapOnTheWaitingPanelStartsTheGameAndNoTapKeepsTheTitle) {
    std::string err;
    ASSERT_EQ(run("--quit-after 8", err), 0) << err;
    EXPECT_EQ(err.find("SLOT0 LOADED!!!"), std::string::npos) << "the game started without a tap";

    fs::path script = dir_ / "tap.txt";
    std::ofstream(script) << "6.5 press 540 960\n6.6 release 540 960\n9 quit\n";
    ASSERT_EQ(run("--script " + quoted(script.string()), err), 0) << err;
    std::size_t ui = err.find("UIシーンが存在しないため、追加します。");
    EXPECT_NE(ui, std::string::npos) << err;
    EXPECT_NE(err.find("SLOT0 LOADED!!!", ui), std::string::npos) << err;
}

}  // namespace
