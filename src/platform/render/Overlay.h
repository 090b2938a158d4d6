#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Font.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace orbrace {

// Rectangle in screen pixels: x, y of the top-left corner, width, height.
using PixelRect = glm::vec4;

// What is drawn over the 3D picture this frame, in the order it was asked for (later on
// top). Coordinates are screen pixels with the origin at the top-left corner. The list is
// emptied after each frame is drawn, so whoever draws the interface refills it every frame.
class Overlay {
public:
    struct Command {
        enum class Kind { Rect, Image, Text };
        Kind kind = Kind::Rect;
        PixelRect rect{0.0f};
        glm::vec4 color{1.0f};
        float cornerRadius = 0.0f;  // pixels
        TextureRef texture;
        glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0, u1, v1
        std::shared_ptr<const TextLayout> text;
        MaterialRef material;
        // Clip rectangle; zero size: none.
        PixelRect clip{0.0f};
    };

    // A filled rectangle; rounded corners of `cornerRadius` pixels.
    void DrawRect(const PixelRect& rect, const glm::vec4& color, float cornerRadius = 0.0f);
    // A texture stretched over the rectangle, tinted by `color`; `uvRect` picks a part of it.
    void DrawImage(const PixelRect& rect, TextureRef texture,
                   const glm::vec4& color = glm::vec4(1.0f),
                   const glm::vec4& uvRect = {0.0f, 0.0f, 1.0f, 1.0f}, float cornerRadius = 0.0f);
    // Laid-out text with its top-left corner at `position`. `material` is a "Text" material
    // ("_FaceColor", "_OutlineColor", "_FaceDilate", "_OutlineWidth"); the font's default
    // one without it. `opacity` multiplies the alpha of face and outline.
    void DrawText(std::shared_ptr<const TextLayout> layout, const glm::vec2& position,
                  MaterialRef material = nullptr, float opacity = 1.0f);
    void DrawText(const TextLayout& layout, const glm::vec2& position,
                  MaterialRef material = nullptr, float opacity = 1.0f);

    // Commands from now on are cut to `clip` (until PopClip).
    void PushClip(const PixelRect& clip);
    void PopClip();

    const std::vector<Command>& Commands() const { return commands_; }
    void Clear();

private:
    PixelRect CurrentClip() const { return clips_.empty() ? PixelRect(0.0f) : clips_.back(); }

    std::vector<Command> commands_;
    std::vector<PixelRect> clips_;
};

}  // namespace orbrace
