#pragma once

#include <glm/glm.hpp>

#include "platform/core/ComponentRegistry.h"
#include "platform/render/Material.h"

namespace orbrace {

// The active scene's sky material and ambient light. A scene sets them by holding one
// RenderSettings component; code switches the sky at run time with SetSkybox (a marathon
// level's sky, say). A scene without the component gets the default gradient sky.
// A sky lights the scene when its material says how: "_AmbientColor" (light from above),
// "_AmbientGroundColor" (from below, off the ground) and "_LightColor" (a tint of the sun).
class RenderSettings final : public Component {
public:
    static void Reflect(TypeBuilder<RenderSettings>& t);

    static MaterialRef Skybox() { return skybox_; }
    static void SetSkybox(MaterialRef material);
    static glm::vec3 AmbientColor() { return ambient_; }
    static void SetAmbientColor(const glm::vec3& color) { ambient_ = ground_ = color; }
    // Ambient light on surfaces facing down (AmbientColor on those facing up).
    static glm::vec3 GroundAmbientColor() { return ground_; }
    // Multiplies the sun's colour.
    static glm::vec3 LightTint() { return lightTint_; }
    // Back to the defaults; the renderer calls this as each scene becomes active.
    static void Reset();
    // The sky used when a scene names none: a blue gradient made once.
    static MaterialRef DefaultSkybox();

    void Awake() override;

private:
    MaterialRef skybox;
    glm::vec4 ambientColor{0.35f, 0.38f, 0.45f, 1.0f};

    static inline MaterialRef skybox_;
    static inline glm::vec3 ambient_{0.35f, 0.38f, 0.45f};
    static inline glm::vec3 ground_{0.35f, 0.38f, 0.45f};
    static inline glm::vec3 lightTint_{1.0f};
    // The scene's own ambient, for skies that bring none.
    static inline glm::vec3 sceneAmbient_{0.35f, 0.38f, 0.45f};
};

}  // namespace orbrace
