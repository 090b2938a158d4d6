#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "input/AxisPressCheck.h"
#include "input/InputHandler.h"

namespace orbrace {

// One of the four joysticks: the axis "VerticalJoystick<n>" moves the highlight, the button
// "Fire1Joystick<n>" plays the card.
class JoystickInputHandler final : public InputHandler {
public:
    // Seconds between repeats while the axis is held.
    static constexpr float AXIS_REPEAT_INTERVAL = 0.2f;

    // `pNumber` from 1 to 4.
    explicit JoystickInputHandler(int32_t pNumber);

    float VerticalInputAxisDown() const override;
    bool ConfirmTriggered() const override;
    void Update() override;

    int32_t number;
    std::unique_ptr<AxisPressCheck> verticalAxisPressCheck;
    std::string fire1Name;
};

}  // namespace orbrace
