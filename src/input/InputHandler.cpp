/*
 * Turns a racer's PlayerType into a new handler that the caller owns. The three computer strengths
 * share one class, and a type with no case gives null.
 */
#include "input/InputHandler.h"

#include <cstdint>

#include "input/CPUInputHandler.h"
#include "input/ClickInputHandler.h"
#include "input/JoystickInputHandler.h"
#include "input/KeyboardInputHandler.h"
#include "race_types/PlayerType.h"

namespace orbrace {

std::unique_ptr<InputHandler> InputHandler::Factory(PlayerType playerType) {
    switch (playerType) {
        case PlayerType::Click:
            return std::make_unique<ClickInputHandler>();
        case PlayerType::Keyboard:
            return std::make_unique<KeyboardInputHandler>();
        // The number is computed from the enum value, so these four must stay consecutive: with
        // Joystick1 at 3, Joystick4 has to be 6 to give 6 - 2 = 4.
        case PlayerType::Joystick1:
        case PlayerType::Joystick2:
        case PlayerType::Joystick3:
        case PlayerType::Joystick4:
            // Joystick1 is 3, so the joystick number is the stored value minus 2.
            return std::make_unique<JoystickInputHandler>(static_cast<int32_t>(playerType) - 2);
        case PlayerType::CPUEasy:
        case PlayerType::CPUNormal:
        case PlayerType::CPUHard:
            return std::make_unique<CPUInputHandler>();
        default:
            return nullptr;
    }
}

}  // namespace orbrace
