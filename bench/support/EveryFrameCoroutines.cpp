/*
 * Endless loops that suspend before they count, and the loop that resumes them.
 */
#include "support/EveryFrameCoroutines.h"

#include "platform/routine/Wait.h"

namespace orbrace::bench {

Routine EveryFrame(int64_t* resumes) {
    while (true) {
        co_await Wait::NextFrame();
        ++*resumes;
    }
}

PlainCoroutine PlainEveryFrame(int64_t* resumes) {
    while (true) {
        // The coroutine also suspends at its start, so the first resume only reaches this await:
        // three resumes count two.
        co_await std::suspend_always{};
        ++*resumes;
    }
}

[[gnu::noinline]] void ResumeEach(std::span<const std::coroutine_handle<>> handles) {
    for (const std::coroutine_handle<> h : handles) {
        h.resume();
    }
}

}  // namespace orbrace::bench
