#pragma once

#include <glm/glm.hpp>

#include "platform/core/ComponentRegistry.h"

namespace orbrace {

// The scene's directional light, shining along its object's +z. Only the first enabled
// one is used.
class Light final : public Component {
public:
    static void Reflect(TypeBuilder<Light>& t);
    // The first active and enabled light of the loaded scenes; nullptr when there is none.
    static Light* Main();
    // Keep the list Main() reads.
    void OnEnable() override;
    void OnDisable() override;

    glm::vec4 color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    bool shadows = true;
    // Shadows are drawn within this distance of the camera (scene units).
    float shadowDistance = 60.0f;
    float shadowStrength = 0.8f;

    glm::vec3 Direction() const;
};

}  // namespace orbrace
