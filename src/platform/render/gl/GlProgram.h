#pragma once

// Backend-private: a linked GLSL program with a cache of uniform locations.

#include <string>
#include <string_view>
#include <unordered_map>

#include <epoxy/gl.h>

namespace orbrace {

class GlProgram {
public:
    GlProgram(std::string name, const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool Ok() const { return program_ != 0; }
    GLuint Id() const { return program_; }
    const std::string& Name() const { return name_; }
    // -1 when the program has no such uniform (it was optimised away, say).
    GLint Uniform(std::string_view name);

private:
    std::string name_;
    GLuint program_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

}  // namespace orbrace
