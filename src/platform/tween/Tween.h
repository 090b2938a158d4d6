#pragma once

#include <functional>
#include <memory>

#include "platform/core/Ref.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"

namespace orbrace {

class Scene;

// One animation on a timeline of its own: an optional delay, then rounds of `duration`
// seconds (loops), each eased. Subclasses say what a position on a round does to the
// animated value. The TweenManager advances top-level tweens; a sequence advances its own.
class Tween {
public:
    explicit Tween(float durationSeconds);
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // --- set-up (before the first update) ---
    Ease ease = DEFAULT_EASE;
    std::shared_ptr<const AnimationCurve> curve;
    float delay = 0.0f;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool relative = false;
    bool blendable = false;
    const void* target = nullptr;
    bool hasLink = false;
    Ref<Object> link;
    int sceneId = -1;
    std::function<void()> onComplete;

    float Duration() const { return duration_; }
    // Delay plus every round; one round for an endless tween.
    float FullDuration() const;
    bool IsActive() const { return !finished_; }
    bool HasStarted() const { return started_; }
    bool ReachedEnd() const { return reachedEnd_; }
    bool IsNested() const { return nested_; }
    void MarkNested() { nested_ = true; }

    // Moves by `seconds` on the tween's own clock.
    void Advance(float seconds) { GoTo(elapsed_ + seconds); }
    // Puts the tween at `seconds` since its start (delay included), forwards or backwards.
    void GoTo(float seconds);
    // Ends the tween after it reached its end: marks it done and runs the completion action.
    void Complete();
    // See TweenHandle::Kill.
    void Kill(bool complete);

    // Kills the tweens nested in this one (at any depth) whose target key is `target`;
    // returns how many. A nested tween whose completion already ran this round is only
    // stopped, so that completing never runs an action twice. A sequence left with only
    // killed tweens (and no callbacks) is killed as well.
    virtual int KillNestedByTarget(const void* /*target*/, bool /*complete*/) { return 0; }

    // False once the linked object is gone (the tween must then stop silently).
    virtual bool LinkAlive() const;
    // True when the tween animates something of `scene` (its linked object is there, or it
    // has no link and was created while that scene was active).
    virtual bool BelongsTo(const Scene& scene) const;

protected:
    // Reads what the tween starts from, when its first round begins.
    virtual void Startup() = 0;
    // Shows `position` seconds into a round, in [0, duration]; `forward` is false on the
    // way back of a yoyo round.
    virtual void Evaluate(float position, bool forward) = 0;
    // A restart round begins.
    virtual void OnLoopRestart() {}
    virtual void OnFinished() {}
    // The eased progress of a round at linear progress `ratio`.
    float Eased(float ratio) const;

    float duration_;

private:
    void EvaluateRound(int round, float position);
    void JumpToEnd();

    float elapsed_ = 0.0f;
    int round_ = 0;
    bool started_ = false;
    bool reachedEnd_ = false;
    bool finished_ = false;
    bool nested_ = false;
};

}  // namespace orbrace
