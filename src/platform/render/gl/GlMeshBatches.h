#pragma once

// Backend-private: the frame's meshes, opaque ones batched for instanced draws, transparent
// ones back to front, and the instance buffer the shadow and mesh passes draw them from.

#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "platform/render/DrawOrder.h"
#include "platform/render/gl/GlResources.h"

namespace orbrace {

class Camera;
struct RenderStats;

class GlMeshBatches {
public:
    struct DrawItem {
        const Material* material;
        const GlResources::GpuMaterial* gpu;
        const Mesh* mesh;
        glm::mat4 model;
        float depth;
        bool castShadows;
        bool receiveShadows;
        DrawOrder::Key key;
    };
    struct Batch {
        const GlResources::GpuMaterial* gpu;
        const Mesh* mesh;
        GLint firstInstance;
        GLsizei count;
        bool castShadows;
        bool receiveShadows;
    };

    GlMeshBatches() = default;
    ~GlMeshBatches();
    GlMeshBatches(const GlMeshBatches&) = delete;
    GlMeshBatches& operator=(const GlMeshBatches&) = delete;

    void Init();
    // Collects the enabled mesh renderers seen from the camera and uploads their instances.
    void Gather(const Camera& camera, GlResources& resources, RenderStats& stats);
    // Points the mesh's instance attributes at the instance `firstInstance` onwards.
    void BindInstances(const GlResources::GpuMesh& mesh, GLint firstInstance) const;

    const std::vector<Batch>& Batches() const { return batches_; }
    const std::vector<DrawItem>& Transparent() const { return transparent_; }
    // The transparent draws' instances follow the opaque ones, one each.
    GLint FirstTransparentInstance() const { return static_cast<GLint>(opaque_.size()); }

private:
    // Per-instance data: the model matrix and its inverse transpose for normals (computed
    // here once per object rather than per vertex on the GPU).
    struct Instance {
        glm::mat4 model;
        glm::mat3 normalMatrix;
    };

    void Collect(const Camera& camera, GlResources& resources);
    void Sort();
    void BuildInstances();

    GLuint instanceBuffer_ = 0;
    DrawOrder order_;
    // Per-frame work lists, kept to reuse their memory.
    std::vector<DrawItem> opaque_;
    std::vector<DrawItem> transparent_;
    std::vector<Batch> batches_;
    std::vector<Instance> instances_;
};

}  // namespace orbrace
