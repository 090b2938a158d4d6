#pragma once

// Backend-private: the frame's meshes, opaque ones batched for instanced draws, transparent
// ones back to front, the shadow casters batched by mesh, and the instance buffer the shadow
// and mesh passes draw them from. Meshes wholly outside the camera's view (or, for casters,
// the light's shadow volume) are left out, and so are the pieces of a large mesh drawn once:
// they could not change a pixel.

#include <optional>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "platform/render/DrawOrder.h"
#include "platform/render/Frustum.h"
#include "platform/render/gl/GlFrame.h"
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
    // Of the mesh's index buffer.
    struct IndexRange {
        GLsizei first;
        GLsizei count;
    };
    struct Batch {
        const GlResources::GpuMaterial* gpu;
        const Mesh* mesh;
        GLint firstInstance;
        GLsizei count;
        bool castShadows;
        bool receiveShadows;
        // Of ranges_: the parts of the mesh drawn.
        size_t firstRange;
        size_t rangeCount;
    };
    // What a frame gathers by.
    struct View {
        const Camera* camera;
        glm::mat4 viewProjection;
        // The light's projection; none without shadows.
        const glm::mat4* lightViewProjection;
        // Spheres, cylinders and capsules that cover few pixels drawn with fewer triangles.
        bool coarseSmallShapes;
        float screenHeight;
    };

    GlMeshBatches() = default;
    ~GlMeshBatches();
    GlMeshBatches(const GlMeshBatches&) = delete;
    GlMeshBatches& operator=(const GlMeshBatches&) = delete;

    void Init();
    // Collects the enabled mesh renderers seen from the camera and, given the light's
    // projection, the shadow casters within it, and uploads their instances.
    void Gather(const View& view, GlResources& resources, RenderStats& stats);
    // Points the mesh's instance attributes at the instance `firstInstance` onwards.
    void BindInstances(const GlResources::GpuMesh& mesh, GLint firstInstance) const;
    // The batch's instances of the parts of its mesh that are drawn.
    void Draw(const Batch& batch, GlResources& resources, GlFrame& frame) const;

    const std::vector<Batch>& Batches() const { return batches_; }
    // Depth only, so one batch per mesh whatever the materials (gpu is null).
    const std::vector<Batch>& Casters() const { return casterBatches_; }
    const std::vector<DrawItem>& Transparent() const { return transparent_; }
    // The transparent draws' instances follow the opaque and the casters' ones, one each.
    GLint FirstTransparentInstance() const {
        return static_cast<GLint>(opaque_.size() + casters_.size());
    }

private:
    // Per-instance data: the model matrix and its inverse transpose for normals (computed
    // here once per object rather than per vertex on the GPU).
    struct Instance {
        glm::mat4 model;
        glm::mat3 normalMatrix;
    };

    void Collect(const View& view, GlResources& resources);
    void Sort();
    void BuildInstances(GlResources& resources);
    // Appends the items' instances, starting a batch wherever `same` tells two apart.
    template <class Same>
    void AddBatches(const std::vector<DrawItem>& items, std::vector<Batch>& batches, Same same);
    void AddInstance(const DrawItem& item);
    // The whole mesh, or for a single instance the runs of its pieces within `volume`.
    void AddRanges(Batch& batch, const Frustum& volume, GlResources& resources);

    GLuint instanceBuffer_ = 0;
    DrawOrder order_;
    DrawOrder casterOrder_;
    std::optional<Frustum> viewVolume_;
    std::optional<Frustum> shadowVolume_;
    // Per-frame work lists, kept to reuse their memory.
    std::vector<DrawItem> opaque_;
    std::vector<DrawItem> casters_;
    std::vector<DrawItem> transparent_;
    std::vector<Batch> batches_;
    std::vector<Batch> casterBatches_;
    std::vector<IndexRange> ranges_;
    std::vector<Instance> instances_;
};

}  // namespace orbrace
