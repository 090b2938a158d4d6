/*
 * Pairs a vertex array with a streamed buffer; Init must come before Upload.
 */
#include "platform/render/gl/GlVertexStream.h"

namespace orbrace {

GlVertexStream::~GlVertexStream() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
}

void GlVertexStream::Init() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
}

void GlVertexStream::Upload(const void* data, size_t bytes) {
    glBindVertexArray(vao_);
    // The vertex array does not record this binding, so glBufferData needs it set separately.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
}

}  // namespace orbrace
