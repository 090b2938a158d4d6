#pragma once

// Backend-private: the sky behind a camera that clears to the skybox, a full-screen
// gradient with the light's sun disc, drawn before any mesh.

#include "platform/render/Material.h"
#include "platform/render/gl/GlFrame.h"
#include "platform/render/gl/GlResources.h"

namespace orbrace {

class GlSkyPass {
public:
    // The scene's skybox material, or the default sky when it has none.
    void Draw(GlResources& resources, GlFrame& frame);

private:
    static void SetState();
    static void SetColors(GlProgram& program, const Material& sky, const Light* light);
    static void SetShape(GlProgram& program, const Material& sky);
};

}  // namespace orbrace
