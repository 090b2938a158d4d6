#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/routine/CustomWaitCondition.h"
#include "platform/routine/FrameWait.h"
#include "platform/routine/RoutineHandle.h"
#include "platform/tween/TweenHandle.h"

namespace orbrace {

// One pause of a frame routine or task, as a value that can be kept in arrays and awaited
// later (`co_await Wait::Seconds(2.0f)`). A default Wait lasts one frame. An awaited rvalue
// (a temporary, or `co_await std::move(wait)` on a local or parameter of the routine) is
// waited on where it is and left unchanged, so it must not be changed or destroyed by
// other code until the wait ends; an awaited lvalue is copied.
class Wait {
public:
    // The kinds from Until on are decided by asking code or objects outside the wait.
    enum class Kind : uint8_t {
        NextFrame,
        EndOfFrame,
        GameSeconds,
        RealSeconds,
        Until,
        While,
        Condition,
        Tween,
        Routine,
    };

    Wait() : time_(0.0) {}
    // Implicit: a frame wait goes wherever a Wait does.
    Wait(FrameWait wait) : time_(0.0), kind_(KindOf(wait.GetKind())) {}
    Wait(const Wait& other) : kind_(other.kind_) {
        if (IsPolled()) {
            CopyPayload(other);
        } else {
            time_ = other.time_;
        }
    }
    Wait(Wait&& other) noexcept : kind_(other.kind_) {
        if (IsPolled()) {
            MovePayload(other);
        } else {
            time_ = other.time_;
        }
    }
    Wait& operator=(const Wait& other);
    Wait& operator=(Wait&& other) noexcept;
    ~Wait() {
        if (IsPolled()) {
            DestroyPayload();
        }
    }

    // Resumes in the next frame's routine step.
    static constexpr FrameWait NextFrame() { return FrameWait(FrameWait::Kind::NextFrame); }
    // Resumes after this frame has been drawn.
    static constexpr FrameWait EndOfFrame() { return FrameWait(FrameWait::Kind::EndOfFrame); }
    // Seconds of game time: stands still while the time scale is 0.
    static Wait Seconds(float seconds);
    // Seconds of real time, whatever the time scale.
    static Wait RealSeconds(float seconds);
    // Checked when awaited and then once per frame.
    static Wait Until(std::function<bool()> predicate);
    static Wait While(std::function<bool()> predicate);
    // A custom condition, polled once per frame; the shared form keeps it alive meanwhile,
    // the reference form needs it to outlive the wait.
    static Wait For(std::shared_ptr<CustomWaitCondition> condition);
    static Wait For(CustomWaitCondition& condition);
    // Until the tween has completed or been killed.
    static Wait ForTween(TweenHandle tween);
    // Until the routine or task has ended or been stopped.
    static Wait ForRoutine(RoutineHandle routine);

    Kind GetKind() const { return kind_; }
    static constexpr Kind KindOf(FrameWait::Kind kind) {
        return kind == FrameWait::Kind::EndOfFrame ? Kind::EndOfFrame : Kind::NextFrame;
    }

    // --- for the scheduler ---
    // True when the wait is over before it begins (a predicate already holds, the tween or
    // routine has already ended); a condition counts this as its poll of the frame.
    bool IsOverAtOnce() { return IsPolled() && IsDone(); }
    // The deadline of a time wait begun now, on the clock of its kind (seconds); the Wait
    // itself is left as it is, so that it can be awaited again.
    double DeadlineFrom(double gameClock, double realClock) const {
        if (kind_ == Kind::GameSeconds) {
            return gameClock + time_;
        }
        if (kind_ == Kind::RealSeconds) {
            return realClock + time_;
        }
        return 0.0;
    }
    // Asked once per frame after the wait began at DeadlineFrom's `deadline`.
    bool IsOver(double gameClock, double realClock, double deadline) {
        switch (kind_) {
            case Kind::NextFrame:
            case Kind::EndOfFrame:
                return true;
            case Kind::GameSeconds:
                return ReachedDeadline(gameClock, deadline);
            case Kind::RealSeconds:
                return ReachedDeadline(realClock, deadline);
            default:
                return IsDone();
        }
    }
    // A time wait with this `deadline` is over at `clock` (on the clock of its kind).
    static bool ReachedDeadline(double clock, double deadline) {
        return clock + DEADLINE_TOLERANCE >= deadline;
    }
    // True when asking whether it is over may run code outside the scheduler (a predicate,
    // a custom condition).
    bool IsPolled() const { return IsPolled(kind_); }
    static bool IsPolled(Kind kind) { return kind >= Kind::Until; }
    static bool IsTimed(Kind kind) {
        return kind == Kind::GameSeconds || kind == Kind::RealSeconds;
    }

private:
    // Frame times summed over many frames land a hair short of a round deadline.
    static constexpr double DEADLINE_TOLERANCE = 1e-6;

    // Starts with the empty payload of its kind.
    explicit Wait(Kind kind);
    // A plain kind with its seconds.
    Wait(Kind kind, double seconds) : time_(seconds), kind_(kind) {}
    bool IsDone();
    // For the polled kinds, whose payloads are not plain values; each expects no payload
    // alive in this Wait.
    void CopyPayload(const Wait& other);
    void MovePayload(Wait& other) noexcept;
    void DestroyPayload() noexcept;
    // Calls `act` with the member that holds the payload of a polled kind.
    template <class Act>
    static void ForPayloadOf(Kind kind, Act act);

    // Only the payload of the kind is alive: a Wait is moved at every await, so it stays
    // small and, for the plain kinds, a copy of a few bytes.
    union {
        // Seconds to wait (the time kinds).
        double time_;
        std::function<bool()> predicate_;
        // The reference form holds no share of the condition (an empty owner).
        std::shared_ptr<CustomWaitCondition> condition_;
        TweenHandle tween_;
        RoutineHandle routine_;
    };
    Kind kind_ = Kind::NextFrame;
};

}  // namespace orbrace
