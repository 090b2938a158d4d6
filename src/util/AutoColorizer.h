#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/ComponentRegistry.h"
#include "util/Colorizer.h"

namespace orbrace {

// Tints its object (and descendants) towards `definedColor` every frame, closing the fraction
// frame time / `totalTime` of the remaining gap, and removes itself once every material has
// arrived. Placed in a scene, or added by code that sets `definedColor` and `totalTime` before
// its first frame.
class AutoColorizer final : public Component {
public:
    static void Reflect(TypeBuilder<AutoColorizer>& t);

    void Start() override;
    void Update() override;

    glm::vec4 definedColor{1.0f};
    bool setInChildren = true;
    bool onlyFirstMaterial = true;
    // Seconds of game time; 0 tints at once.
    float totalTime = 0.0f;
    // Colour property to tint instead of "_Color" when not empty.
    std::string overrideColorProperty;
    std::unique_ptr<Colorizer> colorizer;

private:
    void RemoveSelf();

    bool removing_ = false;
};

}  // namespace orbrace
