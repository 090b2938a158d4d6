/*
 * Gathers track figures while a race runs, by comparing each frame with what earlier frames left
 * behind. Attach collects the teleporters and effects first, Observe then updates the floor,
 * effect and stillness records with the race time, and Figures adds up the result. The records are
 * keyed by orb address and are not cleared between calls, so one object serves one race.
 */
#include "simulate/TrackCheck.h"

#include <algorithm>
#include <cmath>

#include "platform/core/EnumTraits.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "race_types/CardType.h"
#include "simulate/TeleportWatcher.h"
#include "track/Orb.h"
#include "track/SafeTeleporter.h"
#include "track/Segment.h"
#include "track/SegmentEffect.h"

namespace orbrace {

void TrackCheck::Attach(Scene& scene) {
    for (SafeTeleporter* teleporter : scene.FindObjectsOfType<SafeTeleporter>(true)) {
        // The watcher goes on the teleporter's own object so that it receives the same trigger
        // events.
        GameObject& object = teleporter->GetGameObject();
        teleporters_.push_back({Ref<TeleportWatcher>(&object.AddComponent<TeleportWatcher>()),
                                object.Name() == CATCH_ALL});
    }
    for (SegmentEffect* effect : scene.FindObjectsOfType<SegmentEffect>(true)) {
        // Remembers the present state, so an effect that is already on counts as played only after
        // it goes off and comes on again.
        effects_.push_back({Ref<SegmentEffect>(effect), std::string(EnumName(effect->cardType)),
                            effect->GetGameObject().ActiveInHierarchy()});
    }
}

void TrackCheck::Observe(const std::vector<Ref<Orb>>& orbs, double seconds) {
    WatchEffects(orbs, seconds);
    WatchStillOrbs(orbs, seconds);
    WatchFloors(orbs);
}

void TrackCheck::WatchFloors(const std::vector<Ref<Orb>>& orbs) {
    for (const Ref<Orb>& orb : orbs) {
        if (!orb) {
            continue;
        }
        // An orb between segments is judged against the last one it was on.
        const Ref<Segment>& segment = orb->currentSegment ? orb->currentSegment : orb->lastSegment;
        const Transform* floor = segment ? segment->GetTransform().Find(FLOOR) : nullptr;
        if (floor == nullptr) {
            continue;
        }
        // In the floor box's own units: a unit cube around its centre.
        const glm::vec3 at = floor->InverseTransformPoint(orb->GetTransform().Position());
        // The cube reaches from -0.5 to 0.5 on each axis, so its top face is at y = 0.5 and its
        // underside at y = -0.5.
        const bool within = std::abs(at.x) < 0.5f && std::abs(at.z) < 0.5f;
        // A new orb starts as false, so its first frame can never count as a fall.
        bool& wasOn = onFloor_[orb.Get()];
        // Going from y = 0.6 to y = -0.7 inside the outline counts once; the flag is then false
        // until the orb is above the floor again.
        if (within && wasOn && at.y < -0.5f) {
            ++throughFloor_;
        }
        wasOn = within && at.y > 0.5f;
    }
}

void TrackCheck::WatchEffects(const std::vector<Ref<Orb>>& orbs, double seconds) {
    for (Effect& e : effects_) {
        const bool active = e.effect && e.effect->GetGameObject().ActiveInHierarchy();
        // Only the change from off to on counts, not each frame the effect stays on.
        if (active && !e.wasActive) {
            ++effectFigures_[e.kind].played;
            PendingEffect pending{e.kind, seconds, {}};
            const Segment* segment = e.effect->GetComponentInParent<Segment>(true);
            for (const Ref<Orb>& orb : orbs) {
                // Velocities are taken now, for the orbs in this segment only, as the later
                // comparison needs the value from before the effect worked.
                if (orb && orb->rigidBody && orb->currentSegment.Get() == segment) {
                    pending.orbs.emplace_back(orb, orb->rigidBody->Velocity());
                }
            }
            pending_.push_back(std::move(pending));
        }
        e.wasActive = active;
    }
    // An effect that came on at 12.0 s is judged at the first frame from 12.5 s on, then dropped,
    // so it is judged once.
    std::erase_if(pending_, [&](const PendingEffect& p) {
        if (seconds - p.at < EFFECT_WAIT_SECONDS) {
            return false;
        }
        // One orb is enough. The difference is between vectors, so a turn from (5, 0, 0) to (0, 5,
        // 0) counts, at about 7.1, though the speed is the same.
        const bool changed = std::any_of(p.orbs.begin(), p.orbs.end(), [](const auto& entry) {
            const auto& [orb, before] = entry;
            return orb && orb->rigidBody &&
                   glm::length(orb->rigidBody->Velocity() - before) > CHANGED_SPEED;
        });
        if (changed) {
            ++effectFigures_[p.kind].changedSpeed;
        }
        return true;
    });
}

void TrackCheck::WatchStillOrbs(const std::vector<Ref<Orb>>& orbs, double seconds) {
    for (const Ref<Orb>& orb : orbs) {
        // Waiting after the goal is not being stuck.
        if (!orb || orb->reachGoal) {
            continue;
        }
        const glm::vec3 at = orb->GetGameObject().GetTransform().Position();
        auto [entry, added] = still_.try_emplace(orb.Get(), Still{at, seconds});
        Still& still = entry->second;
        // Measured from where the stay began, not from the last frame, so a slow but steady orb
        // still gets a new start once it is over 1 unit away.
        if (glm::length(at - still.position) > STUCK_DISTANCE) {
            still = Still{at, seconds};
        }
        // Updated while the stay lasts, so an orb still stuck when the race ends is included.
        if (seconds - still.since > longestStill_) {
            longestStill_ = seconds - still.since;
            longestStillAt_ = still.position;
            const Ref<Segment>& segment =
                orb->currentSegment ? orb->currentSegment : orb->lastSegment;
            longestStillSegment_ = segment ? segment->GetGameObject().Name() : std::string();
        }
    }
}

TrackFigures TrackCheck::Figures() const {
    TrackFigures figures;
    for (const Watched& w : teleporters_) {
        if (!w.watcher) {
            continue;
        }
        // The catch-all is in both sums: 5 ordinary teleports and 2 there give 7 and 2.
        figures.teleports += w.watcher->teleports;
        if (w.catchAll) {
            figures.pastEveryTeleporter += w.watcher->teleports;
        }
    }
    figures.fellThrough = throughFloor_;
    figures.longestStuckSeconds = longestStill_;
    figures.stuckAt = longestStillAt_;
    figures.stuckSegment = longestStillSegment_;
    figures.effects = effectFigures_;
    return figures;
}

}  // namespace orbrace
