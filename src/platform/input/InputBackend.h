#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/KeyCode.h"

namespace orbrace {

// One connected joystick as a backend sees it.
struct RawJoystick {
    // Stable while the device stays connected; a reconnected device may get a new id.
    int deviceId = 0;
    std::string name;
    // See input_limits for the axis and button layout; axes in [-1, 1] (triggers [0, 1]).
    std::array<float, input_limits::JOYSTICK_AXIS_COUNT> axes{};
    std::array<bool, input_limits::JOYSTICK_BUTTON_COUNT> buttons{};
};

struct RawTouch {
    int fingerId = 0;
    glm::vec2 position{0.0f};  // screen pixels, origin top-left
};

// Everything the devices report at one poll. Held state only: the input manager works out
// presses and releases by comparing polls, so a backend that sees a key go down and up
// between two polls must report it held at the next poll, or the press is lost.
struct RawInputState {
    // Keyboard keys held (keyboard KeyCodes only; mouse and joystick buttons go below).
    std::vector<KeyCode> keysHeld;
    glm::vec2 mousePosition{0.0f};  // screen pixels, origin top-left
    std::array<bool, input_limits::MOUSE_BUTTON_COUNT> mouseButtons{};  // 0 left, 1 right, 2 middle
    std::vector<RawTouch> touches;
    // The joysticks connected now, in any order; one missing since the last poll was
    // disconnected.
    std::vector<RawJoystick> joysticks;
    // What the keys typed since the last poll, in the system's keyboard layout (UTF-8), from a
    // backend that reports it; without one, a key stands for the character on a US keyboard.
    bool typesText = false;
    std::string typed;
};

// A source of raw device state (SDL, a script for tests, nothing). The input manager polls it
// once per frame, before anything reads input, with `state` reset to nothing held.
class InputBackend {
public:
    virtual ~InputBackend() = default;
    virtual void Poll(RawInputState& state) = 0;
};

// No devices: for headless runs.
class NullInputBackend final : public InputBackend {
public:
    void Poll(RawInputState& /*state*/) override {}
};

}  // namespace orbrace
