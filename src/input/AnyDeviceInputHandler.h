#pragma once

#include <memory>
#include <vector>

#include "input/InputHandler.h"

namespace orbrace {

// One player on every device they have at once: cards can be pressed with the pointer, and
// each cursor device (the keyboard, the gamepads) moves the one highlight and plays it. The
// first device that steps this frame decides the step.
class AnyDeviceInputHandler final : public InputHandler {
public:
    explicit AnyDeviceInputHandler(std::vector<std::unique_ptr<InputHandler>> cursorDevices);

    // The keyboard and the four gamepads: a marathon's human.
    static std::unique_ptr<AnyDeviceInputHandler> EveryDevice();
    // The pointer and the keyboard: a quick race's pointer player while no panel has the
    // keyboard.
    static std::unique_ptr<AnyDeviceInputHandler> PointerAndKeyboard();

    bool CanClick() const override { return true; }
    bool HasCursor() const override { return true; }
    float VerticalInputAxisDown() const override;
    bool ConfirmTriggered() const override;
    void Update() override;

    const std::vector<std::unique_ptr<InputHandler>>& CursorDevices() const {
        return cursorDevices_;
    }

private:
    std::vector<std::unique_ptr<InputHandler>> cursorDevices_;
};

}  // namespace orbrace
