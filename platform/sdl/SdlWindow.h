#pragma once
// The game window and its OpenGL ES 3.0 context.
// Does: SDL video start-up (or taking it over from a thread that began it), a resizable high-DPI
// window with the application icon, the GL ES 3.0 context, vsync, the 9:16 letterbox viewport
// inside the drawable, buffer swaps, a cap on the threads of Mesa's software rasteriser, and no
// Compose table read for typed text the game never takes.
// Does not: draw anything (GlRenderer), handle events (SdlInput), audio.

#include <memory>
#include <string>
#include <thread>

struct SDL_Window;

namespace platform {

// The game's picture inside the drawable, in drawable pixels, origin bottom-left (GL).
struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
};

// The portrait shape every layout is made for.
inline constexpr float kPortraitAspect = 9.0f / 16.0f;

// The largest 9:16 rectangle centred in a drawable of this size.
Viewport letterbox(int drawableWidth, int drawableHeight);

// How many threads Mesa's software rasteriser is given for a window of this size, on this many
// cores. It starts one for every core, up to eight, and wakes each of them for every batch it
// draws, while the game needs one frame in 33 ms: the threads beyond what the window's pixels
// need only spend the machine's time waking up. At 540x960 two draw the idle museum in about
// 8 ms, where eight take 7 ms for a third more CPU; at 1080x1920 eight keep it near 15 ms.
// Never more than the cores the game may run on.
int softwareRasterThreads(int windowWidth, int windowHeight, int cores);

// Sets the environment variables SDL's video and the GL driver read as they start (a player's
// own settings stay). SdlWindow::open calls it; whatever starts the driver before the window
// opens calls it first, since changing the environment while another thread reads it is unsafe.
// The window's size in pixels sizes the software rasteriser.
void prepareVideoEnvironment(int windowWidth, int windowHeight);

// SDL's video start-up and its GL library load, run on a thread of their own (startVideoAhead
// in Windowed.h) until a window takes them over. Dropped without a window, it waits for the
// thread and stops what it started.
class VideoAhead {
public:
    VideoAhead();
    ~VideoAhead();
    VideoAhead(const VideoAhead&) = delete;
    VideoAhead& operator=(const VideoAhead&) = delete;

    // Waits for the start-up; true when SDL's video started, else `error` says why (SDL's
    // words). From then on the window owns what was started: SDL's video, and the GL library
    // when `glLoaded` (one more load for it to let go of).
    bool takeOver(std::string& error, bool& glLoaded);

private:
    std::thread thread_;
    bool started_ = false;   // SDL's video and events
    bool glLoaded_ = false;  // SDL_GL_LoadLibrary succeeded
    bool takenOver_ = false;
    std::string error_;
};

class SdlWindow {
public:
    // Opens the window; on failure returns none and sets `error` to one line. With `ahead`, SDL's
    // video started on that thread and the window takes it over.
    static std::unique_ptr<SdlWindow> open(const std::string& title, int width, int height,
                                           std::string& error, VideoAhead* ahead = nullptr);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* handle() const { return window_; }
    // Drawable size in pixels (larger than the window size on high-DPI screens).
    void drawableSize(int& width, int& height) const;
    // Window size in screen coordinates (what mouse events report).
    void windowSize(int& width, int& height) const;
    Viewport viewport() const;
    void swap();
    // GL_RENDERER and GL_VERSION, for the start-up log line.
    std::string glDescription() const;

private:
    SdlWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool sdlStarted_ = false;
    bool glLoadedAhead_ = false;  // SDL's GL library was loaded once more by a VideoAhead
};

}  // namespace platform
