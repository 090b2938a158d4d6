/*
 * Turns the enabled mesh renderers into instanced draws for the camera's view and the shadow map.
 * Gather culls them into opaque, caster and transparent lists, sorts these, merges equal
 * neighbours into batches and uploads one instance buffer for all three. Draw then replays a batch
 * from that buffer, so a batch is valid until the next Gather. Init has to come before the first
 * Gather.
 */
#include "platform/render/gl/GlMeshBatches.h"

#include <algorithm>
#include <optional>

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/DetailLevel.h"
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

// The steps depend on their order: batches form from neighbours in the sorted lists, and the
// upload needs the finished instances.
void GlMeshBatches::Gather(const View& view, GlResources& resources, RenderStats& stats) {
    Collect(view, resources);
    Sort();
    BuildInstances(resources);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Respecifying the whole buffer lets the driver hand out new storage while earlier draws still
    // read the old.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
                 instances_.data(), GL_STREAM_DRAW);
    // Counts pairs of renderer and material, not renderers: a visible mesh with three opaque
    // materials adds 3. Casters are not counted.
    stats.meshesDrawn = static_cast<int>(opaque_.size() + transparent_.size());
}

// Every opaque material is keyed, seen or not, so that the ranks (and with them which of two
// surfaces in one plane wins) never change with what the camera looks at.
void GlMeshBatches::Collect(const View& view, GlResources& resources) {
    opaque_.clear();
    casters_.clear();
    transparent_.clear();
    order_.Clear();
    casterOrder_.Clear();
    viewVolume_.emplace(view.viewProjection);
    // Without a light projection the volume stays empty, so nothing is collected as a caster and
    // BuildInstances never reaches for it.
    shadowVolume_.reset();
    if (view.lightViewProjection != nullptr) {
        shadowVolume_.emplace(*view.lightViewProjection);
    }
    std::optional<DetailLevel> detail;
    if (view.coarseSmallShapes) {
        detail.emplace(*view.camera, view.screenHeight);
    }
    const glm::vec3 eye = view.camera->GetTransform().Position();
    const glm::vec3 forward = view.camera->GetTransform().Forward();
    for (Component* member : SceneManager::I().Enabled<MeshRenderer>().InSceneOrder()) {
        const auto* renderer = static_cast<const MeshRenderer*>(member);
        const std::shared_ptr<const Mesh> mesh = renderer->GetMesh();
        const glm::mat4 model = renderer->GetTransform().LocalToWorldMatrix();
        const glm::vec4 sphere =
            Frustum::WorldSphere(model, mesh->BoundsCenter(), mesh->BoundsRadius());
        const bool seen = viewVolume_->Overlaps(sphere);
        // Tested apart from the camera's view, because an object out of sight can still throw a
        // shadow into it.
        bool casts = renderer->castShadows && shadowVolume_ && shadowVolume_->Overlaps(sphere);
        const std::shared_ptr<const Mesh> coarse = renderer->GetCoarseMesh();
        const std::shared_ptr<const Mesh> drawn = detail && detail->IsSmall(sphere) ? coarse : mesh;
        const float depth = glm::dot(glm::vec3(model[3]) - eye, forward);
        for (const MaterialRef& material : renderer->SharedMaterials()) {
            if (!material) {
                continue;
            }
            const GlResources::GpuMaterial& gpu = resources.MaterialFor(material);
            // The item holds bare pointers, and Draw still follows the mesh's, so meshes must stay
            // alive until the frame's last draw.
            DrawItem item{
                material.get(),           &gpu, drawn.get(), model, depth, renderer->castShadows,
                renderer->receiveShadows, {}};
            // Leaves the loop before the caster step, so a transparent material casts no shadow
            // even when castShadows is set.
            if (gpu.transparent) {
                if (seen) {
                    transparent_.push_back(item);
                }
                continue;
            }
            // Keyed by the full mesh even when the coarse one is drawn, so a change of detail does
            // not register as a different mesh; the flag below records which shape it is.
            item.key = order_.KeyOf(gpu.program, &gpu, mesh.get(), renderer->castShadows,
                                    renderer->receiveShadows);
            item.key.coarse = drawn != mesh;
            if (seen) {
                opaque_.push_back(item);
            }
            // The shadow map keeps depth alone: one draw of the mesh, whatever its materials.
            if (casts) {
                // Cleared at the first opaque material, so the renderer's remaining materials add
                // no second caster.
                casts = false;
                // Half the segments move a shadow's outline by under 2 % of the radius:
                // about a texel of the map for the largest tree crown.
                if (view.coarseSmallShapes) {
                    // The opaque list already holds its own copy, so changing the item here
                    // affects the caster alone.
                    item.mesh = coarse.get();
                }
                // With no material and fixed flags in the key, casters that share a mesh get equal
                // keys and can end up in one batch.
                item.key = casterOrder_.KeyOf(nullptr, nullptr, item.mesh, true, false);
                casters_.push_back(item);
            }
        }
    }
}

void GlMeshBatches::Sort() {
    DrawOrder::Sort(opaque_);
    DrawOrder::Sort(casters_);
    // Back to front; at equal depth in scene order, for the same reason.
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
}

// One instance buffer for the frame: the opaque batches, the casters', then each
// transparent draw.
void GlMeshBatches::BuildInstances(GlResources& resources) {
    instances_.clear();
    batches_.clear();
    casterBatches_.clear();
    ranges_.clear();
    // Both shadow flags split a batch, since a batch carries one value of each for all its
    // instances.
    AddBatches(opaque_, batches_, [](const Batch& batch, const DrawItem& item) {
        return batch.gpu == item.gpu && batch.mesh == item.mesh &&
               batch.castShadows == item.castShadows && batch.receiveShadows == item.receiveShadows;
    });
    for (Batch& batch : batches_) {
        AddRanges(batch, *viewVolume_, resources);
    }
    AddBatches(casters_, casterBatches_,
               [](const Batch& batch, const DrawItem& item) { return batch.mesh == item.mesh; });
    for (Batch& batch : casterBatches_) {
        // Casters are merged by mesh alone, so a batch may mix materials and the first one's must
        // not stand for the rest.
        batch.gpu = nullptr;
        AddRanges(batch, *shadowVolume_, resources);
    }
    // Transparent draws get no batch, as merging could break their back to front order. The one at
    // index i has its instance at opaque_.size() + casters_.size() + i.
    for (const DrawItem& item : transparent_) {
        AddInstance(item);
    }
}

// Compares each item with the last batch alone, so equal items must be neighbours. Meshes A, A, B
// make two batches, instances 0 to 1 and instance 2; A, B, A would make three.
template <class Same>
void GlMeshBatches::AddBatches(const std::vector<DrawItem>& items, std::vector<Batch>& batches,
                               Same same) {
    for (const DrawItem& item : items) {
        if (batches.empty() || !same(batches.back(), item)) {
            batches.push_back({item.gpu, item.mesh, static_cast<GLint>(instances_.size()), 0,
                               item.castShadows, item.receiveShadows, 0, 0});
        }
        ++batches.back().count;
        AddInstance(item);
    }
}

void GlMeshBatches::AddInstance(const DrawItem& item) {
    // The inverse transpose keeps normals at right angles to a surface scaled unevenly: a scale of
    // (2, 1, 1) gives normals (0.5, 1, 1).
    instances_.push_back({item.model, glm::transpose(glm::inverse(glm::mat3(item.model)))});
}

// Picks the index ranges to draw. Pieces are culled one by one just for a batch of one instance,
// because the ranges apply to every instance and another might show what the first hides. The
// batch's instances must already be in place, as its matrix is read from there.
void GlMeshBatches::AddRanges(Batch& batch, const Frustum& volume, GlResources& resources) {
    const GlResources::GpuMesh& mesh = resources.MeshFor(*batch.mesh);
    batch.firstRange = ranges_.size();
    if (batch.count != 1 || mesh.pieces.size() < 2) {
        ranges_.push_back({0, mesh.indexCount});
    } else {
        const glm::mat4& model = instances_[static_cast<size_t>(batch.firstInstance)].model;
        for (const MeshPieces::Piece& piece : mesh.pieces) {
            if (!volume.Overlaps(
                    Frustum::WorldSphere(model, glm::vec3(piece.sphere), piece.sphere.w))) {
                continue;
            }
            const auto first = static_cast<GLsizei>(piece.firstIndex);
            const auto count = static_cast<GLsizei>(piece.indexCount);
            // Pieces that touch in the index buffer become one draw: (0, 300) and (300, 150) merge
            // into (0, 450), while a next piece at 900 opens a new range. The first test keeps a
            // piece from growing the previous batch's last range.
            if (ranges_.size() > batch.firstRange &&
                ranges_.back().first + ranges_.back().count == first) {
                ranges_.back().count += count;
            } else {
                ranges_.push_back({first, count});
            }
        }
    }
    // Can be zero when every piece lies outside the volume; Draw then issues no call for the
    // batch.
    batch.rangeCount = ranges_.size() - batch.firstRange;
}

void GlMeshBatches::Draw(const Batch& batch, GlResources& resources, GlFrame& frame) const {
    const GlResources::GpuMesh& mesh = resources.MeshFor(*batch.mesh);
    BindInstances(mesh, batch.firstInstance);
    for (size_t r = batch.firstRange; r < batch.firstRange + batch.rangeCount; ++r) {
        const IndexRange& range = ranges_[r];
        // A range of 300 indices over 4 instances counts as 400 triangles.
        frame.Timed(static_cast<long>(range.count / 3) * batch.count, [&] {
            glDrawElementsInstanced(
                GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                gl_calls::Offset(static_cast<size_t>(range.first) * sizeof(uint32_t)), batch.count);
        });
    }
}

// Points the mesh's vertex array at this batch's part of the instance buffer. The offset goes into
// the pointers because the draw call takes no first instance, so this must run again before each
// batch, even for the same mesh. The instance buffer is bound first since glVertexAttribPointer
// records the array buffer bound at that moment.
void GlMeshBatches::BindInstances(const GlResources::GpuMesh& mesh, GLint firstInstance) const {
    using gl_calls::Offset;
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t base = static_cast<size_t>(firstInstance) * sizeof(Instance);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    // A matrix attribute takes one slot per column: the model matrix fills 3 to 6 and the normal
    // matrix 7 to 9.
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
