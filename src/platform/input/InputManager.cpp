/*
 * Turns each device poll into the state that the queries read until the next one. Advance sets the
 * order: joystick slots and touches come first because UpdateHeldKeys reads both, and axes come
 * last because their targets depend on the held keys. Down and up answers compare held_ with
 * previous_, so each lasts for one Advance. axisValues_ runs parallel to the axis list of config_,
 * so the two must be replaced together. The queries are const and change only reported_, which
 * remembers the names already logged.
 */
#include "platform/input/InputManager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/log/Log.h"

namespace orbrace {

namespace {

using namespace input_limits;

// A key's numeric value is its bit position in held_ and previous_.
constexpr size_t Index(KeyCode key) {
    return static_cast<size_t>(key);
}

// Lands exactly on the target when it is within one step, so the value neither overshoots nor
// jitters: 0.9 towards 1 with a step of 0.3 gives 1. `maxStep` must not be negative.
float MoveTowards(float value, float target, float maxStep) {
    if (std::abs(target - value) <= maxStep) {
        return target;
    }
    return value + (target > value ? maxStep : -maxStep);
}

// The deflection past the dead zone, rescaled so that the edge of the zone reads 0 and a full
// push still reads 1.
float PastDeadZone(float raw, float deadZone) {
    const float magnitude = std::abs(raw);
    if (magnitude < deadZone) {
        return 0.0f;
    }
    // With a dead zone of 0.2, a raw 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and -0.6 gives -0.5. The
    // cap keeps a device that reports slightly more than 1 within range.
    const float scaled = std::min(1.0f, (magnitude - deadZone) / (1.0f - deadZone));
    return raw < 0.0f ? -scaled : scaled;
}

// On a tie `a` wins, so the order of arguments matters: GetAxis and GetAxisRaw pass the keys
// first, and a held key beats an equal and opposite stick.
float Stronger(float a, float b) {
    return std::abs(b) > std::abs(a) ? b : a;
}

}  // namespace

// shipped_ is copied from config_, not from the parameter, which has been moved from by then. This
// needs config_ to be declared before shipped_ in the class.
InputManager::InputManager(std::unique_ptr<InputBackend> backend, InputConfig config)
    : backend_(std::move(backend)), config_(std::move(config)), shipped_(config_) {
    axisValues_.assign(config_.Axes().size(), 0.0f);
}

// The null backend makes the next poll report nothing, so keys held now read as released once and
// joysticks lose their slots. Until that poll the old state still answers.
std::unique_ptr<InputBackend> InputManager::TakeBackend() {
    std::unique_ptr<InputBackend> taken = std::move(backend_);
    backend_ = std::make_unique<NullInputBackend>();
    return taken;
}

void InputManager::SetConfig(InputConfig config) {
    // Copied first, because the next line moves `config` away.
    shipped_ = config;
    SetPlayerConfig(std::move(config));
}

// The axis values restart at 0, sized for the new list, since old positions may belong to other
// axes. Clearing reported_ lets a name that is still unknown be logged again. Held keys are kept,
// so a key held across the change does not count as newly pressed.
void InputManager::SetPlayerConfig(InputConfig config) {
    config_ = std::move(config);
    axisValues_.assign(config_.Axes().size(), 0.0f);
    reported_.clear();
}

void InputManager::PollInput() {
    Advance(Time::unscaledDeltaTime());
}

void InputManager::Advance(float realDeltaSeconds) {
    RawInputState raw;
    // Without a backend `raw` keeps its empty defaults, which release everything.
    if (backend_) {
        backend_->Poll(raw);
    }
    UpdateJoystickSlots(raw.joysticks);
    UpdateTouches(raw.touches);
    // A touch takes precedence over the mouse. In the poll where the finger lifts, its last
    // position still applies, so a release is reported where the finger was.
    mousePosition_ = primaryTouchSeen_ ? primaryTouchPosition_ : raw.mousePosition;
    // Once set, this stays set. A mouse resting at exactly (0, 0) cannot be told from no mouse, so
    // it takes a move, a button or a touch to count.
    pointerSeen_ =
        pointerSeen_ || mousePosition_ != glm::vec2(0.0f) || !raw.touches.empty() ||
        std::find(raw.mouseButtons.begin(), raw.mouseButtons.end(), true) != raw.mouseButtons.end();
    UpdateHeldKeys(raw);
    typesText_ = raw.typesText;
    typed_ = std::move(raw.typed);
    UpdateAxes(realDeltaSeconds);
}

// Refreshes known joysticks and frees the slots of missing ones before seating new ones, so a
// device that comes back with a new id in the same poll can take the freed slot. Slots do not
// shift: when joystick 1 is unplugged, joystick 2 keeps its number and the next newcomer becomes
// joystick 1.
void InputManager::UpdateJoystickSlots(const std::vector<RawJoystick>& joysticks) {
    for (size_t slot = 0; slot < joysticks_.size(); ++slot) {
        if (!joysticks_[slot]) {
            continue;
        }
        const int id = joysticks_[slot]->deviceId;
        auto it = std::find_if(joysticks.begin(), joysticks.end(),
                               [id](const RawJoystick& j) { return j.deviceId == id; });
        if (it == joysticks.end()) {
            // Logged before the reset, which destroys the stored name.
            Log::Info("Joystick {} disconnected ({})", slot + 1, joysticks_[slot]->state.name);
            joysticks_[slot].reset();
        } else {
            joysticks_[slot]->state = *it;
        }
    }
    for (const RawJoystick& j : joysticks) {
        const bool known = std::any_of(joysticks_.begin(), joysticks_.end(), [&j](const auto& s) {
            return s && s->deviceId == j.deviceId;
        });
        if (known) {
            continue;
        }
        auto free = std::find_if(joysticks_.begin(), joysticks_.end(),
                                 [](const auto& s) { return !s.has_value(); });
        if (free == joysticks_.end()) {
            // Only the first four pads play; a fifth is ignored until a slot frees up.
            continue;
        }
        *free = JoystickSlot{j.deviceId, j};
        Log::Info("Joystick {} connected ({})", (free - joysticks_.begin()) + 1, j.name);
    }
}

void InputManager::UpdateTouches(const std::vector<RawTouch>& touches) {
    std::vector<Touch> next;
    for (const RawTouch& raw : touches) {
        Touch touch{raw.fingerId, raw.position, glm::vec2(0.0f), TouchPhase::Began};
        for (const Touch& before : touches_) {
            // An Ended entry does not count as the same touch, so a finger id reused right after a
            // lift starts again as Began with no movement.
            if (before.fingerId == raw.fingerId && before.phase != TouchPhase::Ended) {
                touch.deltaPosition = raw.position - before.position;
                touch.phase = touch.deltaPosition == glm::vec2(0.0f) ? TouchPhase::Stationary
                                                                     : TouchPhase::Moved;
            }
        }
        next.push_back(touch);
    }
    for (const Touch& before : touches_) {
        const bool stillDown =
            std::any_of(touches.begin(), touches.end(),
                        [&before](const RawTouch& t) { return t.fingerId == before.fingerId; });
        // A lifted finger stays in the list for one poll as Ended, at its last known position.
        // Ended entries are not carried further, so it is gone at the following poll.
        if (!stillDown && before.phase != TouchPhase::Ended) {
            next.push_back({before.fingerId, before.position, glm::vec2(0.0f), TouchPhase::Ended});
        }
    }
    touches_ = std::move(next);

    // The first finger down stands in for the mouse until it is lifted.
    primaryTouchSeen_ = false;
    // Only a touch that has just begun can take over the pointer. If fingers 1 and 2 are down and
    // 1 lifts, finger 2 does not make the pointer jump to it.
    if (!primaryFinger_) {
        for (const Touch& t : touches_) {
            if (t.phase == TouchPhase::Began) {
                primaryFinger_ = t.fingerId;
                break;
            }
        }
    }
    if (primaryFinger_) {
        for (const Touch& t : touches_) {
            if (t.fingerId == *primaryFinger_) {
                primaryTouchSeen_ = true;
                primaryTouchPosition_ = t.position;
            }
        }
        // The Ended entry still matches above, so the finger is let go only once that entry has
        // left the list.
        if (!primaryTouchSeen_) {
            primaryFinger_.reset();
        }
    }
}

void InputManager::UpdateHeldKeys(const RawInputState& raw) {
    // Must come before the reset: this copy is what the down and up queries compare against. held_
    // is then rebuilt from nothing, so a key missing from this poll counts as released.
    previous_ = held_;
    held_.reset();
    for (KeyCode key : raw.keysHeld) {
        // Backends report keyboard keys only; buttons come through their own fields.
        if (key > KeyCode::None && key < KeyCode::Mouse0) {
            held_.set(Index(key));
        }
    }
    for (int b = 0; b < MOUSE_BUTTON_COUNT; ++b) {
        if (raw.mouseButtons[static_cast<size_t>(b)]) {
            held_.set(Index(MouseButtonKey(b)));
        }
    }
    // An Ended touch is left out, so the release shows in the same poll that reports the lift.
    const bool primaryDown = std::any_of(touches_.begin(), touches_.end(), [this](const Touch& t) {
        return primaryFinger_ && t.fingerId == *primaryFinger_ && t.phase != TouchPhase::Ended;
    });
    if (primaryDown) {
        held_.set(Index(KeyCode::Mouse0));
    }
    for (size_t slot = 0; slot < joysticks_.size(); ++slot) {
        if (!joysticks_[slot]) {
            continue;
        }
        for (int b = 0; b < JOYSTICK_BUTTON_COUNT; ++b) {
            if (joysticks_[slot]->state.buttons[static_cast<size_t>(b)]) {
                held_.set(Index(JoystickButtonKey(static_cast<int>(slot) + 1, b)));
                // Each press also sets the code for any joystick. Button 0 on the second pad sets
                // both "joystick 2 button 0" and "joystick button 0"; the shared one stays held
                // until no pad holds that button.
                held_.set(Index(JoystickButtonKey(0, b)));
            }
        }
    }
}

// Several keys on one side count once, and holding both sides gives 1 - 1 = 0.
float InputManager::KeyTarget(const AxisBinding& axis) const {
    auto anyHeld = [this](const std::vector<KeyCode>& keys) {
        return std::any_of(keys.begin(), keys.end(), [this](KeyCode k) { return Held(k); });
    };
    return (anyHeld(axis.positive) ? 1.0f : 0.0f) - (anyHeld(axis.negative) ? 1.0f : 0.0f);
}

// At sensitivity 3 and 0.1 s per poll, a held key takes an axis through 0.3, 0.6, 0.9 and 1.
// Reversing from 0.9 with snap goes to 0 and on to -0.3 in the same poll; without snap it goes to
// 0.6. Opposite keys held together give target 0, so the value falls back at the gravity rate.
void InputManager::UpdateAxes(float deltaSeconds) {
    const auto& axes = config_.Axes();
    for (size_t i = 0; i < axes.size(); ++i) {
        const AxisBinding& axis = axes[i];
        const float target = KeyTarget(axis);
        float value = axisValues_[i];
        if (target != 0.0f) {
            if (axis.snap && value * target < 0.0f) {
                value = 0.0f;
            }
            value = MoveTowards(value, target, axis.sensitivity * deltaSeconds);
        } else {
            value = MoveTowards(value, 0.0f, axis.gravity * deltaSeconds);
        }
        axisValues_[i] = value;
    }
}

// The dead zone is applied to each pad before comparing, so drift on one cannot add to another.
// Inverting last is fine because it does not change which deflection is stronger. With no matching
// joystick connected the result is 0.
float InputManager::JoystickValue(const JoystickAxisBinding& binding, float deadZone) const {
    float value = 0.0f;
    for (size_t slot = 0; slot < joysticks_.size(); ++slot) {
        const bool wanted = binding.joystick == 0 || binding.joystick == static_cast<int>(slot) + 1;
        if (wanted && joysticks_[slot]) {
            const float raw = joysticks_[slot]->state.axes[static_cast<size_t>(binding.axis)];
            value = Stronger(value, PastDeadZone(raw, deadZone));
        }
    }
    return binding.invert ? -value : value;
}

const AxisBinding* InputManager::AxisNamed(std::string_view name) const {
    const AxisBinding* axis = config_.FindAxis(name);
    if (axis == nullptr) {
        ReportUnknown("axis", name);
    }
    return axis;
}

const ButtonBinding* InputManager::ButtonNamed(std::string_view name) const {
    const ButtonBinding* button = config_.FindButton(name);
    if (button == nullptr) {
        ReportUnknown("button", name);
    }
    return button;
}

std::optional<KeyCode> InputManager::KeyNamed(std::string_view keyName) const {
    auto key = KeyCodeFromName(keyName);
    if (!key) {
        ReportUnknown("key name", keyName);
    }
    return key;
}

void InputManager::ReportUnknown(std::string_view kind, std::string_view name) const {
    // The kind is part of the entry, so an axis and a button that share an unknown name are each
    // logged once.
    const std::string entry = std::string(kind) + '|' + std::string(name);
    if (!reported_.insert(entry).second) {
        return;
    }
    if (kind == "key name") {
        Log::Error("Unknown key name \"{}\"", name);
    } else {
        Log::Error("Input {} \"{}\" is not set up in {}", kind, name, InputConfig::FILE_NAME);
    }
}

float InputManager::GetAxis(std::string_view name) const {
    const AxisBinding* axis = AxisNamed(name);
    if (axis == nullptr) {
        return 0.0f;
    }
    // AxisNamed points into the vector of config_, so subtracting its start gives the index of the
    // matching smoothed value.
    const float keys = axisValues_[static_cast<size_t>(axis - config_.Axes().data())];
    const float joystick =
        axis->joystickAxis ? JoystickValue(*axis->joystickAxis, axis->deadZone) : 0.0f;
    return Stronger(keys, joystick);
}

float InputManager::GetAxisRaw(std::string_view name) const {
    const AxisBinding* axis = AxisNamed(name);
    if (axis == nullptr) {
        return 0.0f;
    }
    const float joystick =
        axis->joystickAxis ? JoystickValue(*axis->joystickAxis, axis->deadZone) : 0.0f;
    // Reads the held keys directly instead of axisValues_, so a key press shows at full strength
    // in the same poll.
    return Stronger(KeyTarget(*axis), joystick);
}

// Both polls are judged by the bindings in use now. An unknown name gives false for both, so it
// reads as neither pressed nor released.
InputManager::ButtonStates InputManager::ButtonHeld(std::string_view name) const {
    const ButtonBinding* button = ButtonNamed(name);
    if (button == nullptr) {
        return {};
    }
    const auto& keys = button->keys;
    return {std::any_of(keys.begin(), keys.end(), [this](KeyCode k) { return Held(k); }),
            std::any_of(keys.begin(), keys.end(), [this](KeyCode k) { return WasHeld(k); })};
}

bool InputManager::GetButton(std::string_view name) const {
    return ButtonHeld(name).now;
}

bool InputManager::GetButtonDown(std::string_view name) const {
    // A button bound to two keys goes down when the first of them does, not again when the
    // second joins it.
    const ButtonStates held = ButtonHeld(name);
    return held.now && !held.before;
}

// Goes up only when the last of the button's held keys is released.
bool InputManager::GetButtonUp(std::string_view name) const {
    const ButtonStates held = ButtonHeld(name);
    return !held.now && held.before;
}

bool InputManager::Held(KeyCode key) const {
    const auto i = Index(key);
    // The bounds check comes first because bitset::test throws for a position outside the set.
    return i < held_.size() && held_.test(i);
}

bool InputManager::WasHeld(KeyCode key) const {
    const auto i = Index(key);
    return i < previous_.size() && previous_.test(i);
}

bool InputManager::GetKey(KeyCode key) const {
    return Held(key);
}
bool InputManager::GetKeyDown(KeyCode key) const {
    return Held(key) && !WasHeld(key);
}
bool InputManager::GetKeyUp(KeyCode key) const {
    return !Held(key) && WasHeld(key);
}

bool InputManager::GetKey(std::string_view keyName) const {
    auto key = KeyNamed(keyName);
    return key && GetKey(*key);
}

bool InputManager::GetKeyDown(std::string_view keyName) const {
    auto key = KeyNamed(keyName);
    return key && GetKeyDown(*key);
}

bool InputManager::GetKeyUp(std::string_view keyName) const {
    auto key = KeyNamed(keyName);
    return key && GetKeyUp(*key);
}

std::vector<std::string> InputManager::GetJoystickNames() const {
    std::vector<std::string> names;
    for (size_t slot = 0; slot < joysticks_.size(); ++slot) {
        if (joysticks_[slot]) {
            // Grows the list only as far as a connected slot and fills gaps with empty names: pads
            // in slots 1 and 3 give three entries, and no pads give an empty list.
            names.resize(slot + 1);
            names[slot] = joysticks_[slot]->state.name;
        }
    }
    return names;
}

glm::vec2 InputManager::MousePosition() const {
    return mousePosition_;
}

// Mouse0 already includes the primary finger through UpdateHeldKeys, so mouse and touch need no
// separate handling here.
PointerState InputManager::Pointer() const {
    PointerState pointer;
    pointer.present = pointerSeen_;
    pointer.position = mousePosition_;
    pointer.held = GetKey(KeyCode::Mouse0);
    pointer.pressedThisFrame = GetKeyDown(KeyCode::Mouse0);
    pointer.releasedThisFrame = GetKeyUp(KeyCode::Mouse0);
    return pointer;
}

}  // namespace orbrace
