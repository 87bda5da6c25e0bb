// The windowed game end to end: the real binary, a real GL ES context (SDL's
// offscreen driver on Mesa), scripted input, and screenshots read back and
// checked the way a person would look at them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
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

#include "game/scenes/MainWorld.h"
#include "platform/DemoScene.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using lumenhall::testing::readFile;

struct RunResult {
    int exitCode = -1;
    std::string out, err;
};

std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class WindowedRun : public ::testing::Test {
protected:
    // Runs the binary with `args` in an offscreen window, sound to the dummy driver.
    // Under AddressSanitizer the leak check is off for these runs only: the GL
    // driver (Mesa through libglvnd) keeps allocations it never frees once a
    // context was current, and SDL unloads it at exit, so no suppression can
    // name them. The driver leaks, not the game; headless runs keep the check.
    RunResult run(const std::string& args, const std::string& environment =
                                               "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy") {
        std::string cmd =
            "env " + environment + " ASAN_OPTIONS=detect_leaks=0 " + quoted(LUMENHALL_BINARY) +
            " --data-dir " + quoted((dir_ / "data").string()) + " " + args + " >" +
            quoted((dir_ / "out.txt").string()) + " 2>" + quoted((dir_ / "err.txt").string());
        int status = std::system(cmd.c_str());
        RunResult r;
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = readFile(dir_ / "out.txt");
        r.err = readFile(dir_ / "err.txt");
        return r;
    }

    fs::path script(const std::string& text) {
        fs::path p = dir_ / "script.txt";
        std::ofstream(p) << text;
        return p;
    }

    // Keeps a screenshot where a person can open it after the run.
    void keep(const fs::path& png, const std::string& as) {
        fs::create_directories(LUMENHALL_ARTIFACT_DIR);
        fs::copy_file(png, fs::path(LUMENHALL_ARTIFACT_DIR) / as,
                      fs::copy_options::overwrite_existing);
    }

    // The test's name, for the screenshots kept as artifacts.
    std::string name_ = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    lumenhall::testing::TempDir scratch_{"lumenhall-e2e"};
    fs::path dir_ = scratch_.path();
};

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
    // 0..1 channels of the pixel at (x, y), top-left origin.
    void at(int x, int y, float& r, float& g, float& b) const {
        const unsigned char* px = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        r = px[0] / 255.0f;
        g = px[1] / 255.0f;
        b = px[2] / 255.0f;
    }
    float scale() const { return width / 1080.0f; }  // picture pixels per reference pixel
};

// A rectangle in picture pixels from reference-layout pixels.
struct Box {
    int x0, y0, x1, y1;
};
Box toPicture(const Picture& p, float left, float top, float width, float height) {
    float s = p.scale();
    return {static_cast<int>(left * s), static_cast<int>(top * s),
            std::min(p.width, static_cast<int>((left + width) * s)),
            std::min(p.height, static_cast<int>((top + height) * s))};
}

template <class Test>
int countPixels(const Picture& p, Box b, Test test) {
    int n = 0;
    for (int y = std::max(0, b.y0); y < b.y1; ++y) {
        for (int x = std::max(0, b.x0); x < b.x1; ++x) {
            float r, g, bl;
            p.at(x, y, r, g, bl);
            n += test(r, g, bl) ? 1 : 0;
        }
    }
    return n;
}

// The platform's demo scene, which the platform tests look at: the game's own
// museum is checked by TheMuseumShowsItsNightSkyPlanetAndFloor.
const std::string kDemo = "--scene " + std::string(platform::kDemoSceneName) + " ";

bool isInk(float r, float g, float b) {  // the labels' warm white and light blue
    return (r + g + b) / 3 > 0.6f;
}
bool isStar(float r, float g, float b) {  // bright against the night
    return (r + g + b) / 3 > 0.4f;
}

// Open sky left of the planet, below the labels and above the floor: only stars are bright there.
Box skyStrip(const Picture& p) {
    return toPicture(p, 0, 700, 220, 560);
}

TEST_F(WindowedRun, ScreenshotShowsTheSkyStarsAndTextInFourScripts) {
    fs::path png = dir_ / "demo.png";
    RunResult r =
        run(kDemo + "--fixed-step 30 --unpaced --screenshot " + quoted(png.string()) + " --at 1");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Picture pic = Picture::load(png);
    ASSERT_EQ(pic.width, 540) << r.err;
    ASSERT_EQ(pic.height, 960);
    keep(png, "e2e-demo.png");

    // No face was missing a code point of the four scripts.
    EXPECT_EQ(r.err.find("Text: no font has"), std::string::npos) << r.err;

    // The sky: a dark blue night, blue above red and green, in the open strip.
    int nightBlue = countPixels(pic, skyStrip(pic), [](float rr, float g, float b) {
        return b > rr && b >= g && (rr + g + b) / 3 < 0.35f;
    });
    Box strip = skyStrip(pic);
    int stripArea = (strip.x1 - strip.x0) * (strip.y1 - strip.y0);
    EXPECT_GT(nightBlue, stripArea * 8 / 10);

    // The lit star layers: bright specks in that strip.
    int stars = countPixels(pic, skyStrip(pic), isStar);
    EXPECT_GT(stars, 40);
    EXPECT_LT(stars, stripArea / 10);  // specks, not a bright sky

    // Each label has ink where it is laid out; the open sky has none of that colour.
    for (const platform::DemoLabel& d : platform::kDemoLabels) {
        Box box = toPicture(pic, d.left, d.top, d.width, d.height);
        EXPECT_GT(countPixels(pic, box, isInk), 300) << d.objectName;
    }
    // Inline icons sit inside their labels: the gold coin in the Japanese line,
    // the blue shard in the Chinese one, the red heart in the Korean one.
    auto box = [&](int i) {
        const platform::DemoLabel& d = platform::kDemoLabels[i];
        return toPicture(pic, d.left, d.top, d.width, d.height);
    };
    auto gold = [](float rr, float g, float b) {
        return rr > 0.8f && g > 0.5f && g < 0.9f && b < 0.35f;
    };
    auto blue = [](float rr, float g, float b) { return b > 0.8f && rr < 0.6f && g > 0.4f; };
    auto red = [](float rr, float g, float b) { return rr > 0.75f && g < 0.35f && b < 0.45f; };
    EXPECT_GT(countPixels(pic, box(1), gold), 150);
    EXPECT_GT(countPixels(pic, box(2), blue), 150);
    EXPECT_GT(countPixels(pic, box(3), red), 150);
    // ... and not elsewhere: no coin colour in the Korean line, no heart in the Japanese one.
    EXPECT_LT(countPixels(pic, box(3), gold), 20);
    EXPECT_LT(countPixels(pic, box(1), red), 20);
}

TEST_F(WindowedRun, StarLayersSwitchedOffShowFewerStars) {
    // Keys 1, 2, 3 switch the demo's layers; count stars with three, one and none lit.
    auto starsWith = [&](const std::string& keys, const std::string& file) {
        fs::path png = dir_ / file;
        fs::path s = script(keys);
        RunResult r = run(kDemo + "--fixed-step 30 --unpaced --script " + quoted(s.string()) +
                          " --screenshot " + quoted(png.string()) + " --at 1");
        EXPECT_EQ(r.exitCode, 0) << r.err;
        Picture pic = Picture::load(png);
        EXPECT_GT(pic.width, 0);
        keep(png, "e2e-" + file);
        return pic.width > 0 ? countPixels(pic, skyStrip(pic), isStar) : -1;
    };
    int all = starsWith("", "stars-all.png");
    int one = starsWith("0.1 key 1\n0.1 key 2\n", "stars-layer3.png");
    int none = starsWith("0.1 key 1\n0.1 key 2\n0.1 key 3\n", "stars-none.png");
    EXPECT_GT(all, one);
    EXPECT_GT(one, none);
    EXPECT_EQ(none, 0);
}

TEST_F(WindowedRun, ScriptedTapOnTheButtonClicksOnceAndADragOffDoesNot) {
    float cx = platform::kDemoButtonRect[0] + platform::kDemoButtonRect[2] / 2;
    float cy = platform::kDemoButtonRect[1] + platform::kDemoButtonRect[3] / 2;
    std::ostringstream text;
    text << "0.3 press " << cx << " " << cy << "\n"
         << "0.4 release " << cx << " " << cy << "\n"
         << "0.6 press " << cx << " " << cy << "\n"
         << "0.7 move " << cx << " 600\n"
         << "0.8 release " << cx << " 600\n"
         << "1.0 quit\n";
    fs::path s = script(text.str());
    RunResult r = run(kDemo + "--fixed-step 30 --unpaced --script " + quoted(s.string()));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::size_t first = r.err.find("Demo: button clicked");
    ASSERT_NE(first, std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Demo: button clicked", first + 1), std::string::npos) << r.err;
}

TEST_F(WindowedRun, TappingThePlanetReachesItsCollider) {
    float x = platform::kDemoPlanetCentre[0], y = platform::kDemoPlanetCentre[1];
    std::ostringstream text;
    text << "0.3 press " << x << " " << y << "\n0.4 release " << x << " " << y << "\n"
         << "0.6 press 60 1300\n0.7 release 60 1300\n"  // open sky: nothing to tap
         << "0.9 quit\n";
    RunResult r =
        run(kDemo + "--fixed-step 30 --unpaced --script " + quoted(script(text.str()).string()));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::size_t first = r.err.find("Demo: planet tapped");
    ASSERT_NE(first, std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Demo: planet tapped", first + 1), std::string::npos) << r.err;
}

TEST_F(WindowedRun, WheelAndPinchReachTheGame) {
    // Two wheel notches zoom in 10 degrees (60 -> 50); a pinch out to twice the
    // finger distance halves the field of view (25, held at the demo's 30); a
    // pinch in to half the distance doubles it (60).
    RunResult r =
        run(kDemo + "--fixed-step 30 --unpaced --script " +
            quoted(script("0.3 wheel 2\n0.8 pinch 2\n1.6 pinch 0.5\n2.4 quit\n").string()));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::size_t wheel = r.err.find("Demo: field of view 50");
    std::size_t out = r.err.find("Demo: field of view 30", wheel);
    std::size_t in = r.err.find("Demo: field of view 60", out);
    EXPECT_NE(wheel, std::string::npos) << r.err;
    EXPECT_NE(out, std::string::npos) << r.err;
    EXPECT_NE(in, std::string::npos) << r.err;
}

TEST_F(WindowedRun, TheMuseumShowsItsNightSkyPlanetAndFloor) {
    // "Main" as the title's tap leaves the player in it (the title is TitleRun's).
    fs::path png = dir_ / "main.png";
    RunResult r = run("--scene Main --fixed-step 30 --unpaced --frames-report --screenshot " +
                      quoted(png.string()) + " --at 1");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The start's times: the museum takes input once its first frame is on screen, or later.
    double shown = 0, interactive = 0;
    const std::size_t start = r.out.find("start: first frame shown ");
    ASSERT_NE(start, std::string::npos) << r.out;
    ASSERT_EQ(std::sscanf(r.out.c_str() + start,
                          "start: first frame shown %lf ms, interactive %lf ms after start-up",
                          &shown, &interactive),
              2)
        << r.out;
    EXPECT_GT(shown, 0);
    EXPECT_GE(interactive, shown);
    Picture pic = Picture::load(png);
    ASSERT_EQ(pic.width, 540) << r.err;
    keep(png, "e2e-main.png");
    auto area = [](Box b) { return (b.x1 - b.x0) * (b.y1 - b.y0); };

    // The sky between the currency bar and the hills: night blue with a few stars.
    Box sky = toPicture(pic, 40, 260, 1000, 420);
    EXPECT_GT(countPixels(pic, sky,
                          [](float rr, float g, float b) {
                              return b > rr && b >= g && (rr + g + b) / 3 < 0.35f;
                          }),
              area(sky) * 8 / 10);
    int stars = countPixels(pic, sky, isStar);
    EXPECT_GT(stars, 10);
    EXPECT_LT(stars, area(sky) / 20);

    // The planet's upper half (nothing on the floor reaches up to it): blue seas, and
    // green land or white clouds.
    const float cx = lumenhall::kPlntScreenCentre[0], cy = lumenhall::kPlntScreenCentre[1];
    const float radius = lumenhall::kPlntScreenRadius;
    Box planet = toPicture(pic, cx - radius * 0.5f, cy - radius * 0.8f, radius, radius * 0.7f);
    int sea = countPixels(pic, planet, [](float rr, float g, float b) {
        return b > 0.35f && b > rr + 0.15f && b > g;
    });
    int landOrCloud = countPixels(pic, planet, [](float rr, float g, float b) {
        return (g > 0.3f && g >= b && g > rr) || (rr > 0.7f && g > 0.7f && b > 0.7f);
    });
    EXPECT_GT(sea, area(planet) / 5) << "sea " << sea << " of " << area(planet);
    EXPECT_GT(landOrCloud, area(planet) / 50) << landOrCloud;

    // The floor before the pedestal, both sides of it: grey-blue stone, not sky, with the
    // brass of its compass inlay.
    for (float left : {40.0f, 760.0f}) {
        Box floor = toPicture(pic, left, 1400, 280, 160);
        int stone = countPixels(pic, floor, [](float rr, float g, float b) {
            float mean = (rr + g + b) / 3;
            return mean > 0.12f && mean < 0.5f && b >= rr && b < rr * 1.8f;
        });
        int brass = countPixels(pic, floor, [](float rr, float g, float b) {
            return rr > 0.35f && rr > b + 0.15f && g > 0.25f;
        });
        EXPECT_GT(stone, area(floor) / 2) << "stone " << stone << " left " << left;
        EXPECT_GT(brass, 20) << "brass " << brass << " left " << left;
    }
}

TEST_F(WindowedRun, AResizedWindowIsLetterboxed) {
    fs::path png = dir_ / "wide.png";
    RunResult r = run("--window 800x900 --fixed-step 30 --unpaced --screenshot " +
                      quoted(png.string()) + " --at 0.2");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Picture pic = Picture::load(png);
    // The picture is the 9:16 game view inside the window: 506 x 900.
    EXPECT_EQ(pic.height, 900);
    EXPECT_EQ(pic.width, 506);
}

TEST_F(WindowedRun, FramesReportPrintsPercentiles) {
    RunResult r = run("--quit-after 1 --frames-report");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("frame work (step + draw + swap): frames "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" median "), std::string::npos);
    EXPECT_NE(r.out.find(" p95 "), std::string::npos);
    EXPECT_NE(r.out.find(" p99 "), std::string::npos);
    // The title waits for a tap: the game never took input of its own.
    EXPECT_NE(r.out.find("start: first frame shown "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" ms, interactive never after start-up"), std::string::npos) << r.out;
    // Waiting for the museum, frame after frame, is no error.
    EXPECT_EQ(r.err.find("is nothing"), std::string::npos) << r.err;
}

TEST_F(WindowedRun, WithoutADisplayItSaysSoInOneLineAndSuggestsHeadless) {
    // Asking for X with no X server, and asking for nothing in particular (where
    // SDL would fall back to a driver that shows nothing) both end the same way.
    // An empty runtime directory: Wayland's default socket lives in the real one.
    fs::path runtimeDir = dir_ / "runtime";
    fs::create_directories(runtimeDir);
    std::string rest = " XDG_RUNTIME_DIR=" + quoted(runtimeDir.string()) + " SDL_AUDIODRIVER=dummy";
    for (const std::string& environment :
         {"-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11" + rest,
          "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER" + rest}) {
        RunResult r = run("--quit-after 1", environment);
        EXPECT_EQ(r.exitCode, 3) << environment;
        std::size_t at = r.err.find("lumenhall: no display");
        ASSERT_NE(at, std::string::npos) << r.err;
        std::string line = r.err.substr(at, r.err.find('\n', at) - at);
        EXPECT_NE(line.find("run with --headless"), std::string::npos) << line;
        EXPECT_EQ(r.err.find("Window:"), std::string::npos) << "no window may open";
    }
}

TEST_F(WindowedRun, ABadScriptIsRefusedWithItsLineBeforeTheWindowOpens) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"0.5 press 10 10\n0.2 release 10 10\n", "line 2: events must be in time order"},
        {"0.1 key space\n0.2 key spacebar\n", "line 2: no key \"spacebar\""},
    };
    for (const Case& c : cases) {
        RunResult r = run("--script " + quoted(script(c.text).string()));
        EXPECT_EQ(r.exitCode, 2) << c.text;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("Window:"), std::string::npos) << r.err;
    }
}

}  // namespace

TEST_F(WindowedRun, GalleryWritesEveryScreenAtFullSizeInTheLanguageAsked) {
    fs::path out = dir_ / "gallery";
    RunResult r = run("--gallery " + quoted(out.string()) + " --language ko");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> expected = {"01-title",          "02-tap-to-start",
                                               "03-loading",        "04-museum-5s",
                                               "05-museum-60s",     "06-main-menu-group",
                                               "07-planet-menu",    "08-museum-menu",
                                               "09-exhibit-menu",   "10-constellation-menu",
                                               "11-settings",       "12-dialog",
                                               "13-offline-dialog", "14-show-1-beam",
                                               "15-show-2-drawing", "16-show-3-complete",
                                               "17-meteor",         "18-heart",
                                               "19-money-popups",   "20-meteor-shards"};
    std::vector<unsigned char> previous;
    for (const std::string& name : expected) {
        fs::path png = out / (name + ".png");
        Picture pic = Picture::load(png);
        ASSERT_EQ(pic.width, 1080) << name << "\n" << r.err;
        ASSERT_EQ(pic.height, 1920) << name;
        EXPECT_NE(pic.rgb, previous) << name << " shows the same as the screen before it";
        previous = pic.rgb;
        keep(png, "gallery-ko-" + name + ".png");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()),
              static_cast<std::ptrdiff_t>(expected.size()));
    // The texts are the Korean ones: the dialogs were written in the language asked.
    const std::string log = r.out + r.err;
    EXPECT_NE(log.find("\xEB\xB0\x95\xEB\xAC\xBC\xEA\xB4\x80"), std::string::npos)  // "museum"
        << log;
}

namespace {

// The game itself in the window, a finger going through a menu: the menu button opens the
// second group, its constellation button the constellation menu, whose project button on a
// locked constellation answers with the dialog that says why. Positions are the reference
// layout's (1080 x 1920, top left).
TEST_F(WindowedRun, ATapThroughTheMenusInMainReachesTheConstellationMenuAndItsAnswer) {
    const std::string taps =
        "1.0 press 960 1800\n1.1 release 960 1800\n"  // the menu button
        "1.6 press 760 1810\n1.7 release 760 1810\n"  // Constellations
        "2.6 press 540 1546\n2.7 release 540 1546\n"  // Project, Cassiopeia still locked
        "3.5 quit\n";
    RunResult r =
        run("--scene Main --fixed-step 30 --unpaced --script " + quoted(script(taps).string()),
            "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LANGUAGE=en LANG=en_US.UTF-8");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("dialog: This constellation isn't available yet."), std::string::npos)
        << r.err;
}

}  // namespace
