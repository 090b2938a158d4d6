/*
 * Lists the renderer with the SceneManager while it is enabled, and tracks beside the materials
 * which entries are its own. The shared setters clear those flags, SetMaterial sets one, and
 * Material and Materials clone whatever is still unflagged.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/SceneManager.h"

namespace orbrace {

void MeshRenderer::OnEnable() {
    SceneManager::ListEnabled(*this, true);
}

void MeshRenderer::OnDisable() {
    SceneManager::ListEnabled(*this, false);
}

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::mesh_)
        .Field("meshFile", &MeshRenderer::meshFile_)
        .Field("materials", &MeshRenderer::materials_)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("blobShadow", &MeshRenderer::blobShadow)
        .Field("receiveShadows", &MeshRenderer::receiveShadows);
}

void MeshRenderer::MakeInstances() {
    // Reflect fills materials_ but not owned_, so the lengths can differ here; added entries count
    // as shared.
    owned_.resize(materials_.size(), false);
    for (size_t i = 0; i < materials_.size(); ++i) {
        // A null entry stays unowned.
        if (!owned_[i] && materials_[i]) {
            materials_[i] = materials_[i]->Clone();
            owned_[i] = true;
        }
    }
}

MaterialRef MeshRenderer::Material() {
    MakeInstances();
    return SharedMaterial();
}

const std::vector<MaterialRef>& MeshRenderer::Materials() {
    MakeInstances();
    return materials_;
}

void MeshRenderer::SetSharedMaterial(MaterialRef material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
    } else {
        materials_.front() = std::move(material);
    }
    owned_.resize(materials_.size(), false);
    owned_.front() = false;
}

void MeshRenderer::SetSharedMaterials(std::vector<MaterialRef> materials) {
    materials_ = std::move(materials);
    owned_.assign(materials_.size(), false);
}

void MeshRenderer::SetMaterial(MaterialRef material) {
    // This comes first: it guarantees a front entry and clears its flag, which is then set.
    SetSharedMaterial(std::move(material));
    owned_.front() = true;
}

}  // namespace orbrace
