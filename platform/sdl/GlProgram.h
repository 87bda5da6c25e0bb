#pragma once
// A linked GLSL ES 3.00 program and its uniform locations.
// Does: compile, link, report the driver's log in words, look uniforms up once.
// Does not: own vertex data or textures.

#include <GLES3/gl3.h>

#include <map>
#include <memory>
#include <string>

namespace platform {

class GlProgram {
public:
    // Compiles both stages; on failure returns none with the compiler's log in `error`.
    static std::unique_ptr<GlProgram> build(const std::string& name, const char* vertexSource,
                                            const char* fragmentSource, std::string& error);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void use() const { glUseProgram(id_); }
    GLuint id() const { return id_; }
    // -1 when the program has no such active uniform (GL ignores writes to -1).
    GLint uniform(const char* name);

private:
    GlProgram() = default;
    GLuint id_ = 0;
    std::map<std::string, GLint, std::less<>> uniforms_;
};

}  // namespace platform
