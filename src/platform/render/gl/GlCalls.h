#pragma once

// Backend-private: the small GL call shorthands the renderer's passes share.

#include <cstddef>

#include <epoxy/gl.h>
#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gl/GlProgram.h"

namespace orbrace::gl_calls {

// A byte offset into the bound buffer, in the pointer form glVertexAttribPointer takes.
inline const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

inline void SetMatrix(GlProgram& program, const char* name, const glm::mat4& m) {
    glUniformMatrix4fv(program.Uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}

inline void SetVec3(GlProgram& program, const char* name, const glm::vec3& v) {
    glUniform3fv(program.Uniform(name), 1, glm::value_ptr(v));
}

// A float attribute of interleaved vertices, read from the bound array buffer.
inline void FloatAttribute(GLuint index, GLint size, GLsizei stride, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, Offset(offset));
}

}  // namespace orbrace::gl_calls
