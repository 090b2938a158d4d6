#pragma once

#include <memory>
#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace orbrace {

// Draws a generated mesh with one or more materials (all on the whole mesh, drawn in
// order). Materials are shared assets until someone asks for Material(): then this renderer
// takes its own copy, so tinting one object never changes another that shares the asset.
class MeshRenderer final : public Component {
public:
    static void Reflect(TypeBuilder<MeshRenderer>& t);
    // Keep the list the renderer draws from.
    void OnEnable() override;
    void OnDisable() override;

    PrimitiveMesh Shape() const { return mesh_; }
    void SetShape(PrimitiveMesh shape) { mesh_ = shape; }
    // The mesh file when one is set, else the primitive shape.
    std::shared_ptr<const Mesh> GetMesh() const {
        return meshFile_ ? meshFile_ : Mesh::Primitive(mesh_);
    }
    // A mesh drawn instead of the shape (nullptr: the shape again).
    void SetMeshFile(MeshRef mesh) { meshFile_ = std::move(mesh); }
    // The same with fewer triangles, for when it covers few pixels (a mesh file as it is).
    std::shared_ptr<const Mesh> GetCoarseMesh() const {
        return meshFile_ ? meshFile_ : Mesh::CoarsePrimitive(mesh_);
    }

    // The first material, copied for this renderer on first access (nullptr without any).
    MaterialRef Material();
    // Every material, each copied on first access.
    const std::vector<MaterialRef>& Materials();
    // The first material as assigned, without copying.
    MaterialRef SharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }
    const std::vector<MaterialRef>& SharedMaterials() const { return materials_; }
    // Assigns a shared material: later Material() calls copy it afresh.
    void SetSharedMaterial(MaterialRef material);
    void SetSharedMaterials(std::vector<MaterialRef> materials);
    // Assigns a material as this renderer's own (no copy is made of it).
    void SetMaterial(MaterialRef material);

    bool castShadows = true;
    // Where no shadow map is drawn (Low), a soft dark disc under the mesh's bounding sphere
    // stands in for its shadow: for the orbs, which the eye follows along the track.
    bool blobShadow = false;
    bool receiveShadows = true;

private:
    void MakeInstances();

    PrimitiveMesh mesh_ = PrimitiveMesh::Sphere;
    MeshRef meshFile_;
    std::vector<MaterialRef> materials_;
    // Which entries of materials_ are this renderer's own copies.
    std::vector<bool> owned_;
};

}  // namespace orbrace
