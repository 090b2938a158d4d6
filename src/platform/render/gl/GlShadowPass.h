#pragma once

// Backend-private: the directional light's shadow map, drawn from the shadow-casting mesh
// batches before the scene; owns the depth texture the lit programs sample.

#include <epoxy/gl.h>

#include "platform/render/gl/GlFrame.h"
#include "platform/render/gl/GlMeshBatches.h"
#include "platform/render/gl/GlResources.h"

namespace orbrace {

class GlShadowPass {
public:
    GlShadowPass() = default;
    ~GlShadowPass();
    GlShadowPass(const GlShadowPass&) = delete;
    GlShadowPass& operator=(const GlShadowPass&) = delete;

    // A square map of `size` texels a side; without a complete depth framebuffer (logged)
    // the scene is drawn unshadowed, and so it is with size 0. Again with another size, the
    // map is remade.
    void Init(int size);
    bool Available() const { return fbo_ != 0; }
    GLuint DepthTexture() const { return depth_; }
    // Sets the frame's light projection and shadow strength, before the casters are gathered.
    static void Project(const Light& light, const Camera& camera, GlFrame& frame);
    // Draws the gathered casters with the frame's projection; leaves the window's framebuffer
    // bound, with the viewport still the shadow map's.
    void Draw(const GlMeshBatches& meshes, GlResources& resources, GlFrame& frame);

private:
    void DrawCasters(const GlMeshBatches& meshes, GlResources& resources, GlFrame& frame);

    void Delete();

    int size_ = 0;
    GLuint fbo_ = 0;
    GLuint depth_ = 0;
};

}  // namespace orbrace
