#pragma once

#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/tween/TweenHandle.h"

namespace orbrace {

class SceneManager;
class Tween;

// Advances the running tweens once per frame, after the routines (game-time tweens by the
// frame's game time, unscaled ones by its real time), in the order they were created, and
// runs their completion actions. A tween whose linked object is gone is dropped silently;
// the tweens of a scene end with it.
class TweenManager final : public EngineSystem {
public:
    explicit TweenManager(SceneManager& scenes);
    ~TweenManager() override;

    // The engine's tween manager.
    static TweenManager& I();

    TweenHandle Add(std::shared_ptr<Tween> tween);
    // Kills every tween with this target key, those nested in sequences too; returns how
    // many.
    int KillByTarget(const void* target, bool complete = false);
    size_t ActiveCount() const;

    void AfterUpdate() override;
    void SceneUnloading(Scene& scene) override;

private:
    // Remembers that `tween` has left the manager's care, for Compact.
    void NoteIfEnded(const Tween& tween);
    // Drops the tweens that ended, keeping the others in creation order.
    void Compact();

    SceneManager& scenes_;
    std::vector<std::shared_ptr<Tween>> tweens_;
    int passDepth_ = 0;
    // Some tween in tweens_ may have ended (a pass saw it); Compact clears it.
    bool ended_ = false;
};

}  // namespace orbrace
