#pragma once

namespace orbrace {

// Wall-clock time since the process started (not since main, and not processor time,
// which runs ahead of the clock while start-up threads work side by side).
class ProcessClock {
public:
    static double MillisecondsSinceStart();
};

}  // namespace orbrace
