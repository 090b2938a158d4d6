#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/EnumTraits.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiEvent.h"

namespace orbrace {

// A clickable element: a press and a release on it run its click actions (the scene's
// "onClick" calls, then listeners added in code) while it is interactable, and its target
// image is tinted by state. The pointer reaches it through any raycast target on its object
// or below it.
class Button final : public Component {
public:
    enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

    static void Reflect(TypeBuilder<Button>& t) {
        t.Field("interactable", &Button::interactable);
        t.Field("targetGraphic", &Button::targetGraphic);
        t.Field("normalColor", &Button::normalColor);
        t.Field("highlightedColor", &Button::highlightedColor);
        t.Field("pressedColor", &Button::pressedColor);
        t.Field("disabledColor", &Button::disabledColor);
        t.Field("onClick", &Button::onClick);
    }

    void Awake() override;
    void OnEnable() override { RefreshTint(); }
    void OnDisable() override;
    void Update() override { RefreshTint(); }
    void OnPointerEnter(const PointerEventData& event) override;
    void OnPointerExit(const PointerEventData& event) override;
    void OnPointerDown(const PointerEventData& event) override;
    void OnClick(const PointerEventData& event) override;
    // The pointer's button went up after a press on this button (the event system calls it
    // whether or not the release was over the button).
    void OnPointerUp();

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    // Its own flag and every UI group above it accept input.
    bool IsInteractable() const;
    SelectionState CurrentState() const;

    // The click actions; AddListener is short for Clicked().AddListener.
    UiEvent& Clicked() { return onClick; }
    void AddListener(std::function<void()> listener) { onClick.AddListener(std::move(listener)); }
    // Runs the click actions as a click would, if the button is interactable.
    void Press();

    Image* TargetGraphic() const { return targetGraphic.Get(); }
    void SetTargetGraphic(Image* image) { targetGraphic = Ref<Image>(image); }
    // The tint of each state, multiplied into the target image's colour.
    glm::vec4 ColorOf(SelectionState state) const;

private:
    void RefreshTint();

    bool interactable = true;
    Ref<Image> targetGraphic;
    glm::vec4 normalColor{1.0f};
    glm::vec4 highlightedColor{0.9608f, 0.9608f, 0.9608f, 1.0f};
    glm::vec4 pressedColor{0.7843f, 0.7843f, 0.7843f, 1.0f};
    glm::vec4 disabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};
    UiEvent onClick;

    bool hovered_ = false;
    bool pressed_ = false;
};

ORBRACE_ENUM_NAMES(Button::SelectionState, {"Normal", Button::SelectionState::Normal},
                   {"Highlighted", Button::SelectionState::Highlighted},
                   {"Pressed", Button::SelectionState::Pressed},
                   {"Disabled", Button::SelectionState::Disabled});

}  // namespace orbrace
