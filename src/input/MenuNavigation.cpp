/*
 * Reduces two repeating axes and a few buttons to whole menu steps. Update runs the axis checks
 * and stores their signs, so every read until the next Update sees the same step; Tab, choose and
 * back are read from Input at the moment of the call.
 */
#include "input/MenuNavigation.h"

#include "platform/input/Input.h"

namespace orbrace {

namespace {
constexpr const char* VERTICAL_AXIS = "MenuVertical";
constexpr const char* HORIZONTAL_AXIS = "MenuHorizontal";
}  // namespace

MenuNavigation::MenuNavigation()
    : verticalAxis_(VERTICAL_AXIS, REPEAT_SECONDS),
      horizontalAxis_(HORIZONTAL_AXIS, REPEAT_SECONDS) {}

int MenuNavigation::Sign(float value) {
    return value > 0.0f ? 1 : (value < 0.0f ? -1 : 0);
}

void MenuNavigation::Update() {
    verticalAxis_.Update();
    horizontalAxis_.Update();
    // The raw value: the smoothed one may still be 0 on the first held frame.
    vertical_ = verticalAxis_.triggerFrame() ? Sign(Input::GetAxisRaw(VERTICAL_AXIS)) : 0;
    horizontal_ = horizontalAxis_.triggerFrame() ? Sign(Input::GetAxisRaw(HORIZONTAL_AXIS)) : 0;
}

int MenuNavigation::TabStep() const {
    if (!Input::GetButtonDown("MenuNext")) {
        return 0;
    }
    const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    return shift ? -1 : 1;
}

int MenuNavigation::ListStep() const {
    // Tab wins when it and the axis both step in one frame.
    if (const int tab = TabStep(); tab != 0) {
        return tab;
    }
    // Up is +1 on the axis but goes back in a list, so the sign flips: down, -1, becomes +1.
    return -vertical_;
}

bool MenuNavigation::Choose() const {
    return Input::GetButtonDown("Submit");
}

bool MenuNavigation::Back() const {
    return Input::GetButtonDown("Cancel");
}

}  // namespace orbrace
