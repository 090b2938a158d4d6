#pragma once

#include <cstdint>

namespace orbrace {

// A pause to the next frame's routine step or to the end of this frame: a wait with nothing
// to keep but its kind. It converts to a Wait; awaited as it is, it leaves nothing in the
// paused frame for the scheduler to read, which keeps routines that pause every frame small.
class FrameWait {
public:
    enum class Kind : uint8_t { NextFrame, EndOfFrame };

    explicit constexpr FrameWait(Kind kind) : kind_(kind) {}

    constexpr Kind GetKind() const { return kind_; }

private:
    Kind kind_;
};

}  // namespace orbrace
