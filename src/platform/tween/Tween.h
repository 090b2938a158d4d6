#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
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

    // --- set-up (before the first update); the rest at the end of the class ---
    // What a running tween reads every frame comes first, with the clock below, so that it
    // touches as few cache lines as it can.
    Ease ease = DEFAULT_EASE;
    float delay = 0.0f;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool blendable = false;
    bool hasLink = false;

private:
    // Where a plain float is shown directly (see ShowDirectly); here, to fill the gaps of
    // the fields around them, which keeps a tween's block as small as before.
    float directFrom_ = 0.0f;
    float directTo_ = 0.0f;

public:
    std::shared_ptr<const AnimationCurve> curve;

    float Duration() const { return duration_; }
    // Delay plus every round; one round for an endless tween.
    float FullDuration() const;
    bool IsActive() const { return !run_.finished; }
    bool HasStarted() const { return run_.started; }
    bool ReachedEnd() const { return run_.reachedEnd; }
    bool IsNested() const { return run_.nested; }
    // Started, not at its end, neither finished nor nested: the manager's pass need not
    // look at it further.
    bool IsRunningInRounds() const {
        constexpr RunFlags RUNNING{true, false, false, false};
        uint32_t flags = 0;
        uint32_t running = 0;
        std::memcpy(&flags, &run_, sizeof(flags));
        std::memcpy(&running, &RUNNING, sizeof(running));
        return flags == running;
    }
    void MarkNested() { run_.nested = true; }

    // Moves by `seconds` on the tween's own clock.
    void Advance(float seconds) { GoTo(elapsed_ + seconds); }
    // Puts the tween at `seconds` since its start (delay included), forwards or backwards.
    // Inline for the common case of a running tween that stays in its round: the same
    // figures as GoToAnyRound, without finding the round again.
    void GoTo(float seconds) {
        if (run_.started && duration_ > 0.0f) {
            const float local = std::max(0.0f, seconds - delay);
            const float rounds = local / duration_;
            const float round = static_cast<float>(round_);
            if (rounds >= round && rounds < round + 1.0f &&
                (loops < 0 || local < duration_ * static_cast<float>(std::max(loops, 1)))) {
                elapsed_ = seconds;
                run_.reachedEnd = false;
                EvaluateRound(round_, local - round * duration_);
                return;
            }
        }
        GoToAnyRound(seconds);
    }
    // Ends the tween after it reached its end: marks it done and runs the completion action.
    void Complete();
    // See TweenHandle::Kill.
    void Kill(bool complete);

    // Kills the tweens nested in this one (at any depth) whose target key is `target`;
    // returns how many. A nested tween whose completion already ran this round is only
    // stopped, so that completing never runs an action twice. A sequence left with only
    // killed tweens (and no callbacks) is killed as well.
    virtual int KillNestedByTarget(const void* /*target*/, bool /*complete*/) { return 0; }

    // False once the linked object is gone (the tween must then stop silently), or that of a
    // tween nested in this one.
    bool LinkAlive() const {
        return (!hasLink || static_cast<bool>(link)) && (!holdsNested_ || NestedLinksAlive());
    }
    // True when the tween animates something of `scene` (its linked object is there, or it
    // has no link and was created while that scene was active).
    virtual bool BelongsTo(const Scene& scene) const;

protected:
    // For tweens that run others (sequences): LinkAlive asks NestedLinksAlive too.
    void MarkHoldsNested() { holdsNested_ = true; }
    virtual bool NestedLinksAlive() const { return true; }
    // Reads what the tween starts from, when its first round begins.
    virtual void Startup() = 0;
    // Shows `position` seconds into a round, in [0, duration]; `forward` is false on the
    // way back of a yoyo round.
    virtual void Evaluate(float position, bool forward) = 0;
    // A restart round begins.
    virtual void OnLoopRestart() {}
    virtual void OnFinished() {}
    // The eased progress of a round at linear progress `ratio`.
    float Eased(float ratio) const {
        return curve && !curve->Empty() ? CurveEased(ratio) : EaseValue(ease, ratio);
    }

    float duration_;
    // Set by a tween of a plain float that neither blends nor follows a curve, once it has
    // started: its rounds are shown here, without the virtual Evaluate.
    void ShowDirectly(float* value, float from, float to) {
        directValue_ = value;
        directFrom_ = from;
        directTo_ = to;
    }

private:
    void GoToAnyRound(float seconds);
    void EvaluateRound(int round, float position) {
        const bool forward = loopType != LoopType::Yoyo || round % 2 == 0;
        const float shown = forward ? position : duration_ - position;
        if (directValue_ != nullptr) {
            // The same figures as ValueTween<float>::Evaluate, without the call.
            const float ratio = duration_ > 0.0f ? shown / duration_ : 1.0f;
            *directValue_ = directFrom_ + (directTo_ - directFrom_) * EaseValue(ease, ratio);
            return;
        }
        Evaluate(shown, forward);
    }
    float CurveEased(float ratio) const;
    void JumpToEnd();

    float elapsed_ = 0.0f;
    int round_ = 0;
    // Four bytes that read as one number for a tween running inside its rounds: started,
    // not at its end, neither finished nor in a sequence.
    struct RunFlags {
        bool started = false;
        bool reachedEnd = false;
        bool finished = false;
        bool nested = false;
    };
    static_assert(sizeof(RunFlags) == sizeof(uint32_t));
    RunFlags run_;
    bool holdsNested_ = false;

public:
    // --- set-up read only when the tween starts, ends or is looked for (the first two sit
    // here to fill the gap before the pointer below) ---
    bool relative = false;
    int sceneId = -1;

private:
    float* directValue_ = nullptr;

public:
    const void* target = nullptr;
    Ref<Object> link;
    std::function<void()> onComplete;
};

}  // namespace orbrace
