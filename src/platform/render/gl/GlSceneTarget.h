#pragma once

// Backend-private: the offscreen multisampled framebuffer the scene is drawn into and
// resolved from into the window (the overlay and screenshots then use the window's).

#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace orbrace {

class GlSceneTarget {
public:
    GlSceneTarget() = default;
    ~GlSceneTarget();
    GlSceneTarget(const GlSceneTarget&) = delete;
    GlSceneTarget& operator=(const GlSceneTarget&) = delete;

    // Picks the sample count nearest `wanted` that the driver allows (logged when there is
    // none); 0 draws straight into the window.
    void Init(int wanted);
    // The framebuffer to draw this frame's scene into (0: the window's own), remade when
    // the window's size changes.
    GLuint Bind(int width, int height);
    // Into the window, ready for the overlay and a screenshot.
    static void Resolve(GLuint target, int width, int height);

private:
    bool Make(int width, int height);
    void Delete();

    int samples_ = 0;
    GLuint fbo_ = 0;
    GLuint color_ = 0;
    GLuint depth_ = 0;
    glm::ivec2 size_{0};
};

}  // namespace orbrace
