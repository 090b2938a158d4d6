#pragma once

namespace orbrace {

class Engine;

// Takes over the frame loop from the engine's plain one-step-per-frame: whoever plays frames
// other than as they come (a recorded race, at its own frame lengths and speed) runs each
// shown frame here.
class FrameDriver {
public:
    virtual ~FrameDriver() = default;
    // One shown frame, `measuredSeconds` of real time after the last; false when it is done
    // and the plain frame loop takes over again.
    virtual bool Frame(Engine& engine, double measuredSeconds) = 0;
};

}  // namespace orbrace
