#pragma once

#include <memory>
#include <string>

#include "platform/core/ComponentRegistry.h"
#include "platform/render/Font.h"
#include "platform/render/Material.h"

namespace orbrace {

// Sandbox only: draws a panel with a title that grows out of nothing (its "_FaceDilate"
// rising from -1 to 0 again and again), coloured text, a rounded button and an image, to
// try the overlay out before the interface model draws through it.
class OverlayDemo final : public Component {
public:
    static void Reflect(TypeBuilder<OverlayDemo>& t);

    void Awake() override;
    void LateUpdate() override;

private:
    std::string title = "Orb Race";
    std::string subtitle = "Fire Water Earth Air";
    float titleSize = 72.0f;  // pixels
    float growSeconds = 1.5f;  // one rise of the title from nothing
    TextureRef image;

    MaterialRef titleMaterial_;
    std::shared_ptr<const TextLayout> titleLayout_;
    std::shared_ptr<const TextLayout> subtitleLayout_;
    std::shared_ptr<const TextLayout> buttonLayout_;
    float clock_ = 0.0f;
};

}  // namespace orbrace
