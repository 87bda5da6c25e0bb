#include "platform/sdl/SdlWindow.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#if defined(__linux__) && !defined(__ANDROID__)
#include <sched.h>
#endif

#include "platform/Windowed.h"
#include "platform/content/AppIcon.h"

namespace platform {
namespace {

constexpr int kIconSize = 64;

// The icon the desktop shows for the window: the same picture as the installed one, painted.
std::shared_ptr<engine::Texture> paintWindowIcon() {
    std::shared_ptr<engine::Texture> icon = makeAppIcon(kIconSize);
    icon->pixels();
    return icon;
}

void setWindowIcon(SDL_Window* window, const engine::Texture& icon) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon.pixels().data()), kIconSize,
                                           kIconSize, 32, kIconSize * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;  // a window without its icon still plays
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

// A player's own LP_NUM_THREADS stays.
void sizeSoftwareRasterThreads(int windowWidth, int windowHeight) {
    int cores = SDL_GetCPUCount();
#if defined(__linux__) && !defined(__ANDROID__)
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) cores = CPU_COUNT(&allowed);
#endif
    const std::string threads =
        std::to_string(softwareRasterThreads(windowWidth, windowHeight, cores));
    SDL_setenv("LP_NUM_THREADS", threads.c_str(), 0);
}

// SDL's X11 start-up opens an X input method, and Xlib's own one first reads the locale's whole
// Compose table (thousands of lines, a character at a time): about half of SDL's video start-up.
// The table only turns key sequences into typed text, and the game takes no typed text (it never
// starts SDL's text input; keys reach it as key codes either way), so the table named is an
// empty one. A player's own XCOMPOSEFILE stays. Programs the game starts (the desktop's
// notifications) inherit the empty table, and take no typed text either.
void skipComposeTable() {
#if defined(__linux__) && !defined(__ANDROID__)
    SDL_setenv("XCOMPOSEFILE", "/dev/null", 0);
#endif
}

// Read by SDL's video as it starts.
void setVideoHints() {
    // Closing the window must reach the game as pause then quit, not end the loop by itself.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A phone game: the first finger is also the mouse, and the mouse is not a finger twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

// The context the renderer is written for: GL ES 3.0, double buffered, 24-bit depth, 8-bit RGB.
void setGlAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

// Whether a display to open a window on is named (or a video driver asked for by name).
bool hasDisplay() {
#if defined(__linux__) && !defined(__ANDROID__)
    return SDL_getenv("SDL_VIDEODRIVER") || SDL_getenv("DISPLAY") || SDL_getenv("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

}  // namespace

int softwareRasterThreads(int windowWidth, int windowHeight, int cores) {
    constexpr int kFewestThreads = 2, kMostThreads = 8;
    constexpr double kPixelsPerThread = 540.0 * 960.0 / 2;
    const double pixels =
        static_cast<double>(std::max(windowWidth, 1)) * static_cast<double>(std::max(windowHeight, 1));
    const int wanted = std::clamp(static_cast<int>(std::ceil(pixels / kPixelsPerThread - 1e-9)),
                                  kFewestThreads, kMostThreads);
    return std::clamp(wanted, 1, std::max(cores, 1));
}

void prepareVideoEnvironment(int windowWidth, int windowHeight) {
    sizeSoftwareRasterThreads(windowWidth, windowHeight);
    skipComposeTable();
}

Viewport letterbox(int drawableWidth, int drawableHeight) {
    Viewport v;
    if (drawableWidth <= 0 || drawableHeight <= 0) return v;
    float aspect = static_cast<float>(drawableWidth) / static_cast<float>(drawableHeight);
    if (aspect > kPortraitAspect) {  // too wide: bars left and right
        v.height = drawableHeight;
        v.width = std::max(1, static_cast<int>(std::lround(drawableHeight * kPortraitAspect)));
    } else {  // too tall: bars top and bottom
        v.width = drawableWidth;
        v.height = std::max(1, static_cast<int>(std::lround(drawableWidth / kPortraitAspect)));
    }
    v.x = (drawableWidth - v.width) / 2;
    v.y = (drawableHeight - v.height) / 2;
    return v;
}

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, int width, int height,
                                           std::string& error, VideoAhead* ahead) {
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    // Painted first: while SDL's video still starts on its own thread, that costs the window
    // nothing.
    const std::shared_ptr<engine::Texture> icon = paintWindowIcon();
    if (ahead) {
        // The hints and the environment were set before its thread started SDL's video.
        if (!ahead->takeOver(error, w->glLoadedAhead_)) return nullptr;
    } else {
        setVideoHints();
        // A desktop session names its display. Without one, say so before SDL probes
        // every driver (each probe prints its own complaint on the way).
        if (!hasDisplay()) {
            error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
            return nullptr;
        }
        prepareVideoEnvironment(width, height);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = SDL_GetError();
            return nullptr;
        }
    }
    w->sdlStarted_ = true;
    // With no display SDL falls back to drivers that show nothing. Those are for
    // tests that ask for them by name (SDL_VIDEODRIVER=offscreen), not for players.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    bool invisible =
        driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (invisible && !(asked && SDL_strcasecmp(asked, driver) == 0)) {
        error = std::string("only SDL's invisible \"") + driver + "\" video driver is available";
        return nullptr;
    }

    setGlAttributes();

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width, height, flags);
    if (!w->window_) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->window_, 90, 160);
    setWindowIcon(w->window_, *icon);
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
        return nullptr;
    }
    // Vsync where the driver offers it; the frame loop paces itself either way.
    SDL_GL_SetSwapInterval(1);
    return w;
}

SdlWindow::~SdlWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (glLoadedAhead_) SDL_GL_UnloadLibrary();
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

VideoAhead::VideoAhead() {
    thread_ = std::thread([this] {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error_ = SDL_GetError();  // SDL's errors are the thread's own
            return;
        }
        started_ = true;
        // The GL library is chosen for the context's profile, so the attributes come first.
        setGlAttributes();
        glLoaded_ = SDL_GL_LoadLibrary(nullptr) == 0;
    });
}

VideoAhead::~VideoAhead() {
    if (thread_.joinable()) thread_.join();
    if (takenOver_) return;
    if (glLoaded_) SDL_GL_UnloadLibrary();
    if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool VideoAhead::takeOver(std::string& error, bool& glLoaded) {
    if (thread_.joinable()) thread_.join();
    takenOver_ = true;
    glLoaded = glLoaded_;
    if (!started_) error = error_;
    return started_;
}

std::shared_ptr<VideoAhead> startVideoAhead(int windowWidth, int windowHeight) {
    if (!hasDisplay()) return nullptr;
    // Set here, before the thread starts: SDL reads them as it starts on that thread, and
    // changing either while another thread reads them is unsafe.
    setVideoHints();
    prepareVideoEnvironment(windowWidth, windowHeight);
    return std::make_shared<VideoAhead>();
}

void SdlWindow::drawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

void SdlWindow::windowSize(int& width, int& height) const {
    SDL_GetWindowSize(window_, &width, &height);
}

Viewport SdlWindow::viewport() const {
    int w = 0, h = 0;
    drawableSize(w, h);
    return letterbox(w, h);
}

void SdlWindow::swap() {
    // A swap of SDL's offscreen surface does not flush, and Mesa's software driver
    // frees deleted textures only at a flush: without this, every text texture the
    // renderer let go of would stay in memory.
    glFlush();
    SDL_GL_SwapWindow(window_);
}

std::string SdlWindow::glDescription() const {
    auto text = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_RENDERER) + ", " + text(GL_VERSION);
}

}  // namespace platform
