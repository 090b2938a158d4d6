/*
 * Keeps each light in the scene manager's list of enabled components while it is enabled, so that
 * Main() can take the first one from there.
 */
#include "platform/render/Light.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"

namespace orbrace {

void Light::Reflect(TypeBuilder<Light>& t) {
    t.Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("shadows", &Light::shadows)
        .Field("shadowDistance", &Light::shadowDistance)
        .Field("shadowStrength", &Light::shadowStrength);
}

Light* Light::Main() {
    // Without a current engine the answer is nullptr, before the scene manager is asked.
    if (!Engine::HasCurrent()) {
        return nullptr;
    }
    return SceneManager::I().Enabled<Light>().First<Light>();
}

void Light::OnEnable() {
    SceneManager::ListEnabled(*this, true);
}

void Light::OnDisable() {
    SceneManager::ListEnabled(*this, false);
}

glm::vec3 Light::Direction() const {
    return GetTransform().Forward();
}

}  // namespace orbrace
