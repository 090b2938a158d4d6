#pragma once

#include <cassert>
#include <coroutine>
#include <exception>
#include <utility>

#include "platform/routine/RoutineState.h"
#include "platform/routine/Wait.h"

namespace orbrace {

// Pauses the awaiting routine or task on one Wait. The wait stays where it is, in this
// awaiter inside the paused frame, until the frame resumes; the scheduler that resumed the
// chain reads it there once the chain has paused.
struct WaitAwaiter {
    Wait wait;

    bool await_ready() { return wait.IsOverAtOnce(); }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> frame) {
        RoutineState* state = frame.promise().state;
        assert(state != nullptr && "a routine or task awaited before it was started");
        state->current = frame;
        state->wait = &wait;
    }
    void await_resume() const {}
};

template <class A>
concept MemberAwaitable = requires(A&& a) {
    std::forward<A>(a).operator co_await();
};

// What frame routines and tasks share: the scheduler record of the chain they run in, the
// frame that awaits them (tasks), and the error that ended them.
struct RoutinePromiseBase {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    // A finished task hands control back to the frame that awaits it; a root just stops.
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> frame) noexcept {
            if (auto next = frame.promise().continuation) {
                return next;
            }
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() { error = std::current_exception(); }

    WaitAwaiter await_transform(Wait wait) { return WaitAwaiter{std::move(wait)}; }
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
