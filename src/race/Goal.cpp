/*
 * Passes an orb that enters the goal's trigger to the stage's OnReachGoal; other colliders, or a
 * race without a manager or stage, are ignored.
 */
#include "race/Goal.h"

#include "race/GameManager.h"
#include "race/Stage.h"
#include "track/Orb.h"

namespace orbrace {

void Goal::Reflect(TypeBuilder<Goal>& t) {
    t.Needs<GameManager>("the race manager (GameManager)");
}

void Goal::OnTriggerEnter(Collider& other) {
    Orb* orb = Orb::FromCollider(other);
    GameManager* manager = GameManager::I();
    if (orb == nullptr || manager == nullptr || !manager->stage) {
        return;
    }
    manager->stage->OnReachGoal(*orb);
}

}  // namespace orbrace
