#pragma once

#include <coroutine>
#include <utility>

#include "platform/routine/RoutinePromise.h"

namespace orbrace {

// A frame routine: a coroutine that runs on a component across frames, pausing on waits.
//   Routine Blink() { while (true) { Toggle(); co_await Wait::Seconds(0.5f); } }
//   RoutineHandle h = StartRoutine(*this, Blink());
// It runs nothing until started, and it ends when stopped, when its component is destroyed
// or when its object stops being active; it is never resumed after that.
class Routine {
public:
    struct promise_type : RoutinePromiseBase {
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        void return_void() const {}
    };

    Routine(Routine&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            frame_ = std::exchange(other.frame_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Hands the frame over to the scheduler.
    std::coroutine_handle<promise_type> Release() { return std::exchange(frame_, {}); }

private:
    explicit Routine(std::coroutine_handle<promise_type> frame) : frame_(frame) {}
    void Reset() {
        if (frame_) {
            frame_.destroy();
            frame_ = {};
        }
    }

    std::coroutine_handle<promise_type> frame_;
};

}  // namespace orbrace
