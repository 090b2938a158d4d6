#pragma once

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"

namespace orbrace {

// One option of the menu panel: a button with a 3D model that spins, faster while the pointer
// is over it or while the keyboard or a gamepad has the focus on it.
class MenuOption final : public Component {
public:
    Ref<Button> button;
    Ref<Transform> modelTransform;
    // Degrees per second about the model's up axis.
    float rotateSpeed = 30.0f;
    float hoverRotateSpeed = 180.0f;
    // Shown while the option has the keyboard or gamepad focus (optional).
    Ref<Transform> focusMarker;

    bool IsHover() const { return isHover; }
    bool Focused() const { return focused; }
    void SetFocused(bool value);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnPointerEnter(const PointerEventData& event) override;
    void OnPointerExit(const PointerEventData& event) override;

    static void Reflect(TypeBuilder<MenuOption>& t);

private:
    bool isHover = false;
    bool focused = false;
};

}  // namespace orbrace
