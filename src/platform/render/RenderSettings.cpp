/*
 * Holds the active sky and the light that comes from it in static state shared by the whole
 * program. Reset puts the defaults in place, and a scene's component then overrides them in Awake;
 * both go through SetSkybox, which derives the light colours from the material.
 */
#include "platform/render/RenderSettings.h"

namespace orbrace {

void RenderSettings::Reflect(TypeBuilder<RenderSettings>& t) {
    t.Field("skybox", &RenderSettings::skybox).Field("ambientColor", &RenderSettings::ambientColor);
}

MaterialRef RenderSettings::DefaultSkybox() {
    static const MaterialRef sky = [] {
        auto m = std::make_shared<orbrace::Material>("Sky", "Default Sky");
        m->SetColor("_TopColor", {0.22f, 0.42f, 0.78f, 1.0f});
        m->SetColor("_HorizonColor", {0.78f, 0.86f, 0.95f, 1.0f});
        m->SetColor("_BottomColor", {0.36f, 0.36f, 0.40f, 1.0f});
        m->SetFloat("_Exponent", 0.6f);
        m->SetFloat("_SunSize", 0.03f);
        return m;
    }();
    return sky;
}

void RenderSettings::SetSkybox(MaterialRef material) {
    skybox_ = std::move(material);
    const auto colorOr = [](const Material* sky, const char* name, const glm::vec3& fallback) {
        return sky != nullptr && sky->HasColor(name) ? glm::vec3(sky->GetColor(name)) : fallback;
    };
    const Material* sky = skybox_.get();
    ambient_ = colorOr(sky, "_AmbientColor", sceneAmbient_);
    // Falls back to the ambient_ just set, so a sky with only "_AmbientColor" lights both sides
    // alike.
    ground_ = colorOr(sky, "_AmbientGroundColor", ambient_);
    lightTint_ = colorOr(sky, "_LightColor", glm::vec3(1.0f));
}

void RenderSettings::Reset() {
    sceneAmbient_ = {0.35f, 0.38f, 0.45f};
    SetSkybox(DefaultSkybox());
}

void RenderSettings::Awake() {
    // Must come before SetSkybox, which reads sceneAmbient_. Without a sky of its own the
    // component applies the current one again, so that the new ambient takes hold.
    sceneAmbient_ = glm::vec3(ambientColor);
    SetSkybox(skybox ? skybox : skybox_);
}

}  // namespace orbrace
