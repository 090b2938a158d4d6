#include "platform/render/gl/GlMeshBatches.h"

#include <algorithm>
#include <tuple>

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/GlCalls.h"

namespace orbrace {

GlMeshBatches::~GlMeshBatches() {
    glDeleteBuffers(1, &instanceBuffer_);
}

void GlMeshBatches::Init() {
    glGenBuffers(1, &instanceBuffer_);
}

void GlMeshBatches::Gather(const Camera& camera, GlResources& resources, RenderStats& stats) {
    Collect(camera, resources);
    Sort();
    BuildInstances();
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
                 instances_.data(), GL_STREAM_DRAW);
    stats.meshesDrawn = static_cast<int>(instances_.size());
}

void GlMeshBatches::Collect(const Camera& camera, GlResources& resources) {
    opaque_.clear();
    transparent_.clear();
    order_.Clear();
    const glm::vec3 eye = camera.GetTransform().Position();
    const glm::vec3 forward = camera.GetTransform().Forward();
    for (Component* member : SceneManager::I().Enabled<MeshRenderer>().InSceneOrder()) {
        const auto* renderer = static_cast<const MeshRenderer*>(member);
        const std::shared_ptr<const Mesh> mesh = renderer->GetMesh();
        const glm::mat4 model = renderer->GetTransform().LocalToWorldMatrix();
        const float depth = glm::dot(glm::vec3(model[3]) - eye, forward);
        for (const MaterialRef& material : renderer->SharedMaterials()) {
            if (!material) {
                continue;
            }
            const GlResources::GpuMaterial& gpu = resources.MaterialFor(material);
            if (gpu.transparent) {
                transparent_.push_back({material.get(),
                                        &gpu,
                                        mesh.get(),
                                        model,
                                        depth,
                                        renderer->castShadows,
                                        renderer->receiveShadows,
                                        {}});
                continue;
            }
            opaque_.push_back({material.get(), &gpu, mesh.get(), model, depth,
                               renderer->castShadows, renderer->receiveShadows,
                               order_.KeyOf(gpu.program, &gpu, mesh.get(), renderer->castShadows,
                                            renderer->receiveShadows)});
        }
    }
}

void GlMeshBatches::Sort() {
    DrawOrder::Sort(opaque_);
    // Back to front; at equal depth in scene order, for the same reason.
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
}

// One instance buffer for the frame: the opaque batches, then each transparent draw.
void GlMeshBatches::BuildInstances() {
    instances_.clear();
    batches_.clear();
    for (const DrawItem& item : opaque_) {
        const bool extends = !batches_.empty() && batches_.back().gpu == item.gpu &&
                             batches_.back().mesh == item.mesh &&
                             batches_.back().castShadows == item.castShadows &&
                             batches_.back().receiveShadows == item.receiveShadows;
        if (!extends) {
            batches_.push_back({item.gpu, item.mesh, static_cast<GLint>(instances_.size()), 0,
                                item.castShadows, item.receiveShadows});
        }
        ++batches_.back().count;
        instances_.push_back({item.model, glm::transpose(glm::inverse(glm::mat3(item.model)))});
    }
    for (const DrawItem& item : transparent_) {
        instances_.push_back({item.model, glm::transpose(glm::inverse(glm::mat3(item.model)))});
    }
}

void GlMeshBatches::BindInstances(const GlResources::GpuMesh& mesh, GLint firstInstance) const {
    using gl_calls::Offset;
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t base = static_cast<size_t>(firstInstance) * sizeof(Instance);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    for (GLuint i = 0; i < 4; ++i) {
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, stride,
                              Offset(base + offsetof(Instance, model) + i * sizeof(glm::vec4)));
    }
    for (GLuint i = 0; i < 3; ++i) {
        glVertexAttribPointer(
            7 + i, 3, GL_FLOAT, GL_FALSE, stride,
            Offset(base + offsetof(Instance, normalMatrix) + i * sizeof(glm::vec3)));
    }
}

}  // namespace orbrace
