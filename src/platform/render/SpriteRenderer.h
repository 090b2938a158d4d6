#pragma once

#include <glm/glm.hpp>

#include "platform/core/ComponentRegistry.h"
#include "platform/render/Texture.h"

namespace orbrace {

// A textured, tinted quad in the object's xy plane, facing -z, for 2D scenes. Its size in
// scene units is the texture's size divided by pixelsPerUnit, times the object's scale.
// Sprites are drawn after opaque meshes, by sortingOrder and then back to front.
class SpriteRenderer final : public Component {
public:
    static void Reflect(TypeBuilder<SpriteRenderer>& t);
    // Keep the list the renderer draws from.
    void OnEnable() override;
    void OnDisable() override;

    const glm::vec4& Color() const { return color_; }
    void SetColor(const glm::vec4& color) { color_ = color; }
    const TextureRef& Sprite() const { return sprite_; }
    void SetSprite(TextureRef sprite) { sprite_ = std::move(sprite); }
    // Size in scene units before the object's scale (1x1 without a texture).
    glm::vec2 LocalSize() const;

    float pixelsPerUnit = 100.0f;
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;
    // Adds light instead of covering what lies behind (glows, stars).
    bool additive = false;

private:
    TextureRef sprite_;
    glm::vec4 color_{1.0f};
};

}  // namespace orbrace
