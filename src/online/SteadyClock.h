#pragma once

#include <chrono>
#include <cstdint>

namespace orbrace {

// Milliseconds on the steady clock, the time base of the lobby's limits.
class SteadyClock {
public:
    static uint64_t NowMs() {
        return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now().time_since_epoch())
                                         .count());
    }
};

}  // namespace orbrace
