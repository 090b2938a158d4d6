#pragma once

#include <array>
#include <bitset>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/EngineSystem.h"
#include "platform/input/InputBackend.h"
#include "platform/input/InputConfig.h"
#include "platform/input/KeyCode.h"
#include "platform/input/PointerState.h"
#include "platform/input/Touch.h"

namespace orbrace {

// Reads the devices once per frame, first in the frame, and answers the game's questions
// about named axes and buttons, keys, the pointer and joysticks for the rest of the frame.
// The game asks through the static Input facade.
class InputManager final : public EngineSystem {
public:
    explicit InputManager(std::unique_ptr<InputBackend> backend,
                          InputConfig config = InputConfig::Defaults());

    // Replaces the device source; what was held stays held until the next poll says otherwise.
    template <class Backend>
    Backend& SetBackend(std::unique_ptr<Backend> backend) {
        Backend& installed = *backend;
        backend_ = std::move(backend);
        return installed;
    }
    // Hands the device source over to whoever reads the devices itself for a while; the game
    // reads nothing held from then on, until SetBackend gives one back.
    std::unique_ptr<InputBackend> TakeBackend();
    void SetConfig(InputConfig config);
    const InputConfig& Config() const { return config_; }
    // The bindings as installed, before the player's own keys: SetConfig sets both, and
    // SetPlayerConfig only the bindings in use.
    const InputConfig& ShippedConfig() const { return shipped_; }
    void SetPlayerConfig(InputConfig config);

    void PollInput() override;
    // One poll after `realDeltaSeconds` of real time (PollInput passes the frame's unscaled
    // time, so axes move while the game is paused).
    void Advance(float realDeltaSeconds);

    // Smoothed: a key axis moves towards its target at `sensitivity` units/s and back to 0 at
    // `gravity` units/s; a joystick axis is read past its dead zone. The stronger one wins.
    float GetAxis(std::string_view name) const;
    // -1, 0 or 1 from the keys, or the joystick deflection past its dead zone, unsmoothed.
    float GetAxisRaw(std::string_view name) const;
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;

    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    // By key name ("space", "joystick 1 button 0"); an unknown name reads false and is logged.
    bool GetKey(std::string_view keyName) const;
    bool GetKeyDown(std::string_view keyName) const;
    bool GetKeyUp(std::string_view keyName) const;

    // One entry per joystick number from 1 up to the highest connected one; a number whose
    // joystick was unplugged reads "".
    std::vector<std::string> GetJoystickNames() const;
    // Screen pixels, origin top-left; the first finger when the screen is touched.
    glm::vec2 MousePosition() const;
    const std::vector<Touch>& Touches() const { return touches_; }
    // While a text field has the focus the letter keys type: the game's one-key shortcuts
    // (M mutes) leave them alone.
    void SetTyping(bool typing) { typing_ = typing; }
    bool Typing() const { return typing_; }
    // What the keys typed this frame in the player's keyboard layout; TypesText() is false
    // when the devices cannot say (then a key stands for its character on a US keyboard).
    bool TypesText() const { return typesText_; }
    const std::string& Typed() const { return typed_; }

    bool AnyKey() const { return held_.any(); }
    bool AnyKeyDown() const { return (held_ & ~previous_).any(); }
    // The mouse's left button, or the first finger.
    PointerState Pointer() const;

private:
    struct JoystickSlot {
        int deviceId = 0;
        RawJoystick state;
    };

    void UpdateJoystickSlots(const std::vector<RawJoystick>& joysticks);
    void UpdateTouches(const std::vector<RawTouch>& touches);
    void UpdateHeldKeys(const RawInputState& raw);
    void UpdateAxes(float deltaSeconds);
    float JoystickValue(const JoystickAxisBinding& binding, float deadZone) const;
    float KeyTarget(const AxisBinding& axis) const;
    const AxisBinding* AxisNamed(std::string_view name) const;
    const ButtonBinding* ButtonNamed(std::string_view name) const;
    std::optional<KeyCode> KeyNamed(std::string_view keyName) const;
    // Whether any key of the named button is held at this poll and was at the previous one.
    struct ButtonStates {
        bool now = false;
        bool before = false;
    };
    ButtonStates ButtonHeld(std::string_view name) const;
    bool Held(KeyCode key) const;
    bool WasHeld(KeyCode key) const;
    // Logs an unknown name once, so a typo does not flood the log every frame.
    void ReportUnknown(std::string_view kind, std::string_view name) const;

    std::unique_ptr<InputBackend> backend_;
    InputConfig config_;
    InputConfig shipped_;
    // Smoothed key part of each axis, in the order of config_.Axes().
    std::vector<float> axisValues_;
    std::bitset<input_limits::KEY_CODE_LIMIT> held_;
    std::bitset<input_limits::KEY_CODE_LIMIT> previous_;
    std::array<std::optional<JoystickSlot>, input_limits::JOYSTICK_COUNT> joysticks_;
    std::vector<Touch> touches_;
    std::optional<int> primaryFinger_;
    glm::vec2 primaryTouchPosition_{0.0f};
    bool primaryTouchSeen_ = false;
    glm::vec2 mousePosition_{0.0f};
    bool pointerSeen_ = false;
    bool typing_ = false;
    bool typesText_ = false;
    std::string typed_;
    mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace orbrace
