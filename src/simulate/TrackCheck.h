#pragma once

#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "simulate/RaceResult.h"

namespace orbrace {

class Orb;
class Scene;
class SegmentEffect;
class TeleportWatcher;

// Watches a race for what makes a track good or bad: orbs sent back by the teleporters (and
// those that got past all of them), orbs that do not move, and segment effects that changed
// an orb's speed.
class TrackCheck {
public:
    // An orb that stays within this many units counts as not moving.
    static constexpr float STUCK_DISTANCE = 1.0f;
    // An effect changed an orb's speed when, this long after it came on, the orb's velocity
    // differs by more than CHANGED_SPEED (units per second) from what it was.
    static constexpr float EFFECT_WAIT_SECONDS = 0.5f;
    static constexpr float CHANGED_SPEED = 2.0f;
    // The teleporter under everything: an orb there got past every other one.
    static constexpr const char* CATCH_ALL = "Catch All";
    // A segment's floor box, the child of its object of this name.
    static constexpr const char* FLOOR = "Floor";

    // Once the track is loaded, before the race.
    void Attach(Scene& scene);
    // Each frame of the race, at race time `seconds`.
    void Observe(const std::vector<Ref<Orb>>& orbs, double seconds);
    TrackFigures Figures() const;

private:
    struct Watched {
        Ref<TeleportWatcher> watcher;
        bool catchAll = false;
    };
    struct Effect {
        Ref<SegmentEffect> effect;
        std::string kind;
        bool wasActive = false;
    };
    struct PendingEffect {
        std::string kind;
        double at = 0.0;
        // The orbs in the effect's segment and their velocity when it came on.
        std::vector<std::pair<Ref<Orb>, glm::vec3>> orbs;
    };
    struct Still {
        glm::vec3 position{0.0f};
        double since = 0.0;
    };

    void WatchEffects(const std::vector<Ref<Orb>>& orbs, double seconds);
    void WatchStillOrbs(const std::vector<Ref<Orb>>& orbs, double seconds);
    // An orb that was on a floor and is now under it, within its outline, went through it.
    void WatchFloors(const std::vector<Ref<Orb>>& orbs);

    std::vector<Watched> teleporters_;
    std::vector<Effect> effects_;
    std::vector<PendingEffect> pending_;
    std::map<const Orb*, Still> still_;
    // By orb: whether it was above the floor of its segment, within its outline, last frame.
    std::map<const Orb*, bool> onFloor_;
    int throughFloor_ = 0;
    std::map<std::string, EffectFigures> effectFigures_;
    double longestStill_ = 0.0;
    glm::vec3 longestStillAt_{0.0f};
    std::string longestStillSegment_;
};

}  // namespace orbrace
