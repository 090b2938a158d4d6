/*
 * Builds a GLSL program from two sources and looks up its uniforms by name. Failure is logged and
 * leaves the program id at 0 instead of throwing, so the creator has to ask Ok(). The destructor
 * deletes the program, which needs the GL context still to be there.
 */
#include "platform/render/gl/GlProgram.h"

#include <vector>

#include "platform/log/Log.h"

namespace orbrace {

namespace {

GLuint Compile(GLenum kind, const char* source, const std::string& name) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The extra byte keeps the text terminated even when the driver reports a log length of 0.
        std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
        glGetShaderInfoLog(shader, length, nullptr, text.data());
        Log::Error("Shader {} ({}) does not compile: {}", name,
                   kind == GL_VERTEX_SHADER ? "vertex" : "fragment", text.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(std::string name, const char* vertexSource, const char* fragmentSource)
    : name_(std::move(name)) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name_);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name_);
    // Both stages are compiled before this test, so errors in either are logged in one run.
    // Deleting shader 0 is ignored by GL, so whichever stage did compile is released.
    if (vs == 0 || fs == 0) {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // A shader still attached is only marked for deletion and goes away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char text[2048] = {};
        glGetProgramInfoLog(program_, sizeof text, nullptr, text);
        Log::Error("Shader {} does not link: {}", name_, text);
        glDeleteProgram(program_);
        program_ = 0;
    }
}

GlProgram::~GlProgram() {
    if (program_ != 0) {
        glDeleteProgram(program_);
    }
}

GLint GlProgram::Uniform(std::string_view name) {
    if (program_ == 0) {
        return -1;
    }
    auto it = locations_.find(std::string(name));
    if (it != locations_.end()) {
        return it->second;
    }
    const std::string key(name);
    const GLint location = glGetUniformLocation(program_, key.c_str());
    // A location of -1 is cached too, so a missing uniform is looked up once. Callers may pass it
    // on, because glUniform calls ignore -1.
    locations_.emplace(key, location);
    return location;
}

}  // namespace orbrace
