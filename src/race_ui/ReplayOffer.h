#pragma once

#include <string>

#include "input/MenuNavigation.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"
#include "race_ui/RaceControl.h"

namespace orbrace {

class Button;
class CanvasGroup;
class RichTextLabel;

// The end of a race offers its replay: "Watch replay" plays it in the window, "Save replay"
// keeps a copy among the saved replays. It shows itself once the race is decided (not for a
// race that is itself a replay) while the race's end goes on as it would. By keyboard or
// gamepad the focus starts on "Watch replay"; Left, Right, Up, Down and Tab move it, choose
// presses it; the mouse clicks either.
class ReplayOffer final : public Component {
public:
    // The race, handed over by the race manager when it builds the race; empty elsewhere.
    Ref<RaceControl> race;
    Ref<Button> watchButton;
    Ref<Button> saveButton;
    // Says what a press did.
    Ref<RichTextLabel> status;

    static void Reflect(TypeBuilder<ReplayOffer>& t);

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

    bool IsShown() const;
    // The button with the keyboard and gamepad focus while shown, or null.
    Button* FocusedButton() const;
    // What the status line reads.
    const std::string& StatusText() const { return statusText_; }

private:
    void Show();
    void SetFocus(int index);
    void SaveReplay();
    void WatchReplay();
    void SetStatus(std::string text);

    Ref<CanvasGroup> group_;
    MenuNavigation navigation_;
    // 0 watch, 1 save, -1 none.
    int focusIndex_ = -1;
    bool saved_ = false;
    std::string statusText_;
};

}  // namespace orbrace
