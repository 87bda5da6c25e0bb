// Loading the GL driver while the rest of the start-up runs.
// Does: on a thread of its own, start EGL on Mesa's surfaceless platform (no window, no display),
// which loads the driver's libraries and readies what the driver sets up once per process, then
// build one tiny program in a context of its own, which readies the shader compiler's tables.
// Does not: make anything the game draws with: the window's context comes from SDL, which then
// finds the driver loaded and the compiler ready.

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <SDL.h>

#include <thread>

#include "platform/Windowed.h"
#include "platform/sdl/SdlWindow.h"

namespace platform {
namespace {

// The GLSL compiler builds its tables of built-in functions at its first shader (about 8 ms
// with Mesa) and keeps them while any context that compiled one lives.
void compileOneProgram() {
    const char* vertex = "#version 300 es\nvoid main() { gl_Position = vec4(0.0); }\n";
    const char* fragment =
        "#version 300 es\nprecision highp float;\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n";
    const GLuint vs = glCreateShader(GL_VERTEX_SHADER), fs = glCreateShader(GL_FRAGMENT_SHADER);
    glShaderSource(vs, 1, &vertex, nullptr);
    glCompileShader(vs);
    glShaderSource(fs, 1, &fragment, nullptr);
    glCompileShader(fs);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
}

}  // namespace

std::jthread loadGlDriverAhead(int windowWidth, int windowHeight) {
#if defined(__linux__) && !defined(__ANDROID__)
    // With no display the window fails at once, and nothing would use the driver.
    if (!SDL_getenv("SDL_VIDEODRIVER") && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY"))
        return {};
#endif
    // The driver reads the environment as it starts: it is set before the thread runs.
    prepareVideoEnvironment(windowWidth, windowHeight);
    return std::jthread([] {
        const auto platformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!platformDisplay) return;
        EGLDisplay display =
            platformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        // The display and the context are never let go: that could unload the driver, or drop
        // the compiler's tables, before the window's context holds them. They end with the
        // process (the context's rasteriser threads sleep until then).
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) return;
        if (!eglBindAPI(EGL_OPENGL_ES_API)) return;
        const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
        EGLContext context =
            eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
        if (context == EGL_NO_CONTEXT) return;
        if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) return;
        compileOneProgram();
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    });
}

}  // namespace platform
