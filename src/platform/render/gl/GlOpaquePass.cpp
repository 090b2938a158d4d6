/*
 * Fixes depth, culling and blending state once, then draws the opaque batches in the order they
 * were gathered, selecting the program per batch and uploading a material only when it changes.
 */
#include "platform/render/gl/GlOpaquePass.h"

#include "platform/render/gl/GlLitBinding.h"

namespace orbrace {

void GlOpaquePass::Draw(const GlMeshBatches& meshes, GLuint shadowMap, GlResources& resources,
                        GlFrame& frame) {
    SetState();
    GlLitBinding binding(frame, shadowMap);
    const GlResources::GpuMaterial* applied = nullptr;
    for (const GlMeshBatches::Batch& batch : meshes.Batches()) {
        binding.Use(*batch.gpu->program, batch.receiveShadows);
        // A material record names one program, so an unchanged pointer means its uniforms are
        // already set there.
        if (applied != batch.gpu) {
            resources.ApplyMaterial(*batch.gpu);
            applied = batch.gpu;
        }
        meshes.Draw(batch, resources, frame);
    }
}

void GlOpaquePass::SetState() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The camera's view mirrors z (see Camera::ViewMatrix), which turns winding around.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
}

}  // namespace orbrace
