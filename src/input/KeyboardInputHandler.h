#pragma once

#include <memory>

#include "input/AxisPressCheck.h"
#include "input/InputHandler.h"

namespace orbrace {

// The keyboard: the axis "Vertical" moves the highlight, the button "Fire1" plays the card.
class KeyboardInputHandler final : public InputHandler {
public:
    // Seconds between repeats while the axis is held.
    static constexpr float AXIS_REPEAT_INTERVAL = 0.2f;

    KeyboardInputHandler();

    float VerticalInputAxisDown() const override;
    bool ConfirmTriggered() const override;
    void Update() override;

    std::unique_ptr<AxisPressCheck> verticalAxisPressCheck;
};

}  // namespace orbrace
