#pragma once

#include "input/MenuNavigation.h"
#include "platform/core/ComponentRegistry.h"
#include "race_ui/RaceControl.h"

namespace orbrace {

class GameObject;
class PlayerSelectScreen;

// The player selection by keyboard or gamepad, on the screen's object: the focus runs
// panel 1, 2, 3, 4, the track row, the confirm button, the quit button (Down/Up,
// Tab/Shift+Tab); Left and Right cycle the focused panel's or the track's choice as its
// arrows do; choose presses the focused
// button, back goes to the menu. The focus starts on panel 1 each time the screen shows.
class PlayerSelectNavigator final : public Component {
public:
    // The race, handed over by the race manager when it builds the race; empty elsewhere.
    Ref<RaceControl> race;
    static void Reflect(TypeBuilder<PlayerSelectNavigator>& t);

    void OnEnable() override;
    void Update() override;

    // 0 to 3 the panels, then the track row, the confirm and the quit button.
    int FocusIndex() const { return focusIndex_; }
    GameObject* FocusedObject() const;

private:
    PlayerSelectScreen* Screen() const;
    int StopCount() const;
    // -1 without a track row.
    int TrackRowIndex() const;
    int ConfirmIndex() const;
    void CycleFocused(int step);
    bool AcceptsInput() const;
    void SetFocus(int index);
    void ActOnFocus();

    MenuNavigation navigation_;
    int focusIndex_ = 0;
};

}  // namespace orbrace
