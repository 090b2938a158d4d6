#pragma once

#include <string>

namespace orbrace {

// Turns a held input axis into single steps with a repeat, like a keyboard's key repeat:
// one step on the frame the axis is pushed, then one every `interval` seconds of game time
// while it stays held (so a paused race does not repeat).
class AxisPressCheck {
public:
    // `pInterval` in seconds.
    AxisPressCheck(std::string pAxis, float pInterval);

    const std::string& axis() const { return axis_; }
    float interval() const { return interval_; }
    // True on the frames on which a step fires.
    bool triggerFrame() const { return triggerFrame_; }

    // Once per frame.
    void Update();
    // The smoothed axis value on a frame on which a step fires, 0 on every other frame.
    float GetAxisOnPress() const;

private:
    // The raw (unsmoothed) axis is off its rest position.
    bool Pressed() const;

    std::string axis_;
    float interval_;
    bool triggerFrame_ = false;
    // Seconds accumulated towards the next repeat; the remainder carries over.
    float timeSpend = 0.0f;
    bool currentPressing = false;
};

}  // namespace orbrace
