#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace orbrace {

class GameManager;
class Orb;

// Sits on the goal after the goal's own component and names the winner: the first orb to
// enter once the race has ended, which is the orb whose arrival just ended it (two orbs may
// arrive in the same physics step; the goal lets the first reported win).
class GoalWatcher final : public Component {
public:
    void OnTriggerEnter(Collider& other) override;

    Ref<Orb> winner;
    // The race whose end it watches for.
    Ref<GameManager> race;
};

}  // namespace orbrace
