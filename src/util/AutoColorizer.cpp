/*
 * Drives a Colorizer towards one colour and then removes its own component. Start builds the
 * Colorizer from the settings, which are read only there, and Update advances the tint by a share
 * of the remaining gap.
 */
#include "util/AutoColorizer.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace orbrace {

void AutoColorizer::Reflect(TypeBuilder<AutoColorizer>& t) {
    t.Field("definedColor", &AutoColorizer::definedColor)
        .Field("setInChildren", &AutoColorizer::setInChildren)
        .Field("onlyFirstMaterial", &AutoColorizer::onlyFirstMaterial)
        .Field("totalTime", &AutoColorizer::totalTime)
        .Field("overrideColorProperty", &AutoColorizer::overrideColorProperty);
}

void AutoColorizer::Start() {
    colorizer = std::make_unique<Colorizer>(GetGameObject());
    colorizer->colorToTint = definedColor;
    colorizer->setInChildren = setInChildren;
    colorizer->onlyFirstMaterial = onlyFirstMaterial;
    if (!overrideColorProperty.empty()) {
        colorizer->SetProperty(overrideColorProperty);
    }
    // Finishes in one full step, so Update never divides by a zero totalTime.
    if (totalTime == 0.0f) {
        colorizer->Tint(1.0f);
        RemoveSelf();
    }
}

void AutoColorizer::Update() {
    // A colour nobody sees; it stays on until another colour replaces it.
    if (removing_ || !colorizer || Engine::NobodyWatches()) {
        return;
    }
    // A frame of 0.03 s with a totalTime of 1.5 passes 0.02.
    if (colorizer->Tint(Time::deltaTime() / totalTime)) {
        RemoveSelf();
    }
}

void AutoColorizer::RemoveSelf() {
    // Set so that Update does no more tinting should it run again before the removal.
    removing_ = true;
    Destroy(this);
}

}  // namespace orbrace
