/*
 * Compares the axis with its state on the previous frame to decide whether this frame fires a
 * step. Update stores the verdict and GetAxisOnPress only reads it. Update must therefore run
 * first, and once a frame: a second call would count the frame's time twice.
 */
#include "input/AxisPressCheck.h"

#include <utility>

#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace orbrace {

AxisPressCheck::AxisPressCheck(std::string pAxis, float pInterval)
    : axis_(std::move(pAxis)), interval_(pInterval) {}

bool AxisPressCheck::Pressed() const {
    return Input::GetAxisRaw(axis_) != 0.0f;
}

void AxisPressCheck::Update() {
    const bool wasHeld = currentPressing;
    const bool held = Pressed();
    if (!wasHeld && held) {
        // The first step fires on the very frame the axis is pushed.
        currentPressing = true;
        timeSpend = 0.0f;
        triggerFrame_ = true;
    } else if (wasHeld && held) {
        timeSpend += Time::deltaTime();
        if (timeSpend >= interval_) {
            // With an interval of 0.2, reaching 0.21 fires and leaves 0.01, which keeps the
            // average rate. A frame of 0.5 seconds fires one step, and the 0.3 left over fires
            // another on the next frame.
            timeSpend -= interval_;
            triggerFrame_ = true;
        } else {
            triggerFrame_ = false;
        }
    } else if (wasHeld && !held) {
        currentPressing = false;
        triggerFrame_ = false;
    }
}

float AxisPressCheck::GetAxisOnPress() const {
    return triggerFrame_ ? Input::GetAxis(axis_) : 0.0f;
}

}  // namespace orbrace
