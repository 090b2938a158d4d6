#pragma once

namespace orbrace {

// A wait that a routine's own code decides: the scheduler asks once per frame, while a
// routine waits on it, whether the routine must keep waiting.
class CustomWaitCondition {
public:
    virtual ~CustomWaitCondition() = default;
    virtual bool KeepWaiting() = 0;
};

}  // namespace orbrace
