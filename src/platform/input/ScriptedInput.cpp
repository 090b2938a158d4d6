/*
 * Turns chained script calls into queued steps and replays them as raw device state, one frame per
 * poll. A call captures its arguments in a closure, and Schedule files it under the cursor's
 * frame. Poll runs the steps that are due, which edit the device state kept here, and then copies
 * that state out. The closures hold `this`, so the object must stay at one address while steps are
 * queued.
 */
#include "platform/input/ScriptedInput.h"

#include <algorithm>
#include <cassert>

#include "platform/log/Log.h"

namespace orbrace {

namespace {

bool IsMouseKey(KeyCode key) {
    return key >= KeyCode::Mouse0 && key <= KeyCode::Mouse6;
}

// Only the asserts below use this, so a build with NDEBUG would otherwise warn that it is unused.
[[maybe_unused]] bool IsJoystickKey(KeyCode key) {
    return key >= KeyCode::JoystickButton0 && key <= KeyCode::Joystick4Button19;
}

}  // namespace

// The cursor holds for the calls that follow, until another At() or the next Poll, which resets
// it.
ScriptedInput& ScriptedInput::At(long frame) {
    cursor_ = frame;
    return *this;
}

ScriptedInput& ScriptedInput::Schedule(long frame, std::function<void()> apply) {
    // Kept in call order, not sorted by frame. If a step for frame 5 was written before one for
    // frame 3 and both are due at the same poll, the one for frame 5 runs first.
    steps_.push_back({frame, std::move(apply)});
    return *this;
}

ScriptedInput& ScriptedInput::PressKey(KeyCode key) {
    assert(!IsJoystickKey(key) && "press joystick buttons by device with PressJoystickButton");
    return Schedule(CurrentFrame(), [this, key] {
        if (IsMouseKey(key)) {
            SetMouseButton(key, true);
        } else {
            // A set, so pressing a held key again changes nothing and one release is enough.
            keysHeld_.insert(key);
        }
    });
}

ScriptedInput& ScriptedInput::ReleaseKey(KeyCode key) {
    assert(!IsJoystickKey(key) && "release joystick buttons with ReleaseJoystickButton");
    return Schedule(CurrentFrame(), [this, key] {
        if (IsMouseKey(key)) {
            SetMouseButton(key, false);
        } else {
            keysHeld_.erase(key);
        }
    });
}

ScriptedInput& ScriptedInput::TapKey(KeyCode key) {
    const long frame = CurrentFrame();
    PressKey(key);
    At(frame + 1).ReleaseKey(key);
    // Puts the cursor back on the press frame so that chained taps overlap:
    // At(5).TapKey(A).TapKey(B) presses both at 5 and releases both at 6.
    cursor_ = frame;
    return *this;
}

ScriptedInput& ScriptedInput::Type(std::string text) {
    // Set right away, not in the step: polls before the scheduled frame already report a typing
    // device, with no text yet.
    typesText_ = true;
    return Schedule(CurrentFrame(), [this, text = std::move(text)] { typed_ += text; });
}

ScriptedInput& ScriptedInput::MovePointer(glm::vec2 position) {
    return Schedule(CurrentFrame(), [this, position] { mousePosition_ = position; });
}

ScriptedInput& ScriptedInput::Click(glm::vec2 position) {
    const long frame = CurrentFrame();
    // Queued before the press, so the poll that first shows the button down already has the new
    // position.
    MovePointer(position);
    PressKey(KeyCode::Mouse0);
    At(frame + 1).ReleaseKey(KeyCode::Mouse0);
    cursor_ = frame;
    return *this;
}

ScriptedInput& ScriptedInput::TouchDown(int fingerId, glm::vec2 position) {
    return Schedule(CurrentFrame(), [this, fingerId, position] {
        touches_.push_back({fingerId, position});
    });
}

ScriptedInput& ScriptedInput::TouchMove(int fingerId, glm::vec2 position) {
    return Schedule(CurrentFrame(), [this, fingerId, position] {
        for (RawTouch& t : touches_) {
            if (t.fingerId == fingerId) {
                t.position = position;
            }
        }
    });
}

ScriptedInput& ScriptedInput::TouchUp(int fingerId) {
    return Schedule(CurrentFrame(), [this, fingerId] {
        std::erase_if(touches_, [fingerId](const RawTouch& t) { return t.fingerId == fingerId; });
    });
}

ScriptedInput& ScriptedInput::ConnectJoystick(int deviceId, std::string name) {
    return Schedule(CurrentFrame(), [this, deviceId, name = std::move(name)] {
        // Connecting a known id again keeps its name, axes and buttons. After a disconnect the
        // same id starts fresh, at the end of the list.
        if (FindJoystick(deviceId) == nullptr) {
            RawJoystick joystick;
            joystick.deviceId = deviceId;
            joystick.name = name;
            joysticks_.push_back(joystick);
        }
    });
}

ScriptedInput& ScriptedInput::DisconnectJoystick(int deviceId) {
    return Schedule(CurrentFrame(), [this, deviceId] {
        std::erase_if(joysticks_,
                      [deviceId](const RawJoystick& j) { return j.deviceId == deviceId; });
    });
}

ScriptedInput& ScriptedInput::SetJoystickAxis(int deviceId, int axis, float value) {
    assert(axis >= 0 && axis < input_limits::JOYSTICK_AXIS_COUNT);
    return Schedule(CurrentFrame(), [this, deviceId, axis, value] {
        // The lookup runs when the step applies, so the connecting step must have run by then; the
        // same frame is fine if ConnectJoystick was written first.
        if (RawJoystick* j = FindJoystick(deviceId)) {
            j->axes[static_cast<size_t>(axis)] = value;
        } else {
            Log::Warning("Input script: no joystick {} to move axis {}", deviceId, axis);
        }
    });
}

ScriptedInput& ScriptedInput::PressJoystickButton(int deviceId, int button) {
    assert(button >= 0 && button < input_limits::JOYSTICK_BUTTON_COUNT);
    return Schedule(CurrentFrame(), [this, deviceId, button] {
        if (RawJoystick* j = FindJoystick(deviceId)) {
            j->buttons[static_cast<size_t>(button)] = true;
        } else {
            Log::Warning("Input script: no joystick {} to press button {}", deviceId, button);
        }
    });
}

ScriptedInput& ScriptedInput::ReleaseJoystickButton(int deviceId, int button) {
    assert(button >= 0 && button < input_limits::JOYSTICK_BUTTON_COUNT);
    return Schedule(CurrentFrame(), [this, deviceId, button] {
        if (RawJoystick* j = FindJoystick(deviceId)) {
            j->buttons[static_cast<size_t>(button)] = false;
        }
    });
}

// The pointer leads into joysticks_, so use it at once: the next connect or disconnect may
// invalidate it.
RawJoystick* ScriptedInput::FindJoystick(int deviceId) {
    for (RawJoystick& j : joysticks_) {
        if (j.deviceId == deviceId) {
            return &j;
        }
    }
    return nullptr;
}

void ScriptedInput::SetMouseButton(KeyCode key, bool held) {
    // The index is the distance from Mouse0, so callers must check IsMouseKey first.
    mouseButtons_[static_cast<size_t>(static_cast<int>(key) - static_cast<int>(KeyCode::Mouse0))] =
        held;
}

void ScriptedInput::Poll(RawInputState& state) {
    // Steps may schedule nothing further while applying, so a plain pass is enough; the ones
    // still in the future stay, in order.
    std::vector<Step> later;
    for (Step& step : steps_) {
        // Overdue steps count as due: at poll 3 a step for frame 1 still runs.
        if (step.frame <= pollCount_) {
            step.apply();
        } else {
            later.push_back(std::move(step));
        }
    }
    steps_ = std::move(later);
    // Raised after the steps ran, so the first poll is frame 0 and calls without At() now aim at
    // the next poll.
    ++pollCount_;
    cursor_.reset();

    state.keysHeld.assign(keysHeld_.begin(), keysHeld_.end());
    state.mousePosition = mousePosition_;
    state.mouseButtons = mouseButtons_;
    state.touches = touches_;
    state.joysticks = joysticks_;
    state.typesText = typesText_;
    state.typed = std::move(typed_);
    // A moved-from string has unspecified content; clearing it makes sure the text is seen by one
    // poll only.
    typed_.clear();
}

}  // namespace orbrace
