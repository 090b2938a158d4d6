#pragma once

#include "input/AxisPressCheck.h"

namespace orbrace {

// What the keyboard and every gamepad say to a menu this frame: a step up or down, left or
// right (held keys and sticks repeat), Tab and Shift+Tab, choose and back. Any device works
// at once, so nobody has to pick one first.
class MenuNavigation {
public:
    // Seconds between repeats while an arrow key or a stick is held.
    static constexpr float REPEAT_SECONDS = 0.25f;

    MenuNavigation();

    // Once per frame, before the steps are read.
    void Update();

    // +1 up, -1 down, 0 no step this frame.
    int VerticalStep() const { return vertical_; }
    // +1 right, -1 left.
    int HorizontalStep() const { return horizontal_; }
    // +1 Tab, -1 Shift+Tab.
    int TabStep() const;
    // Down and Tab go forward (+1), Up and Shift+Tab back (-1): a list read top to bottom.
    int ListStep() const;
    // Enter, Space or the south button.
    bool Choose() const;
    // Escape or the east button.
    bool Back() const;

private:
    static int Sign(float value);

    AxisPressCheck verticalAxis_;
    AxisPressCheck horizontalAxis_;
    int vertical_ = 0;
    int horizontal_ = 0;
};

}  // namespace orbrace
