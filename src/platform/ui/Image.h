#pragma once

#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace orbrace {

// A filled rectangle, optionally textured by a sprite and with rounded corners.
class Image final : public Graphic {
public:
    Image() : Graphic(glm::vec4(1.0f), true) {}

    static void Reflect(TypeBuilder<Image>& t) {
        ReflectGraphic(t);
        t.Field("sprite", &Image::sprite);
        t.Field("cornerRadius", &Image::cornerRadius);
    }

    // May be empty: a plain coloured rectangle.
    const TextureRef& Sprite() const { return sprite; }
    void SetSprite(TextureRef value) { sprite = std::move(value); }
    // In canvas units; 0 draws square corners.
    float CornerRadius() const { return cornerRadius; }
    void SetCornerRadius(float value) { cornerRadius = value < 0.0f ? 0.0f : value; }

private:
    TextureRef sprite;
    float cornerRadius = 0.0f;
};

}  // namespace orbrace
