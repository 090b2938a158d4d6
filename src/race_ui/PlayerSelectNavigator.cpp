/*
 * Moves one focus index over the stops of the selection screen and turns navigation input into
 * choice changes and button presses. The stops are not stored: their indices are worked out on
 * demand from the screen's panel list and its optional track row, so they follow whatever the
 * screen holds. Update handles a list step first, then a horizontal step, then choose or back, and
 * each acts on the focus as the step before left it.
 */
#include "race_ui/PlayerSelectNavigator.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusOutline.h"
#include "race_ui/PlayerSelectPanel.h"
#include "race_ui/PlayerSelectScreen.h"
#include "race_ui/TrackSelectRow.h"

namespace orbrace {

void PlayerSelectNavigator::Reflect(TypeBuilder<PlayerSelectNavigator>& /*t*/) {}

PlayerSelectScreen* PlayerSelectNavigator::Screen() const {
    return GetComponent<PlayerSelectScreen>();
}

int PlayerSelectNavigator::TrackRowIndex() const {
    const PlayerSelectScreen* screen = Screen();
    if (screen == nullptr || !screen->trackRow) {
        return -1;
    }
    // The row follows the panels directly, so its index equals their count: 4 behind panels 0 to
    // 3.
    return static_cast<int>(screen->panelArray.size());
}

int PlayerSelectNavigator::ConfirmIndex() const {
    const PlayerSelectScreen* screen = Screen();
    const int panels = screen != nullptr ? static_cast<int>(screen->panelArray.size()) : 0;
    // With four panels the confirm button is stop 5 with a track row and stop 4 without one. The
    // quit button is the stop after it.
    return panels + (TrackRowIndex() >= 0 ? 1 : 0);
}

int PlayerSelectNavigator::StopCount() const {
    // Confirm and quit count as stops even if a button is missing. 0 means there is no screen,
    // which Update must catch before it divides by the count.
    return Screen() != nullptr ? ConfirmIndex() + 2 : 0;
}

GameObject* PlayerSelectNavigator::FocusedObject() const {
    const PlayerSelectScreen* screen = Screen();
    if (screen == nullptr) {
        return nullptr;
    }
    const int panels = static_cast<int>(screen->panelArray.size());
    // The tests follow the order of the stops. An index below the panel count is valid for the
    // array, and a match with TrackRowIndex means the row exists, because the focus is not
    // negative while -1 stands for no row.
    if (focusIndex_ < panels) {
        const Ref<PlayerSelectPanel>& panel = screen->panelArray[static_cast<size_t>(focusIndex_)];
        return panel ? &panel->GetGameObject() : nullptr;
    }
    if (focusIndex_ == TrackRowIndex()) {
        return &screen->trackRow->GetGameObject();
    }
    const Ref<Button>& button =
        focusIndex_ == ConfirmIndex() ? screen->confirmButton : screen->quitButton;
    return button ? &button->GetGameObject() : nullptr;
}

void PlayerSelectNavigator::SetFocus(int index) {
    // Has to be read before the index changes, otherwise the outline would not be taken off the
    // old stop.
    GameObject* from = FocusedObject();
    focusIndex_ = index;
    FocusOutline::Move(from, FocusedObject());
}

void PlayerSelectNavigator::OnEnable() {
    SetFocus(0);
}

bool PlayerSelectNavigator::AcceptsInput() const {
    // A screen without a confirm button takes no input here at all.
    const PlayerSelectScreen* screen = Screen();
    // While the screen fades out after the confirmation the race has started already.
    return race && race->State() == GameState::SelectPlayer && screen != nullptr &&
           screen->confirmButton && screen->confirmButton->IsInteractable();
}

void PlayerSelectNavigator::Update() {
    navigation_.Update();
    const int count = StopCount();
    if (count == 0 || !AcceptsInput()) {
        return;
    }
    if (const int step = navigation_.ListStep(); step != 0) {
        // Adding the count lets the focus wrap upwards: with 7 stops, a step of -1 from stop 0
        // gives (0 - 1 + 7) % 7 = 6, the quit button.
        SetFocus((focusIndex_ + step + count) % count);
    }
    // A count above 0 proves that the screen exists. CycleFocused and ActOnFocus dereference it
    // without a test and rely on being called from here.
    const PlayerSelectScreen& screen = *Screen();
    if (const int step = navigation_.HorizontalStep(); step != 0) {
        CycleFocused(step);
    }
    if (navigation_.Choose()) {
        ActOnFocus();
    } else if (navigation_.Back() && screen.quitButton) {
        screen.quitButton->Press();
    }
}

void PlayerSelectNavigator::CycleFocused(int step) {
    PlayerSelectScreen& screen = *Screen();
    const int panels = static_cast<int>(screen.panelArray.size());
    // With the focus on the confirm or quit button neither branch applies, and the step is
    // dropped.
    if (focusIndex_ < panels) {
        if (PlayerSelectPanel* panel = screen.panelArray[static_cast<size_t>(focusIndex_)].Get()) {
            panel->IncType(step);
        }
    } else if (focusIndex_ == TrackRowIndex()) {
        screen.trackRow->IncChoice(step);
    }
}

void PlayerSelectNavigator::ActOnFocus() {
    PlayerSelectScreen& screen = *Screen();
    const int confirm = ConfirmIndex();
    if (focusIndex_ < confirm) {
        // A panel or the track row has no action of its own: choose takes the focus on to
        // the confirm button.
        SetFocus(confirm);
        return;
    }
    const Ref<Button>& button = focusIndex_ == confirm ? screen.confirmButton : screen.quitButton;
    if (button) {
        button->Press();
    }
}

}  // namespace orbrace
