#pragma once

// Backend-private: the transparent meshes after the opaque ones, back to front, blended and
// depth-tested without writing depth, one draw each.

#include <epoxy/gl.h>

#include "platform/render/gl/GlFrame.h"
#include "platform/render/gl/GlMeshBatches.h"
#include "platform/render/gl/GlResources.h"

namespace orbrace {

class GlTransparentPass {
public:
    // Puts depth writes and the counter-clockwise front faces back afterwards.
    void Draw(const GlMeshBatches& meshes, GLuint shadowMap, GlResources& resources,
              GlFrame& frame);

private:
    static void SetState();
    static void RestoreState();
};

}  // namespace orbrace
