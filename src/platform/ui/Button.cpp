/*
 * Turns pointer events into a tint and a click. The handlers record hover and press in two flags,
 * CurrentState() derives the state from these and from IsInteractable(), and RefreshTint() hands
 * the matching colour to the target image. A click goes through Press(), which tests
 * IsInteractable() at that moment.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PointerEventData.h"

namespace orbrace {

void Button::Awake() {
    if (!targetGraphic.WasSet()) {
        targetGraphic = Ref<Image>(GetComponent<Image>());
    }
    RefreshTint();
}

// Both flags are cleared so that a button disabled in mid-press does not come back as Pressed or
// Highlighted.
void Button::OnDisable() {
    hovered_ = false;
    pressed_ = false;
    RefreshTint();
}

void Button::OnPointerEnter(const PointerEventData& /*event*/) {
    hovered_ = true;
    RefreshTint();
}

void Button::OnPointerExit(const PointerEventData& /*event*/) {
    hovered_ = false;
    RefreshTint();
}

void Button::OnPointerDown(const PointerEventData& event) {
    if (event.button != 0 || !IsInteractable()) {
        return;
    }
    pressed_ = true;
    RefreshTint();
}

void Button::OnPointerUp() {
    pressed_ = false;
    RefreshTint();
}

void Button::OnClick(const PointerEventData& event) {
    if (event.button == 0) {
        Press();
    }
}

void Button::Press() {
    if (IsInteractable()) {
        onClick.Invoke();
    }
}

void Button::SetInteractable(bool value) {
    interactable = value;
    RefreshTint();
}

bool Button::IsInteractable() const {
    return interactable && CanvasGroup::StateOf(GetGameObject()).interactable;
}

Button::SelectionState Button::CurrentState() const {
    if (!IsInteractable()) {
        return SelectionState::Disabled;
    }
    // Both flags are needed: dragging off while holding shows Normal, and coming back before the
    // release shows Pressed again.
    if (pressed_ && hovered_) {
        return SelectionState::Pressed;
    }
    return hovered_ ? SelectionState::Highlighted : SelectionState::Normal;
}

glm::vec4 Button::ColorOf(SelectionState state) const {
    switch (state) {
        case SelectionState::Normal:
            return normalColor;
        case SelectionState::Highlighted:
            return highlightedColor;
        case SelectionState::Pressed:
            return pressedColor;
        case SelectionState::Disabled:
            return disabledColor;
    }
    // Reached only by a value outside the enumerators, since the switch returns for all four.
    return normalColor;
}

void Button::RefreshTint() {
    if (Image* image = targetGraphic.Get()) {
        image->SetTint(ColorOf(CurrentState()));
    }
}

}  // namespace orbrace
