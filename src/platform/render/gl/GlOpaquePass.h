#pragma once

// Backend-private: the opaque meshes, one instanced draw per batch, depth-tested and
// written, lit and shadowed by the frame's light.

#include <epoxy/gl.h>

#include "platform/render/gl/GlFrame.h"
#include "platform/render/gl/GlMeshBatches.h"
#include "platform/render/gl/GlResources.h"

namespace orbrace {

class GlOpaquePass {
public:
    // Leaves front faces clockwise and culling on for the transparent pass that follows.
    void Draw(const GlMeshBatches& meshes, GLuint shadowMap, GlResources& resources,
              GlFrame& frame);

private:
    static void SetState();
};

}  // namespace orbrace
