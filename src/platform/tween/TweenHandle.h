#pragma once

#include <functional>
#include <memory>

#include "platform/core/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"

namespace orbrace {

class AnimationCurve;
class Tween;

// A weak handle to a running tween, to set it up right after creating it, stop it or ask
// whether it still runs. Setters return a copy of the handle so that set-ups chain, and so
// that `const TweenHandle& h = Tweens::...().SetEase(...)` keeps a live handle:
//   Tweens::LocalMoveY(t, 0.0f, 0.8f).SetEase(Ease::OutCubic).OnComplete(done);
// Every call on a tween that has ended does nothing.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<Tween> tween) : tween_(std::move(tween)) {}

    // Running, waiting for its delay, or part of a running sequence.
    bool IsActive() const;
    // Stops the tween. Without `complete` the value stays where it is and no completion
    // action runs; with it the value jumps to its end and the completion action runs.
    void Kill(bool complete = false) const;

    // The easing of each round (default OutQuad). A curve is read over its own key times.
    TweenHandle SetEase(Ease ease) const;
    TweenHandle SetEase(const AnimationCurve& curve) const;
    // Seconds (of the tween's own clock) before the first round starts.
    TweenHandle SetDelay(float seconds) const;
    // `count` rounds in all; -1 loops forever.
    TweenHandle SetLoops(int count, LoopType type = LoopType::Restart) const;
    // Advance on real time instead of game time, so the tween plays at time scale 0.
    TweenHandle SetUnscaled(bool unscaled = true) const;
    // The end value is an offset from the value the tween starts from.
    TweenHandle SetRelative(bool relative = true) const;
    // Adds the change of each frame to the value instead of setting it, so that several
    // tweens can move one value at once.
    TweenHandle SetBlendable(bool blendable = true) const;
    // The key that Tweens::KillByTarget finds this tween by (the animated object).
    TweenHandle SetTarget(const void* target) const;
    // Kills the tween silently once `object` has been destroyed (or its scene unloaded), so
    // setters that reach into the object never run on a dead one. A linked tween lives as
    // long as its object, across scene loads too; an unlinked one ends with the scene that
    // was active when it was created.
    TweenHandle SetLink(const Object& object) const;
    TweenHandle OnComplete(std::function<void()> action) const;

    // Seconds of one round, without delay or loops.
    float Duration() const;

    std::shared_ptr<Tween> Lock() const { return tween_.lock(); }

private:
    std::weak_ptr<Tween> tween_;
};

}  // namespace orbrace
