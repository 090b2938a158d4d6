#pragma once

// Backend-private: a vertex array with one buffer of vertices rewritten every frame, as the
// billboard and overlay passes draw them.

#include <cstddef>

#include <epoxy/gl.h>

namespace orbrace {

class GlVertexStream {
public:
    GlVertexStream() = default;
    ~GlVertexStream();
    GlVertexStream(const GlVertexStream&) = delete;
    GlVertexStream& operator=(const GlVertexStream&) = delete;

    // Leaves the array and its buffer bound, for the caller to describe the attributes.
    void Init();
    // Binds the array and replaces the buffer's contents.
    void Upload(const void* data, size_t bytes);

private:
    GLuint vao_ = 0;
    GLuint buffer_ = 0;
};

}  // namespace orbrace
