/*
 * Owns a multisampled colour and depth buffer pair and copies its picture into the window. Init
 * settles the sample count, Bind hands out a framebuffer of the asked size, and Resolve flattens
 * it once the scene is drawn. A sample count or framebuffer of 0 means drawing straight into the
 * window, and Resolve then does nothing.
 */
#include "platform/render/gl/GlSceneTarget.h"

#include <algorithm>

#include "platform/log/Log.h"

namespace orbrace {

// The GL context must still be current here.
GlSceneTarget::~GlSceneTarget() {
    Delete();
}

void GlSceneTarget::Init(int wanted) {
    Delete();
    if (wanted < 2) {
        samples_ = 0;
        return;
    }
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // Asking for 8 where the driver allows 4 gives 4.
    samples_ = std::min(wanted, static_cast<int>(most));
    if (samples_ < 2) {
        samples_ = 0;
        Log::Info("Multisampling is not available here; edges are not smoothed");
    }
}

// The scene is drawn into a multisampled framebuffer of our own and resolved into the
// window: a multisampled window visual is not offered by every driver, and some (Mesa's
// software one on a virtual X server) offer one that does not smooth anything.
GLuint GlSceneTarget::Bind(int width, int height) {
    if (samples_ == 0) {
        return 0;
    }
    // Binds nothing itself: the caller binds the returned name.
    if (fbo_ != 0 && size_ == glm::ivec2(width, height)) {
        return fbo_;
    }
    Delete();
    size_ = {width, height};
    if (!Make(width, height)) {
        Log::Info("{}x multisampling is refused here; edges are not smoothed", samples_);
        Delete();
        // With the count at 0, later frames skip the attempt until Init runs again.
        samples_ = 0;
        return 0;
    }
    return fbo_;
}

bool GlSceneTarget::Make(int width, int height) {
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    // Colour and depth need the same sample count, or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width,
                                     height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

void GlSceneTarget::Resolve(GLuint target, int width, int height) {
    if (target == 0) {
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A multisample resolve needs source and destination rectangles of equal size.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlSceneTarget::Delete() {
    if (fbo_ != 0) {
        glDeleteFramebuffers(1, &fbo_);
    }
    const GLuint buffers[] = {color_, depth_};
    // GL ignores the name 0, so a half-made target can be deleted too.
    glDeleteRenderbuffers(2, buffers);
    fbo_ = 0;
    color_ = 0;
    depth_ = 0;
}

}  // namespace orbrace
