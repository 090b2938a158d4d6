/*
 * Offers the finished race's replay through two buttons and reports the outcome of a press on a
 * status line. Awake hides the group and wires the buttons; LateUpdate watches the race and calls
 * Show once it has ended; from then on Update moves the focus and presses the focused button.
 * Mouse and keyboard or gamepad presses both go through the buttons' listeners. The group's
 * interactable flag doubles as the shown state that these steps test.
 */
#include "race_ui/ReplayOffer.h"

#include <chrono>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/i18n/Translation.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FocusOutline.h"
#include "platform/ui/RichTextLabel.h"
#include "race_ui/CanvasController.h"
#include "replay/ReplayLibrary.h"

namespace orbrace {

void ReplayOffer::Reflect(TypeBuilder<ReplayOffer>& t) {
    t.Field("watchButton", &ReplayOffer::watchButton)
        .Field("saveButton", &ReplayOffer::saveButton)
        .Field("status", &ReplayOffer::status);
}

void ReplayOffer::Awake() {
    group_ = Ref<CanvasGroup>(GetComponent<CanvasGroup>());
    if (!group_) {
        Log::Error("ReplayOffer on \"{}\" has no CanvasGroup; the replay is never offered.",
                   GetGameObject().Name());
        return;
    }
    group_->SetAlpha(0.0f);
    group_->SetInteractable(false);
    group_->SetBlocksRaycasts(false);
    if (watchButton) {
        // The listener holds a handle rather than a bare pointer and tests it on each press, so a
        // press after this component is gone does nothing.
        watchButton->AddListener([self = Ref<ReplayOffer>(this)] {
            if (self) {
                self->WatchReplay();
            }
        });
    }
    if (saveButton) {
        saveButton->AddListener([self = Ref<ReplayOffer>(this)] {
            if (self) {
                self->SaveReplay();
            }
        });
    }
}

bool ReplayOffer::IsShown() const {
    // Tests interactable, not alpha: Show sets it at once, while the alpha may still be fading in.
    // LateUpdate therefore does not start the fade again on the next frame.
    return group_ && group_->Interactable();
}

// Needs group_ to be set; LateUpdate checks that before calling.
void ReplayOffer::Show() {
    group_->SetInteractable(true);
    group_->SetBlocksRaycasts(true);
    SetFocus(0);
    if (CanvasController* canvas = GetComponentInParent<CanvasController>(true)) {
        canvas->ShowWithFadeAnimation(*group_);
    } else {
        group_->SetAlpha(1.0f);
    }
}

Button* ReplayOffer::FocusedButton() const {
    const Ref<Button>& button = focusIndex_ == 0 ? watchButton : saveButton;
    // Null for index -1 and also when the focused button is not assigned in the scene.
    return focusIndex_ >= 0 && button ? button.Get() : nullptr;
}

void ReplayOffer::SetFocus(int index) {
    // Set before the loop, because FocusedButton() reads it to decide which outline is lit.
    focusIndex_ = index;
    for (const Ref<Button>* button : {&watchButton, &saveButton}) {
        if (*button) {
            FocusOutline::Show((*button)->GetGameObject(), button->Get() == FocusedButton());
        }
    }
}

void ReplayOffer::SetStatus(std::string text) {
    statusText_ = std::move(text);
    if (status) {
        status->SetText(statusText_);
    }
}

void ReplayOffer::SaveReplay() {
    // One copy a race: a second press would only make a second file of the same race.
    if (saved_) {
        SetStatus(Translate("Replay saved"));
        return;
    }
    const Result<std::filesystem::path> saved =
        ReplayLibrary::SaveLast(std::chrono::system_clock::now());
    // A failed save leaves saved_ false, so another press tries again.
    if (!saved.Ok()) {
        Log::Warning("{}", saved.ErrorMessage());
        SetStatus(Translate("The replay could not be saved"));
        return;
    }
    saved_ = true;
    Log::Info("The replay is saved as {}", saved.Value().string());
    SetStatus(Translate("Replay saved"));
}

void ReplayOffer::WatchReplay() {
    if (!race) {
        return;
    }
    if (const Status watching = race->WatchReplay(); !watching) {
        Log::Warning("{}", watching.ErrorMessage());
        SetStatus(Translate("The replay could not be played"));
    }
}

void ReplayOffer::Update() {
    // Runs while hidden as well; its steps are acted on only once the offer is shown.
    navigation_.Update();
    if (!IsShown()) {
        return;
    }
    const int step =
        navigation_.ListStep() != 0 ? navigation_.ListStep() : navigation_.HorizontalStep();
    if (step != 0) {
        // Adding 2 keeps the sum from going negative: from 0, a step of -1 gives (0 - 1 + 2) % 2 =
        // 1, and from 1, a step of +1 gives 4 % 2 = 0.
        SetFocus((focusIndex_ + step + 2) % 2);
    }
    if (navigation_.Choose()) {
        if (Button* focused = FocusedButton()) {
            focused->Press();
        }
    }
}

void ReplayOffer::LateUpdate() {
    // A race that moved to another track ends without racers.
    if (group_ && !IsShown() && race && race->State() == GameState::End && !race->PlaysAReplay() &&
        !race->RacingOrbs().empty()) {
        Show();
    }
}

}  // namespace orbrace
