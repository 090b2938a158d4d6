/*
 * Stores the orb that enters while the watched race's state is End; an entry before that is
 * dropped, not remembered.
 */
#include "race/GoalWatcher.h"

#include "race/GameManager.h"
#include "track/Orb.h"

namespace orbrace {

void GoalWatcher::OnTriggerEnter(Collider& other) {
    Orb* orb = Orb::FromCollider(other);
    const GameManager* manager = race.Get();
    if (winner || orb == nullptr || manager == nullptr || manager->state != GameState::End) {
        return;
    }
    winner = Ref<Orb>(orb);
}

}  // namespace orbrace
