#pragma once

// One trigger overlap as the world tracks it between steps, ordered by the serials of its two
// colliders so that events come out in creation order.

#include <cstdint>

namespace orbrace {

class Collider;

namespace physics_detail {

struct TriggerPair {
    uint64_t trigger = 0;  // serial of the trigger side
    uint64_t other = 0;
    Collider* triggerCollider = nullptr;
    Collider* otherCollider = nullptr;

    bool operator<(const TriggerPair& o) const {
        return trigger != o.trigger ? trigger < o.trigger : other < o.other;
    }
    bool operator==(const TriggerPair& o) const { return trigger == o.trigger && other == o.other; }
};

}  // namespace physics_detail

}  // namespace orbrace
