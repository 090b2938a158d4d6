/*
 * Walks an object and its descendants, moves each material's colour towards the target by a ratio,
 * and returns true once nothing is left to change. Descendants with their own AutoColorizer are
 * left to it. An optional cache, begun by ResetsCachedMaterials and dropped by
 * StopCachedMaterialsUse, spares later walks the component lookups.
 */
#include "util/Colorizer.h"

#include <algorithm>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "util/AutoColorizer.h"

namespace orbrace {

Colorizer::Colorizer(GameObject& pMainTransform) : mainTransform_(pMainTransform) {}

bool Colorizer::ColorsEqual(const glm::vec4& a, const glm::vec4& b) {
    const glm::vec4 d = a - b;
    // Compares the squared distance, so colours less than 0.00001 apart count as equal. Repeated
    // mixing only creeps towards the target and needs this tolerance to finish.
    return glm::dot(d, d) < 1e-10f;
}

void Colorizer::SetProperty(std::string property) {
    useDefaultProperty = property == DEFAULT_PROPERTY;
    property_ = std::move(property);
}

bool Colorizer::Tint(float colorRatio) {
    GameObject* root = mainTransform_.Get();
    // An object that is gone counts as done, so callers stop tinting.
    return root == nullptr || Tint(*root, colorRatio);
}

void Colorizer::ResetsCachedMaterials() {
    // Replaces an existing cache with an empty one. Needed after `onlyFirstMaterial` changes,
    // since cached lists are used as they are.
    materialPerTransformId.emplace();
}

void Colorizer::StopCachedMaterialsUse() {
    materialPerTransformId.reset();
}

std::optional<std::vector<MaterialRef>> Colorizer::FindMaterials(GameObject& object) const {
    auto* renderer = object.GetComponent<MeshRenderer>();
    if (renderer == nullptr) {
        return std::nullopt;
    }
    if (onlyFirstMaterial) {
        return std::vector<MaterialRef>{renderer->Material()};
    }
    return renderer->Materials();
}

bool Colorizer::TintMaterial(Material& material, float colorRatio) const {
    const std::string& property = useDefaultProperty ? std::string(DEFAULT_PROPERTY) : property_;
    // A material without this colour counts as arrived; otherwise the walk would never report
    // completion.
    if (!material.HasColor(property)) {
        return true;
    }
    const glm::vec4 current = material.GetColor(property);
    if (ColorsEqual(current, colorToTint)) {
        return true;
    }
    // A ratio of 1 assigns the target exactly, free of rounding. The clamp stops a long frame from
    // overshooting. From 0 towards 1, a ratio of 0.25 gives 0.25 and then 0.4375.
    const glm::vec4 next = colorRatio == 1.0f
                               ? colorToTint
                               : glm::mix(current, colorToTint, std::clamp(colorRatio, 0.0f, 1.0f));
    material.SetColor(property, next);
    return ColorsEqual(next, colorToTint);
}

bool Colorizer::Tint(GameObject& object, float colorRatio) {
    std::optional<std::vector<MaterialRef>> materials;
    bool visitChildren = setInChildren;
    bool found = false;
    if (materialPerTransformId) {
        if (auto it = materialPerTransformId->find(&object); it != materialPerTransformId->end()) {
            materials = it->second;
            found = true;
        }
    }
    if (!found) {
        // The root is exempt because it may carry the very AutoColorizer that runs this walk.
        auto* other =
            &object != mainTransform_.Get() ? object.GetComponent<AutoColorizer>() : nullptr;
        if (other != nullptr) {
            // That component is in charge of this object, and of its subtree when it tints
            // its children itself.
            visitChildren = setInChildren && !other->setInChildren;
        } else {
            materials = FindMaterials(object);
            // The absence of a renderer is cached too. Objects left to another AutoColorizer are
            // not, so they are taken over once that component is gone.
            if (materialPerTransformId) {
                (*materialPerTransformId)[&object] = materials;
            }
        }
    }

    bool done = true;
    if (materials) {
        for (const MaterialRef& material : *materials) {
            if (material && !TintMaterial(*material, colorRatio)) {
                done = false;
            }
        }
    }
    if (visitChildren) {
        for (const auto& child : object.Children()) {
            // Every child is visited, whatever an earlier one reported.
            done = Tint(*child, colorRatio) && done;
        }
    }
    return done;
}

}  // namespace orbrace
