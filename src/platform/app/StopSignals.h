#pragma once

#include <csignal>

namespace orbrace {

// SIGTERM and SIGINT (Ctrl+C) ask a headless run to end as a closed window does: the frame
// under way finishes, then the engine shuts down in order. (For a window, SDL turns them into
// its quit event.) A second signal ends the process at once, in case the shutdown hangs.
class StopSignals {
public:
    // Takes over both signals until destroyed, then gives back the earlier handling.
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The name of the signal received ("SIGTERM", "SIGINT"), or nullptr before one came.
    const char* Received() const;

private:
    struct sigaction earlierTerm_ {};
    struct sigaction earlierInterrupt_ {};
};

}  // namespace orbrace
