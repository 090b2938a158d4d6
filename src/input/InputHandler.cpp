#include "input/InputHandler.h"

#include <cstdint>

#include "input/CPUInputHandler.h"
#include "input/ClickInputHandler.h"
#include "input/JoystickInputHandler.h"
#include "input/KeyboardInputHandler.h"

namespace orbrace {

std::unique_ptr<InputHandler> InputHandler::Factory(PlayerType playerType) {
    // By the stored numbers of PlayerType: 1 Click, 2 Keyboard, 3 to 6 the joysticks 1 to 4,
    // 7 to 9 the computer levels.
    const auto value = static_cast<int32_t>(playerType);
    if (value == 1) {
        return std::make_unique<ClickInputHandler>();
    }
    if (value == 2) {
        return std::make_unique<KeyboardInputHandler>();
    }
    if (value >= 3 && value <= 6) {
        return std::make_unique<JoystickInputHandler>(value - 2);
    }
    if (value >= 7 && value <= 9) {
        return std::make_unique<CPUInputHandler>();
    }
    return nullptr;
}

}  // namespace orbrace
