#pragma once

#include <vector>

#include "input/MenuNavigation.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"
#include "race_ui/RaceControl.h"

namespace orbrace {

class Button;
class GameObject;
class Orb;

// The marathon's orb pick by keyboard or gamepad, on the race canvas: the orbs in the order
// they are drawn from left to right, the first one focused; Left and Right move the focus,
// choose picks the focused orb, back (or the back button, for the pointer) returns to the
// menu. The focus is a frame drawn over the orb.
class OrbPickNavigator final : public Component {
public:
    // The race, handed over by the race manager when it builds the race; empty elsewhere.
    Ref<RaceControl> race;
    // Shown only while the player picks; optional.
    Ref<Button> backButton;
    // Canvas units.
    float markerSize = 200.0f;

    static void Reflect(TypeBuilder<OrbPickNavigator>& t);

    void Awake() override;
    void Update() override;

    // The orb with the focus while the player picks, or null.
    Orb* FocusedOrb() const;
    // The frame over the focused orb (made on the first pick), or null.
    GameObject* Marker() const { return marker_.Get(); }

private:
    bool Picking() const;
    // The orbs from left to right on the screen.
    static std::vector<Orb*> OrbsLeftToRight();
    void ShowPicking(bool picking);
    void PlaceMarker();
    void GoBack();

    MenuNavigation navigation_;
    Ref<GameObject> marker_;
    Ref<Orb> focused_;
    bool picking_ = false;
};

}  // namespace orbrace
