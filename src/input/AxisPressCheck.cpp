#include "input/AxisPressCheck.h"

#include <utility>

#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace orbrace {

AxisPressCheck::AxisPressCheck(std::string pAxis, float pInterval)
    : _axis(std::move(pAxis)), _interval(pInterval) {}

bool AxisPressCheck::Pressed() const {
    return Input::GetAxisRaw(_axis) != 0.0f;
}

void AxisPressCheck::Update() {
    const bool wasHeld = currentPressing;
    const bool held = Pressed();
    if (!wasHeld && held) {
        // The first step fires on the very frame the axis is pushed.
        currentPressing = true;
        timeSpend = 0.0f;
        _triggerFrame = true;
    } else if (wasHeld && held) {
        timeSpend += Time::deltaTime();
        if (timeSpend >= _interval) {
            timeSpend -= _interval;
            _triggerFrame = true;
        } else {
            _triggerFrame = false;
        }
    } else if (wasHeld && !held) {
        currentPressing = false;
        _triggerFrame = false;
    }
}

float AxisPressCheck::GetAxisOnPress() const {
    return _triggerFrame ? Input::GetAxis(_axis) : 0.0f;
}

}  // namespace orbrace
