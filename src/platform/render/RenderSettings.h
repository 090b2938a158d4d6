#pragma once

#include <glm/glm.hpp>

#include "platform/core/ComponentRegistry.h"
#include "platform/render/Material.h"

namespace orbrace {

// The active scene's sky material and ambient light. A scene sets them by holding one
// RenderSettings component; code switches the sky at run time with SetSkybox (a marathon
// level's sky, say). A scene without the component gets the default gradient sky.
class RenderSettings final : public Component {
public:
    static void Reflect(TypeBuilder<RenderSettings>& t);

    static MaterialRef Skybox() { return skybox_; }
    static void SetSkybox(MaterialRef material) { skybox_ = std::move(material); }
    static glm::vec3 AmbientColor() { return ambient_; }
    static void SetAmbientColor(const glm::vec3& color) { ambient_ = color; }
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
};

}  // namespace orbrace
