#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/input/InputBackend.h"

namespace orbrace {

// A device script for tests and tools: "at frame N press this, at frame M release it".
// Frames count this backend's polls, 0 being the first poll after it was installed; a step
// without At() happens at the next poll, and a step for a frame already past happens at the
// next poll too. Steps of one frame apply in the order they were written.
//
//   script.At(0).PressKey(KeyCode::UpArrow).At(30).ReleaseKey(KeyCode::UpArrow);
class ScriptedInput final : public InputBackend {
public:
    // The frame of the steps that follow.
    ScriptedInput& At(long frame);

    // Keyboard keys and mouse buttons (KeyCode::Mouse0 ...).
    ScriptedInput& PressKey(KeyCode key);
    ScriptedInput& ReleaseKey(KeyCode key);
    // Pressed at the frame, released at the next one.
    ScriptedInput& TapKey(KeyCode key);

    // Text as a keyboard layout types it, seen at the frame only; from the first call on, the
    // script reports typed text as a window's keyboard does.
    ScriptedInput& Type(std::string text);

    ScriptedInput& MovePointer(glm::vec2 position);
    // Moves the mouse to `position` and presses the left button; released at the next frame.
    ScriptedInput& Click(glm::vec2 position);

    ScriptedInput& TouchDown(int fingerId, glm::vec2 position);
    ScriptedInput& TouchMove(int fingerId, glm::vec2 position);
    ScriptedInput& TouchUp(int fingerId);

    // Joysticks by device id; the input manager numbers them 1 to 4 as they connect.
    ScriptedInput& ConnectJoystick(int deviceId, std::string name = "Scripted Gamepad");
    ScriptedInput& DisconnectJoystick(int deviceId);
    ScriptedInput& SetJoystickAxis(int deviceId, int axis, float value);
    ScriptedInput& PressJoystickButton(int deviceId, int button);
    ScriptedInput& ReleaseJoystickButton(int deviceId, int button);

    long PollCount() const { return pollCount_; }
    void Poll(RawInputState& state) override;

private:
    struct Step {
        long frame;
        std::function<void()> apply;
    };

    long CurrentFrame() const { return cursor_.value_or(pollCount_); }
    ScriptedInput& Schedule(long frame, std::function<void()> apply);
    RawJoystick* FindJoystick(int deviceId);
    void SetMouseButton(KeyCode key, bool held);

    std::optional<long> cursor_;
    long pollCount_ = 0;
    std::vector<Step> steps_;
    // The device state the script has built up so far.
    std::set<KeyCode> keysHeld_;
    glm::vec2 mousePosition_{0.0f};
    std::array<bool, input_limits::MOUSE_BUTTON_COUNT> mouseButtons_{};
    std::vector<RawTouch> touches_;
    std::vector<RawJoystick> joysticks_;
    bool typesText_ = false;
    std::string typed_;
};

}  // namespace orbrace
