/*
 * Gives sprites their place in the scene: enabling and disabling keeps the SceneManager's list
 * current, Reflect ties scene fields to members, and LocalSize turns texture pixels into scene
 * units.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/core/SceneManager.h"

namespace orbrace {

void SpriteRenderer::OnEnable() {
    SceneManager::ListEnabled(*this, true);
}

void SpriteRenderer::OnDisable() {
    SceneManager::ListEnabled(*this, false);
}

void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& t) {
    t.Field("sprite", &SpriteRenderer::sprite_)
        .Field("color", &SpriteRenderer::color_)
        .Field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("additive", &SpriteRenderer::additive);
}

glm::vec2 SpriteRenderer::LocalSize() const {
    // Also keeps a zero or negative pixelsPerUnit out of the division below.
    if (!sprite_ || pixelsPerUnit <= 0.0f) {
        return glm::vec2(1.0f);
    }
    // A 200x100 texture at 100 pixels per unit gives 2x1 units.
    return glm::vec2(static_cast<float>(sprite_->Width()), static_cast<float>(sprite_->Height())) /
           pixelsPerUnit;
}

}  // namespace orbrace
