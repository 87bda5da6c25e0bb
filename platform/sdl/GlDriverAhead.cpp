// Loading the GL driver while the rest of the start-up runs.
// Does: on a thread of its own, start EGL on Mesa's surfaceless platform (no window, no display),
// which loads the driver's libraries and readies what the driver sets up once per process.
// Does not: make anything the game draws with: the window's context comes from SDL, which then
// finds the driver loaded.

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL.h>

#include <thread>

#include "platform/Windowed.h"
#include "platform/sdl/SdlWindow.h"

namespace platform {

std::jthread loadGlDriverAhead() {
#if defined(__linux__) && !defined(__ANDROID__)
    // With no display the window fails at once, and nothing would use the driver.
    if (!SDL_getenv("SDL_VIDEODRIVER") && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY"))
        return {};
#endif
    // The driver reads the environment as it starts: it is set before the thread runs.
    prepareVideoEnvironment();
    return std::jthread([] {
        const auto platformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!platformDisplay) return;
        EGLDisplay display =
            platformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        // Never terminated: that could unload the driver before the window's context holds it.
        // The display ends with the process.
        if (display != EGL_NO_DISPLAY) eglInitialize(display, &major, &minor);
    });
}

}  // namespace platform
