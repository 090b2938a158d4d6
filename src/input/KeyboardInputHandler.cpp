/*
 * Takes highlight steps from one AxisPressCheck on the "Vertical" axis and reads the confirm
 * button directly.
 */
#include "input/KeyboardInputHandler.h"

#include "platform/input/Input.h"

namespace orbrace {

KeyboardInputHandler::KeyboardInputHandler()
    : verticalAxisPressCheck(std::make_unique<AxisPressCheck>("Vertical", AXIS_REPEAT_INTERVAL)) {}

float KeyboardInputHandler::VerticalInputAxisDown() const {
    return verticalAxisPressCheck ? verticalAxisPressCheck->GetAxisOnPress() : 0.0f;
}

bool KeyboardInputHandler::ConfirmTriggered() const {
    return Input::GetButtonDown("Fire1");
}

// Without this call no step would ever fire, since the check changes its state only in its own
// Update.
void KeyboardInputHandler::Update() {
    if (verticalAxisPressCheck) {
        verticalAxisPressCheck->Update();
    }
}

}  // namespace orbrace
