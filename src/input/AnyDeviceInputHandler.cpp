/*
 * Merges several input devices into one player by asking each in turn. The order of the device
 * list is also their priority for steps, and Update must reach all of them each frame before their
 * answers are read.
 */
#include "input/AnyDeviceInputHandler.h"

#include <algorithm>

#include "input/JoystickInputHandler.h"
#include "input/KeyboardInputHandler.h"

namespace orbrace {

namespace {
constexpr int GAMEPAD_COUNT = 4;
}  // namespace

AnyDeviceInputHandler::AnyDeviceInputHandler(
    std::vector<std::unique_ptr<InputHandler>> cursorDevices)
    : cursorDevices_(std::move(cursorDevices)) {}

std::unique_ptr<AnyDeviceInputHandler> AnyDeviceInputHandler::EveryDevice() {
    std::vector<std::unique_ptr<InputHandler>> devices;
    devices.push_back(std::make_unique<KeyboardInputHandler>());
    // Gamepads are numbered from 1, and come after the keyboard, so the keyboard's step wins.
    for (int gamepad = 1; gamepad <= GAMEPAD_COUNT; ++gamepad) {
        devices.push_back(std::make_unique<JoystickInputHandler>(gamepad));
    }
    return std::make_unique<AnyDeviceInputHandler>(std::move(devices));
}

std::unique_ptr<AnyDeviceInputHandler> AnyDeviceInputHandler::PointerAndKeyboard() {
    std::vector<std::unique_ptr<InputHandler>> devices;
    devices.push_back(std::make_unique<KeyboardInputHandler>());
    return std::make_unique<AnyDeviceInputHandler>(std::move(devices));
}

float AnyDeviceInputHandler::VerticalInputAxisDown() const {
    // Steps are not added up: a keyboard step of 1 with a gamepad step of -1 gives 1. Zero means
    // that no device stepped.
    for (const auto& device : cursorDevices_) {
        if (const float step = device->VerticalInputAxisDown(); step != 0.0f) {
            return step;
        }
    }
    return 0.0f;
}

bool AnyDeviceInputHandler::ConfirmTriggered() const {
    return std::any_of(cursorDevices_.begin(), cursorDevices_.end(),
                       [](const auto& device) { return device->ConfirmTriggered(); });
}

// Every device is updated, even those whose step is then outvoted.
void AnyDeviceInputHandler::Update() {
    for (const auto& device : cursorDevices_) {
        device->Update();
    }
}

}  // namespace orbrace
