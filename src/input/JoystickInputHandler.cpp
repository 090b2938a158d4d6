/*
 * Serves one joystick by building its axis and button names from its number and leaving the step
 * timing to AxisPressCheck.
 */
#include "input/JoystickInputHandler.h"

#include <fmt/format.h>

#include "platform/input/Input.h"

namespace orbrace {

JoystickInputHandler::JoystickInputHandler(int32_t pNumber)
    : number(pNumber),
      verticalAxisPressCheck(std::make_unique<AxisPressCheck>(
          fmt::format("VerticalJoystick{0}", pNumber), AXIS_REPEAT_INTERVAL)),
      fire1Name(fmt::format("Fire1Joystick{0}", pNumber)) {}

// The value belongs to the current frame only after Update has run, because that is where the
// check decides whether a step fires.
float JoystickInputHandler::VerticalInputAxisDown() const {
    return verticalAxisPressCheck ? verticalAxisPressCheck->GetAxisOnPress() : 0.0f;
}

bool JoystickInputHandler::ConfirmTriggered() const {
    return Input::GetButtonDown(fire1Name);
}

void JoystickInputHandler::Update() {
    if (verticalAxisPressCheck) {
        verticalAxisPressCheck->Update();
    }
}

}  // namespace orbrace
