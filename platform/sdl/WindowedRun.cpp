// The frame loop of the windowed game.
// Does: open the devices (readying the pictures the caller names for the first upload while the
// window opens), feed the runtime one frame at a time (real frame time,
// or a fixed step), pace frames to the game's target rate, pause and resume on
// window events, replay a script, take the screenshot, hand each frame to a
// director (the gallery) that may write it or skip drawing, report frame times.
// Does not: parse the command line (main does) or build scenes (the game does).

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/notification/LocalNotifications.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiContext.h"
#include "platform/FrameStats.h"
#include "platform/InputScript.h"
#include "platform/Windowed.h"
#include "platform/content/GeneratedIcons.h"
#include "platform/content/GeneratedSounds.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlClipboard.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/TextMetrics.h"
#include "platform/sdl/TextRasterizer.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// Longest frame the game is told about: after a stall (a debugger, a slow disk)
// the game takes one long step rather than a jump of minutes.
constexpr double kMaxFrameSeconds = 0.1;
constexpr int kDefaultFrameRate = 60;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void updateScreen(engine::Runtime& runtime, const SdlWindow& window, GlRenderer& renderer) {
    int dw = 0, dh = 0, ww = 0, wh = 0;
    window.drawableSize(dw, dh);
    window.windowSize(ww, wh);
    Viewport vp = letterbox(dw, dh);
    renderer.setViewport(vp, dw, dh);
    engine::Screen& screen = runtime.screen();
    screen.width = vp.width;
    screen.height = vp.height;
    screen.dpiScale = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
}

// "start: first frame shown 61.2 ms, interactive 140.5 ms after start-up (steady clock
// 1234.567800 s, 1234.647100 s)": the times since the program's own code first ran (after the
// system loaded its libraries), and the moments themselves on the system's steady clock, so a
// tool that starts the process can count from before it began.
std::string startReport(const WindowedOptions& options, std::optional<Clock::time_point> first,
                        std::optional<Clock::time_point> interactive) {
    const auto since = [&](std::optional<Clock::time_point> at) {
        char text[32];
        if (!at) return std::string("never");
        std::snprintf(text, sizeof text, "%.1f ms",
                      std::chrono::duration<double, std::milli>(*at - options.startedAt).count());
        return std::string(text);
    };
    const auto moment = [](std::optional<Clock::time_point> at) {
        char text[32];
        if (!at) return std::string("-");
        std::snprintf(text, sizeof text, "%.6f s",
                      std::chrono::duration<double>(at->time_since_epoch()).count());
        return std::string(text);
    };
    return "start: first frame shown " + since(first) + ", interactive " + since(interactive) +
           " after start-up (steady clock " + moment(first) + ", " + moment(interactive) + ")";
}

}  // namespace

int runWindowed(const WindowedOptions& options, engine::Runtime& runtime) {
    // The fonts open first, while the GL driver may still be loading on its own thread (which
    // holds up the start of the threads below); a missing font is still told after the window.
    engine::UiContext& ui = runtime.ui();
    std::string language = !options.language.empty() ? options.language : ui.textLanguage;
    std::string textError;
    std::unique_ptr<TextRasterizer> text = TextRasterizer::open(language, textError);
    // The sounds are made and the icons painted while the window opens.
    std::jthread sounds = prepareSounds(runtime.audio().clips());
    std::shared_ptr<const engine::ContentCache> cache = runtime.app().contentCache;
    std::future<std::vector<std::shared_ptr<engine::Texture>>> icons =
        std::async(std::launch::async, [cache] { return makeAllIcons(128, cache.get()); });
    std::vector<std::future<PreparedTexture>> prepared;
    for (const std::shared_ptr<const engine::Texture>& texture : options.uploadAhead) {
        prepared.push_back(
            std::async(std::launch::async, [texture] { return prepareTexture(*texture); }));
    }
    std::optional<ScriptPlayer> script;
    if (!options.scriptPath.empty()) {
        std::string error;
        auto parsed = InputScript::load(options.scriptPath, error);
        if (!parsed) {
            std::fprintf(stderr, "lumenhall: --script %s\n", error.c_str());
            return kExitBadInput;
        }
        script.emplace(std::move(*parsed));
    }

    // Measuring the faces needs no window either: it happens while SDL's video and the GL
    // driver still load on their threads.
    std::optional<TextMetrics> metrics;
    if (text) metrics.emplace(*text, &ui.sprites);

    std::string error;
    std::unique_ptr<SdlWindow> window = SdlWindow::open(
        "Lumenhall", options.windowWidth, options.windowHeight, error, options.videoAhead.get());
    if (!window) {
        std::fprintf(stderr,
                     "lumenhall: no display to open a window on (%s); run with --headless to play "
                     "without one\n",
                     error.c_str());
        return kExitNoDisplay;
    }
    engine::Log::info("Window: " + window->glDescription());
    // The system clipboard while SDL runs; the process's own again once the window is gone.
    runtime.app().setClipboard(std::make_unique<SdlClipboard>());
    struct OwnClipboardAgain {
        engine::Application& app;
        ~OwnClipboardAgain() { app.setClipboard(nullptr); }
    } ownClipboardAgain{runtime.app()};

    if (!text) {
        std::fprintf(stderr, "lumenhall: no fonts: %s\n", textError.c_str());
        return kExitNoDevice;
    }
    std::string textLanguage = language;
    std::unique_ptr<GlRenderer> renderer = GlRenderer::create(
        *text, metrics->metrics(), error, GlRenderer::kTextCacheBytes, cache.get());
    if (!renderer) {
        std::fprintf(stderr, "lumenhall: the renderer did not start: %s\n", error.c_str());
        return kExitNoDevice;
    }
    renderer->setSprites(&ui.sprites);
    for (std::future<PreparedTexture>& texture : prepared) renderer->adoptPrepared(texture.get());
    registerIcons(ui.sprites, icons.get());

    SdlAudioDevice* audio = nullptr;
    if (auto device = SdlAudioDevice::open(error)) {
        audio = device.get();
        runtime.audio().setDevice(std::move(device));
    } else {
        // The game plays on without sound; the engine's recording device stays.
        engine::Log::error("Audio: " + error);
    }

    SdlInput input(runtime.input(), *window);
    WindowRequests requests;
    runtime.setInputPhase([&] {
        if (script) input.playScript(script->due(runtime.time().unscaledTime), requests);
        input.stepGestures();
    });
    bool drawFrame = true;  // a director may step frames without drawing them
    bool drawn = false;
    runtime.setRenderPhase([&] {
        drawn = drawFrame;
        if (drawFrame) engine::SceneRenderer::render(runtime, *renderer);
    });
    const FrameCapture capture = [&](const std::string& path, std::string& captureError) {
        return writeScreenshot(window->viewport(), path, captureError);
    };
    bool directorDone = false;
    updateScreen(runtime, *window, *renderer);

    FrameStats work, intervals;
    // When the first frame and the first frame of the game taking input reached the screen.
    std::optional<Clock::time_point> firstShown, interactiveShown;
    bool paused = false;
    bool screenKeptAwake = !SDL_IsScreenSaverEnabled();
    bool screenshotTaken = false;
    int exitCode = kExitOk;
    Clock::time_point last = Clock::now();
    Clock::time_point nextFrame = last;

    for (;;) {
        WindowRequests fromWindow = input.pumpEvents();
        requests.pause |= fromWindow.pause;
        requests.resume |= fromWindow.resume;
        requests.close |= fromWindow.close;

        if (requests.close) {
            // Closing is the app going to the background, then ending.
            runtime.app().setPaused(true);
            break;
        }
        // The app's pause signal also pauses the sound (the engine's audio system follows it).
        if (requests.pause && !paused) {
            paused = true;
            input.releaseAll();
            runtime.input().releaseAll();
            runtime.app().setPaused(true);
        } else if (requests.resume && paused) {
            paused = false;
            runtime.app().setPaused(false);
            last = Clock::now();  // the time away is not a frame
        }
        requests.pause = requests.resume = false;
        if (paused) {
            // Frames stop, but the device still shows the reminders that come due.
            runtime.notifications().deliverDue(runtime.clock());
            SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }

        // The game may ask the screen to stay on (while it plays unattended).
        bool keepAwake = runtime.app().sleepTimeout == engine::SleepTimeout::NeverSleep;
        if (keepAwake != screenKeptAwake) {
            screenKeptAwake = keepAwake;
            if (keepAwake)
                SDL_DisableScreenSaver();
            else
                SDL_EnableScreenSaver();
        }

        // The game may switch language: the CJK face follows.
        if (ui.textLanguage != textLanguage && options.language.empty()) {
            textLanguage = ui.textLanguage;
            if (text->setLanguage(textLanguage)) metrics->refresh();
        }

        Clock::time_point frameStart = Clock::now();
        double dt = options.fixedStep > 0
                        ? options.fixedStep
                        : std::min(kMaxFrameSeconds,
                                   std::chrono::duration<double>(frameStart - last).count());
        if (work.count() > 0)
            intervals.add(std::chrono::duration<double, std::milli>(frameStart - last).count());
        last = frameStart;

        updateScreen(runtime, *window, *renderer);
        if (audio) audio->pump();
        drawn = false;
        runtime.step(static_cast<float>(dt));
        if (options.director) {
            FrameDirection direction = options.director(drawn, capture);
            drawFrame = direction.drawNext;
            directorDone = direction.done;
        }

        double now = runtime.time().unscaledTime;
        bool screenshotDue = !options.screenshotPath.empty() && !screenshotTaken &&
                             now + 1e-9 >= options.screenshotAt;
        if (screenshotDue) {
            // The frame just drawn, before the swap hands the buffer away.
            if (!writeScreenshot(window->viewport(), options.screenshotPath, error)) {
                std::fprintf(stderr, "lumenhall: %s\n", error.c_str());
                exitCode = kExitBadInput;
            } else {
                engine::Log::info("Screenshot: " + options.screenshotPath + " at " +
                                  std::to_string(now) + " s");
            }
            screenshotTaken = true;
        }
        window->swap();
        work.add(millisecondsSince(frameStart));
        if (drawn && !firstShown) firstShown = Clock::now();
        if (drawn && !interactiveShown && options.interactive && options.interactive())
            interactiveShown = Clock::now();

        if (screenshotTaken || directorDone || runtime.app().quitRequested() ||
            (options.quitAfter > 0 && now + 1e-9 >= options.quitAfter)) {
            runtime.app().setPaused(true);
            break;
        }

        // Pacing: the game's target rate (or 60), unless stepping as fast as possible.
        if (!options.unpaced) {
            int rate = runtime.app().targetFrameRate > 0 ? runtime.app().targetFrameRate
                                                         : kDefaultFrameRate;
            auto period = std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(1.0 / rate));
            nextFrame = std::max(nextFrame + period, Clock::now() - period);
            std::this_thread::sleep_until(nextFrame);
        }
    }

    if (options.framesReport) {
        std::printf("frame work (step + draw + swap): %s\n",
                    formatPercentiles(work.percentiles()).c_str());
        std::printf("frame interval: %s\n", formatPercentiles(intervals.percentiles()).c_str());
        std::printf("%s\n", startReport(options, firstShown, interactiveShown).c_str());
        std::fflush(stdout);
    }
    // Hooks that capture this function's locals go before the locals do.
    runtime.setInputPhase(nullptr);
    runtime.setRenderPhase(nullptr);
    return exitCode;
}

}  // namespace platform
