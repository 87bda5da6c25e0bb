/*
 * Turns a pair of GLSL sources into a linked program and remembers where its uniforms are. build
 * compiles the vertex stage, then the fragment stage, then links; it stops at the first step that
 * fails and puts the driver's log, headed by the program's name, into the caller's string. A GL
 * context has to be current in each call, the destructor included.
 */
#include "platform/sdl/GlProgram.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {

std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed char, so that an empty log still gives a terminated string.
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    return log.data();
}

GLuint compile(GLenum stage, const char* source, std::string& error) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = shaderLog(shader);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

std::unique_ptr<GlProgram> GlProgram::build(const std::string& name, const char* vertexSource,
                                            const char* fragmentSource, std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) {
        error = name + " vertex shader: " + error;
        return nullptr;
    }
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        error = name + " fragment shader: " + error;
        return nullptr;
    }
    std::unique_ptr<GlProgram> program(new GlProgram());
    program->id_ = glCreateProgram();
    glAttachShader(program->id_, vs);
    glAttachShader(program->id_, fs);
    glLinkProgram(program->id_);
    // Attached shaders are only marked here; GL frees them when the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program->id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program->id_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
        glGetProgramInfoLog(program->id_, length, nullptr, log.data());
        error = name + " link: " + log.data();
        // id_ is already set, so the unique_ptr's destructor deletes the program that did not
        // link.
        return nullptr;
    }
    return program;
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

GLint GlProgram::uniform(const char* name) {
    auto found = uniforms_.find(name);
    if (found != uniforms_.end()) return found->second;
    GLint location = glGetUniformLocation(id_, name);
    // A -1 is kept as well, so a name the program lacks is asked of the driver once.
    uniforms_.emplace(name, location);
    return location;
}

}  // namespace platform
