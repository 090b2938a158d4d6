#pragma once

#include "input/MenuNavigation.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"
#include "race_ui/RaceControl.h"

namespace orbrace {

class Button;
class CanvasGroup;
class RichTextLabel;

// The race's pause panel. It pauses nothing itself: it follows the race manager's pause
// state and shows or hides itself to match, whoever paused. By keyboard or gamepad the focus
// starts on the resume button each time it shows; Down and Up move it, choose presses it,
// back resumes.
class PauseMenu final : public Component {
public:
    // The race, handed over by the race manager when it builds the race; empty elsewhere.
    Ref<RaceControl> race;
    Ref<CanvasGroup> group;
    Ref<Button> closeButton;
    Ref<Button> exitButton;
    // Names who paused a race that someone else may have paused; optional.
    Ref<RichTextLabel> titleText;

    static void Reflect(TypeBuilder<PauseMenu>& t);

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

    // Shown: the panel accepts input.
    bool IsShown() const;
    // The button with the keyboard and gamepad focus while shown, or null.
    Button* FocusedButton() const;

private:
    bool Active() const;
    void SetActive(bool active, bool playAnimation);
    void SetFocus(int index);
    void ShowWhoPaused();

    MenuNavigation navigation_;
    // 0 the close button, 1 the exit button.
    int focusIndex_ = 0;
};

}  // namespace orbrace
