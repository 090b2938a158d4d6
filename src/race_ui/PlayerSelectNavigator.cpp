#include "race_ui/PlayerSelectNavigator.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusOutline.h"
#include "race_ui/PlayerSelectPanel.h"
#include "race_ui/PlayerSelectScreen.h"

namespace orbrace {

void PlayerSelectNavigator::Reflect(TypeBuilder<PlayerSelectNavigator>& /*t*/) {}

PlayerSelectScreen* PlayerSelectNavigator::Screen() const {
    return GetComponent<PlayerSelectScreen>();
}

int PlayerSelectNavigator::StopCount() const {
    const PlayerSelectScreen* screen = Screen();
    return screen != nullptr ? static_cast<int>(screen->panelArray.size()) + 2 : 0;
}

GameObject* PlayerSelectNavigator::FocusedObject() const {
    const PlayerSelectScreen* screen = Screen();
    if (screen == nullptr) {
        return nullptr;
    }
    const int panels = static_cast<int>(screen->panelArray.size());
    if (focusIndex_ < panels) {
        const Ref<PlayerSelectPanel>& panel = screen->panelArray[static_cast<size_t>(focusIndex_)];
        return panel ? &panel->GetGameObject() : nullptr;
    }
    const Ref<Button>& button = focusIndex_ == panels ? screen->confirmButton : screen->quitButton;
    return button ? &button->GetGameObject() : nullptr;
}

void PlayerSelectNavigator::SetFocus(int index) {
    GameObject* from = FocusedObject();
    focusIndex_ = index;
    FocusOutline::Move(from, FocusedObject());
}

void PlayerSelectNavigator::OnEnable() {
    SetFocus(0);
}

bool PlayerSelectNavigator::AcceptsInput() const {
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
        SetFocus((focusIndex_ + step + count) % count);
    }
    PlayerSelectScreen& screen = *Screen();
    const int panels = static_cast<int>(screen.panelArray.size());
    if (const int step = navigation_.HorizontalStep(); step != 0 && focusIndex_ < panels) {
        if (PlayerSelectPanel* panel = screen.panelArray[static_cast<size_t>(focusIndex_)].Get()) {
            panel->IncType(step);
        }
    }
    if (navigation_.Choose()) {
        ActOnFocus();
    } else if (navigation_.Back() && screen.quitButton) {
        screen.quitButton->Press();
    }
}

void PlayerSelectNavigator::ActOnFocus() {
    PlayerSelectScreen& screen = *Screen();
    const int panels = static_cast<int>(screen.panelArray.size());
    if (focusIndex_ < panels) {
        // A panel has no action of its own: choose takes the focus on to the confirm button.
        SetFocus(panels);
        return;
    }
    const Ref<Button>& button = focusIndex_ == panels ? screen.confirmButton : screen.quitButton;
    if (button) {
        button->Press();
    }
}

}  // namespace orbrace
