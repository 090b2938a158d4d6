#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "platform/render/Material.h"

namespace orbrace {

class GameObject;

// Tints the materials of an object and (optionally) its descendants towards a colour, a
// step per call of Tint. The materials are the renderers' own copies, so tinting one object
// never changes another that shares a material asset.
class Colorizer {
public:
    // The materials found on one object; none for an object without a renderer.
    using MaterialCache =
        std::unordered_map<const GameObject*, std::optional<std::vector<MaterialRef>>>;

    static constexpr const char* DEFAULT_PROPERTY = "_Color";

    explicit Colorizer(GameObject& pMainTransform);

    // Two colours are equal when the squared differences of their four channels add up to less
    // than 1e-10.
    static bool ColorsEqual(const glm::vec4& a, const glm::vec4& b);

    GameObject* mainTransform() const { return mainTransform_.Get(); }
    const std::string& Property() const { return property_; }
    void SetProperty(std::string property);

    // Moves every tinted colour the fraction `colorRatio` (clamped to 0..1; exactly 1 jumps)
    // of the way to `colorToTint`; true when every material visited has arrived.
    bool Tint(float colorRatio);
    // Empties the cache, creating it if it was dropped.
    void ResetsCachedMaterials();
    // Drops the cache: every Tint looks the materials up again and stores nothing.
    void StopCachedMaterialsUse();

    glm::vec4 colorToTint{0.0f};
    bool setInChildren = true;
    bool onlyFirstMaterial = true;
    std::optional<MaterialCache> materialPerTransformId = MaterialCache{};
    bool useDefaultProperty = true;

private:
    bool Tint(GameObject& object, float colorRatio);
    std::optional<std::vector<MaterialRef>> FindMaterials(GameObject& object) const;
    bool TintMaterial(Material& material, float colorRatio) const;

    Ref<GameObject> mainTransform_;
    std::string property_ = DEFAULT_PROPERTY;
};

}  // namespace orbrace
