/*
 * Draws each transparent item with its own call, in the order the batches list them, between
 * setting the blending state and restoring depth writes and winding.
 */
#include "platform/render/gl/GlTransparentPass.h"

#include "platform/render/gl/GlLitBinding.h"

namespace orbrace {

void GlTransparentPass::Draw(const GlMeshBatches& meshes, GLuint shadowMap, GlResources& resources,
                             GlFrame& frame) {
    SetState();
    GlLitBinding binding(frame, shadowMap);
    // Advances once per item, so the instance data must lie in the same order as Transparent().
    GLint instance = meshes.FirstTransparentInstance();
    for (const GlMeshBatches::DrawItem& item : meshes.Transparent()) {
        binding.Use(*item.gpu->program, item.receiveShadows);
        resources.ApplyMaterial(*item.gpu);
        const GlResources::GpuMesh& mesh = resources.MeshFor(*item.mesh);
        meshes.BindInstances(mesh, instance++);
        frame.Timed(mesh.indexCount / 3, [&] {
            glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, 1);
        });
    }
    RestoreState();
}

void GlTransparentPass::SetState() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Mirrored winding, as in the opaque pass.
    glFrontFace(GL_CW);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Without writes, a transparent surface cannot hide another drawn later, while the opaque
    // depths still hide both.
    glDepthMask(GL_FALSE);
}

// Blending and culling stay enabled for whatever draws next.
void GlTransparentPass::RestoreState() {
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
}

}  // namespace orbrace
