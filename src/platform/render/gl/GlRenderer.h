#pragma once

// Backend-private: the forward renderer of the window.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "platform/core/Result.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderOptions.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/GlBillboardPass.h"
#include "platform/render/gl/GlBlobShadowPass.h"
#include "platform/render/gl/GlFrame.h"
#include "platform/render/gl/GlMeshBatches.h"
#include "platform/render/gl/GlOpaquePass.h"
#include "platform/render/gl/GlOverlayPass.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlResources.h"
#include "platform/render/gl/GlSceneTarget.h"
#include "platform/render/gl/GlScreenshot.h"
#include "platform/render/gl/GlShadowPass.h"
#include "platform/render/gl/GlSkyPass.h"
#include "platform/render/gl/GlTransparentPass.h"
#include "platform/render/sdl/SdlWindow.h"

namespace orbrace {

class Camera;
class Light;

// Draws the active scenes each frame by running its passes in order: shadow map of the
// directional light, opaque meshes batched by material and mesh (instanced), the sky where
// they left the picture empty, blob shadows where the tier has no shadow map, transparent
// meshes, sprites and particles back to front, then the overlay.
class GlRenderer final : public Renderer {
public:
    static Result<std::unique_ptr<GlRenderer>> Create(const RenderOptions& options);
    ~GlRenderer() override;

    bool HasWindow() const override { return true; }
    bool RequestScreenshot(const std::string& path) override;
    void ApplyDisplay(const RenderOptions& display) override;
    std::vector<glm::ivec2> WindowSizesThatFit() const override;
    void SetQuality(std::optional<RenderQuality> asked, std::string_view from) override;

    void PollInput() override;
    void Render() override;

private:
    GlRenderer(std::unique_ptr<SdlWindow> window, const RenderOptions& options);
    bool Init();
    // Multisampling, shadow filter and shadow map of the tier; false when the lit program
    // does not build.
    bool ApplyQuality(RenderQuality quality);

    // Shadow map, opaque meshes, sky, blob shadows, transparent meshes, billboards, resolved
    // into the window.
    void DrawScene(Camera& camera, Light* light, GLuint target, int width, int height);
    void DrawOverlay();
    void TakeScreenshots();

    std::unique_ptr<SdlWindow> window_;
    RenderOptions options_;
    std::string driverName_;  // GL_RENDERER, which the automatic quality is chosen by
    long frame_ = 0;

    // Shared by the passes, which own only their own buffers.
    GlResources resources_;
    GlMeshBatches meshes_;
    GlFrame frameData_;
    GlSceneTarget sceneTarget_;

    GlShadowPass shadowPass_;
    GlSkyPass skyPass_;
    GlOpaquePass opaquePass_;
    GlTransparentPass transparentPass_;
    GlBillboardPass billboardPass_;
    GlBlobShadowPass blobShadowPass_;
    GlOverlayPass overlayPass_;
    GlScreenshot screenshot_;
};

}  // namespace orbrace
