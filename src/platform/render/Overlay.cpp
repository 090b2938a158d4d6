/*
 * Records drawing requests as a list of commands and draws nothing itself. Each command stores the
 * clip on top of the stack at the moment of the call, so later pushes and pops don't affect it.
 * Clips must therefore be pushed before the drawing they should cut.
 */
#include "platform/render/Overlay.h"

#include <algorithm>

namespace orbrace {

void Overlay::DrawRect(const PixelRect& rect, const glm::vec4& color, float cornerRadius) {
    Command c;
    c.kind = Command::Kind::Rect;
    c.rect = rect;
    c.color = color;
    c.cornerRadius = cornerRadius;
    c.clip = CurrentClip();
    commands_.push_back(std::move(c));
}

void Overlay::DrawImage(const PixelRect& rect, TextureRef texture, const glm::vec4& color,
                        const glm::vec4& uvRect, float cornerRadius) {
    Command c;
    c.kind = Command::Kind::Image;
    c.rect = rect;
    c.color = color;
    c.texture = texture ? std::move(texture) : Texture::MissingTexture();
    c.uvRect = uvRect;
    c.cornerRadius = cornerRadius;
    c.clip = CurrentClip();
    commands_.push_back(std::move(c));
}

void Overlay::DrawText(std::shared_ptr<const TextLayout> layout, const glm::vec2& position,
                       MaterialRef material, float opacity) {
    if (!layout || layout->quads.empty()) {
        return;
    }
    Command c;
    c.kind = Command::Kind::Text;
    c.rect = {position.x, position.y, layout->size.x, layout->size.y};
    c.color = {1.0f, 1.0f, 1.0f, opacity};
    // The layout's size has to be read into the rectangle before this move empties the pointer.
    c.text = std::move(layout);
    c.material = material ? std::move(material) : Font::DefaultMaterial();
    c.clip = CurrentClip();
    commands_.push_back(std::move(c));
}

void Overlay::DrawText(const TextLayout& layout, const glm::vec2& position, MaterialRef material,
                       float opacity) {
    // The command keeps a shared pointer, so the caller's layout is copied and may go away before
    // the list is drawn.
    DrawText(std::make_shared<const TextLayout>(layout), position, std::move(material), opacity);
}

void Overlay::PushClip(const PixelRect& clip) {
    PixelRect c = clip;
    if (!clips_.empty()) {
        // Nested clips cut to their intersection.
        const PixelRect& outer = clips_.back();
        const float x0 = std::max(c.x, outer.x);
        const float y0 = std::max(c.y, outer.y);
        const float x1 = std::min(c.x + c.z, outer.x + outer.z);
        const float y1 = std::min(c.y + c.w, outer.y + outer.w);
        // For example, {80, 50, 50, 20} inside {0, 0, 100, 100} becomes {80, 50, 20, 20}; without
        // overlap the differences are negative and become 0.
        c = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        if (c.z == 0.0f || c.w == 0.0f) {
            // A clip of zero size means no clip at all, so the tiny height keeps fully clipped
            // content from showing unclipped.
            c = {x0, y0, 0.0f, 0.0001f};  // empty, but still a clip
        }
    }
    clips_.push_back(c);
}

void Overlay::PopClip() {
    if (!clips_.empty()) {
        clips_.pop_back();
    }
}

void Overlay::Clear() {
    commands_.clear();
    // Clips left without a matching pop end here instead of cutting the next frame.
    clips_.clear();
}

}  // namespace orbrace
