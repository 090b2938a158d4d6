/*
 * Keeps a panel's visibility in step with the race's pause state. LateUpdate compares the two and
 * calls SetActive when they differ, so the buttons and keys only ask the race for a change and the
 * panel follows. Whether the panel counts as shown is read from the canvas group's interactable
 * flag, not from a field of its own. That flag must therefore be changed through SetActive, which
 * keeps the raycast blocking and the button focus matched to it.
 */
#include "race_ui/PauseMenu.h"

#include "platform/core/GameObject.h"
#include "platform/format/NumberFormat.h"
#include "platform/i18n/Translation.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FocusOutline.h"
#include "platform/ui/RichText.h"
#include "platform/ui/RichTextLabel.h"
#include "race_ui/CanvasController.h"

namespace orbrace {

void PauseMenu::Reflect(TypeBuilder<PauseMenu>& t) {
    t.Field("closeButton", &PauseMenu::closeButton)
        .Field("exitButton", &PauseMenu::exitButton)
        .Field("titleText", &PauseMenu::titleText);
}

void PauseMenu::Awake() {
    group = Ref<CanvasGroup>(GetComponent<CanvasGroup>());
    // Returning here also leaves both buttons without listeners. The later methods test `group`
    // themselves, so Update and LateUpdate then change nothing.
    if (!group) {
        Log::Error("PauseMenu on \"{}\" has no CanvasGroup; the pause menu is never shown.",
                   GetGameObject().Name());
        return;
    }
    // The opacity stays as the scene set it (0), only the input is switched off.
    SetActive(false, false);
    if (closeButton) {
        closeButton->AddListener([self = Ref<PauseMenu>(this)] {
            if (self && self->race) {
                self->race->TogglePause();
            }
        });
    }
    if (exitButton) {
        exitButton->AddListener([self = Ref<PauseMenu>(this)] {
            if (self && self->race) {
                self->race->CancelGame();
            }
        });
    }
}

bool PauseMenu::Active() const {
    return group && group->Interactable();
}

bool PauseMenu::IsShown() const {
    return Active();
}

void PauseMenu::SetActive(bool active, bool playAnimation) {
    if (!group) {
        return;
    }
    // The flag flips at once, not when a fade ends, so the next LateUpdate already finds panel and
    // race in agreement and starts no second fade.
    group->SetInteractable(active);
    group->SetBlocksRaycasts(active);
    SetFocus(active ? 0 : -1);
    if (!playAnimation) {
        return;
    }
    CanvasController* canvas = GetComponentInParent<CanvasController>(true);
    if (canvas == nullptr) {
        group->SetAlpha(active ? 1.0f : 0.0f);
        return;
    }
    if (active) {
        canvas->ShowWithFadeAnimation(*group);
    } else {
        // Not the default action, which would deactivate the panel: it must stay active to
        // keep watching the pause state.
        canvas->HideWithFadeAnimation(*group, [] {});
    }
}

Button* PauseMenu::FocusedButton() const {
    // An index of -1 picks the exit button here, but the test below turns it into null, so a
    // hidden panel has no focused button.
    const Ref<Button>& button = focusIndex_ == 0 ? closeButton : exitButton;
    return focusIndex_ >= 0 && button ? button.Get() : nullptr;
}

void PauseMenu::SetFocus(int index) {
    focusIndex_ = index;
    for (const Ref<Button>* button : {&closeButton, &exitButton}) {
        if (*button) {
            FocusOutline::Show((*button)->GetGameObject(), button->Get() == FocusedButton());
        }
    }
}

void PauseMenu::Update() {
    navigation_.Update();
    if (!Active()) {
        return;
    }
    if (const int step = navigation_.ListStep(); step != 0) {
        // Adding 2 keeps the sum from going negative: from button 0 a step of -1 gives (0 - 1 + 2)
        // % 2 = 1, which wraps to the exit button.
        SetFocus((focusIndex_ + step + 2) % 2);
    }
    if (navigation_.Choose()) {
        if (Button* focused = FocusedButton()) {
            focused->Press();
        }
    } else if (navigation_.Back() && !Input::GetButtonDown(RaceControl::PAUSE_BUTTON) && race) {
        // Escape is a pause key too: the race manager has resumed already.
        race->TogglePause();
    }
}

void PauseMenu::LateUpdate() {
    const bool paused = race && race->Paused();
    if (group && paused != Active()) {
        // The title is written before the fade starts, so the panel appears with the new name
        // already in place.
        if (paused) {
            ShowWhoPaused();
        }
        SetActive(!Active(), true);
    }
}

void PauseMenu::ShowWhoPaused() {
    const std::string name = race ? race->PausedBy() : std::string();
    if (titleText && !name.empty()) {
        // A player's name is shown as written, never read as markup.
        titleText->SetText(FormatComposite(CultureInfo::Invariant(), Translate("Paused by {0}"),
                                           RichText::PlainText(name)));
    }
}

}  // namespace orbrace
