#pragma once

#include <coroutine>
#include <cstdint>
#include <span>

#include "platform/routine/Routine.h"

namespace orbrace::bench {

// The least a coroutine can be: suspended at every await, resumed by whoever holds it.
struct PlainCoroutine {
    struct promise_type {
        PlainCoroutine get_return_object() {
            return {std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> handle;
};

// The engine's routine and the plain coroutine that does the same work, counting each
// resume. Both live in a translation unit of their own, built with every function on a
// cache line, so that neither ratio depends on where the linker puts the rest.
Routine EveryFrame(int64_t* resumes);
PlainCoroutine PlainEveryFrame(int64_t* resumes);
// What a scheduler with no bookkeeping does each frame: resume every handle in turn, from
// a call the benchmark cannot inline, as the engine's pass is.
void ResumeEach(std::span<const std::coroutine_handle<>> handles);

}  // namespace orbrace::bench
