#pragma once

#include <cassert>
#include <coroutine>
#include <exception>
#include <utility>

#include "platform/core/Time.h"
#include "platform/routine/RoutineState.h"
#include "platform/routine/Wait.h"

namespace orbrace {

// Pauses the awaiting routine or task on one Wait. The wait stays where it is, in the
// paused frame, until the frame resumes; the scheduler that resumed the chain sets its
// deadline once the chain has paused. `W` is Wait for a wait the awaiter holds, Wait& for
// an awaited rvalue used in place.
template <class W>
struct BasicWaitAwaiter {
    W wait;

    bool await_ready() { return wait.IsOverAtOnce(); }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> frame) {
        RoutineState* state = frame.promise().state;
        assert(state != nullptr && "a routine or task awaited before it was started");
        state->current = frame;
        state->wait = &wait;
        state->status.waitKind = wait.GetKind();
        state->waitFrame = Time::frameCount();
    }
    void await_resume() const {}
};
using WaitAwaiter = BasicWaitAwaiter<Wait>;

// Pauses on a frame wait, which the scheduler decides on from its kind alone.
struct FrameWaitAwaiter {
    FrameWait wait;

    bool await_ready() const { return false; }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> frame) const {
        RoutineState* state = frame.promise().state;
        assert(state != nullptr && "a routine or task awaited before it was started");
        // `wait` is left as it is: nothing reads it for a frame wait.
        state->current = frame;
        state->status.waitKind = Wait::KindOf(wait.GetKind());
        state->waitFrame = Time::frameCount();
    }
    void await_resume() const {}
};
using WaitInPlaceAwaiter = BasicWaitAwaiter<Wait&>;

template <class A>
concept MemberAwaitable = requires(A&& a) {
    std::forward<A>(a).operator co_await();
};

// Logs the error that ended a routine or a task nothing awaits (defined in
// RoutineScheduler.cpp).
void ReportRoutineError(const std::exception_ptr& error);

// What frame routines and tasks share: the scheduler record of the chain they run in. Kept
// small: it is in every frame.
struct RoutinePromiseBase {
    RoutineState* state = nullptr;

    // A finished task hands control back to the frame that awaits it; a root stops, and
    // tells its scheduler so in the flag the scheduler reads after every resume anyway.
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> frame) noexcept {
            if constexpr (requires { frame.promise().continuation; }) {
                if (auto next = frame.promise().continuation) {
                    return next;
                }
            }
            if (RoutineState* state = frame.promise().state) {
                state->status.stopRequested = true;
            }
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    // Nothing awaits a frame routine: its error ends it, logged at once.
    void unhandled_exception() const { ReportRoutineError(std::current_exception()); }

    // An rvalue (a temporary, or a local or parameter given with std::move) lives until the
    // end of the full expression that awaits it, or longer: it is used where it is. An
    // lvalue is copied, so that it can be awaited again.
    WaitInPlaceAwaiter await_transform(Wait&& wait) { return WaitInPlaceAwaiter{wait}; }
    WaitAwaiter await_transform(const Wait& wait) { return WaitAwaiter{wait}; }
    FrameWaitAwaiter await_transform(FrameWait wait) { return FrameWaitAwaiter{wait}; }
    WaitAwaiter await_transform(const RoutineHandle& routine) {
        return WaitAwaiter{Wait::ForRoutine(routine)};
    }
    WaitAwaiter await_transform(const TweenHandle& tween) {
        return WaitAwaiter{Wait::ForTween(tween)};
    }
    // A temporary condition lives until the end of the full expression that awaits it,
    // which spans the whole wait.
    WaitAwaiter await_transform(CustomWaitCondition& condition) {
        return WaitAwaiter{Wait::For(condition)};
    }
    WaitAwaiter await_transform(CustomWaitCondition&& condition) {
        return WaitAwaiter{Wait::For(condition)};
    }
    // Tasks bring their own awaiter.
    template <MemberAwaitable A>
    A&& await_transform(A&& awaitable) {
        return std::forward<A>(awaitable);
    }
};

}  // namespace orbrace
