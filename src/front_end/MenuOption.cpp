/*
 * Spins the option's model in Update at one of two speeds, chosen from a hover flag set by pointer
 * events and a focus flag set by the menu through SetFocused.
 */
#include "front_end/MenuOption.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace orbrace {

void MenuOption::Reflect(TypeBuilder<MenuOption>& t) {
    t.Field("button", &MenuOption::button)
        .Field("modelTransform", &MenuOption::modelTransform)
        .Field("rotateSpeed", &MenuOption::rotateSpeed)
        .Field("hoverRotateSpeed", &MenuOption::hoverRotateSpeed)
        .Field("focusMarker", &MenuOption::focusMarker);
}

// Applies the current flag to the marker, so that a marker left visible in the scene is hidden
// until the option gets the focus.
void MenuOption::Awake() {
    SetFocused(focused);
}

void MenuOption::OnPointerEnter(const PointerEventData& /*event*/) {
    isHover = true;
}

void MenuOption::OnPointerExit(const PointerEventData& /*event*/) {
    isHover = false;
}

// The model starts again from no rotation whenever the option is enabled, whatever angle it had
// reached.
void MenuOption::OnEnable() {
    if (modelTransform) {
        modelTransform->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}

void MenuOption::Update() {
    if (!modelTransform) {
        return;
    }
    const float speed = isHover || focused ? hoverRotateSpeed : rotateSpeed;
    const glm::quat spin =
        glm::angleAxis(glm::radians(speed * Time::deltaTime()), glm::vec3(0.0f, 1.0f, 0.0f));
    // Multiplying on the right turns the model about its own axis; at 30 degrees per second a 0.02
    // s frame adds 0.6 degrees.
    modelTransform->SetLocalRotation(modelTransform->LocalRotation() * spin);
}

void MenuOption::SetFocused(bool value) {
    focused = value;
    if (focusMarker) {
        focusMarker->GetGameObject().SetActive(value);
    }
}

}  // namespace orbrace
