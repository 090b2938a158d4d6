/*
 * Reads the devices through SDL in two ways. A window event listener gathers what happens between
 * polls (taps, typed text, finger changes, pads coming and going), while Poll samples the current
 * keyboard, mouse and pad state. Poll pumps events first so that the listener's buffers are up to
 * date, then merges them with the sampled state. Taps and text are emptied after one poll; fingers
 * and open pads stay until an event removes them.
 */
#include "platform/input/sdl/SdlInputBackend.h"

#include <algorithm>
#include <utility>

#include "platform/log/Log.h"
#include "platform/render/sdl/SdlWindow.h"

namespace orbrace {

namespace {

// SDL scancodes (the key's place on the keyboard, so W/S work on any layout) to our codes.
const std::pair<SDL_Scancode, KeyCode> KEY_MAP[] = {
    {SDL_SCANCODE_BACKSPACE, KeyCode::Backspace},
    {SDL_SCANCODE_TAB, KeyCode::Tab},
    {SDL_SCANCODE_RETURN, KeyCode::Return},
    {SDL_SCANCODE_PAUSE, KeyCode::Pause},
    {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
    {SDL_SCANCODE_SPACE, KeyCode::Space},
    {SDL_SCANCODE_0, KeyCode::Alpha0},
    {SDL_SCANCODE_MINUS, KeyCode::Minus},
    {SDL_SCANCODE_PERIOD, KeyCode::Period},
    {SDL_SCANCODE_1, KeyCode::Alpha1},
    {SDL_SCANCODE_2, KeyCode::Alpha2},
    {SDL_SCANCODE_3, KeyCode::Alpha3},
    {SDL_SCANCODE_4, KeyCode::Alpha4},
    {SDL_SCANCODE_5, KeyCode::Alpha5},
    {SDL_SCANCODE_6, KeyCode::Alpha6},
    {SDL_SCANCODE_7, KeyCode::Alpha7},
    {SDL_SCANCODE_8, KeyCode::Alpha8},
    {SDL_SCANCODE_9, KeyCode::Alpha9},
    {SDL_SCANCODE_A, KeyCode::A},
    {SDL_SCANCODE_B, KeyCode::B},
    {SDL_SCANCODE_C, KeyCode::C},
    {SDL_SCANCODE_D, KeyCode::D},
    {SDL_SCANCODE_E, KeyCode::E},
    {SDL_SCANCODE_F, KeyCode::F},
    {SDL_SCANCODE_G, KeyCode::G},
    {SDL_SCANCODE_H, KeyCode::H},
    {SDL_SCANCODE_I, KeyCode::I},
    {SDL_SCANCODE_J, KeyCode::J},
    {SDL_SCANCODE_K, KeyCode::K},
    {SDL_SCANCODE_L, KeyCode::L},
    {SDL_SCANCODE_M, KeyCode::M},
    {SDL_SCANCODE_N, KeyCode::N},
    {SDL_SCANCODE_O, KeyCode::O},
    {SDL_SCANCODE_P, KeyCode::P},
    {SDL_SCANCODE_Q, KeyCode::Q},
    {SDL_SCANCODE_R, KeyCode::R},
    {SDL_SCANCODE_S, KeyCode::S},
    {SDL_SCANCODE_T, KeyCode::T},
    {SDL_SCANCODE_U, KeyCode::U},
    {SDL_SCANCODE_V, KeyCode::V},
    {SDL_SCANCODE_W, KeyCode::W},
    {SDL_SCANCODE_X, KeyCode::X},
    {SDL_SCANCODE_Y, KeyCode::Y},
    {SDL_SCANCODE_Z, KeyCode::Z},
    {SDL_SCANCODE_DELETE, KeyCode::Delete},
    {SDL_SCANCODE_KP_0, KeyCode::Keypad0},
    {SDL_SCANCODE_KP_1, KeyCode::Keypad1},
    {SDL_SCANCODE_KP_2, KeyCode::Keypad2},
    {SDL_SCANCODE_KP_3, KeyCode::Keypad3},
    {SDL_SCANCODE_KP_4, KeyCode::Keypad4},
    {SDL_SCANCODE_KP_5, KeyCode::Keypad5},
    {SDL_SCANCODE_KP_6, KeyCode::Keypad6},
    {SDL_SCANCODE_KP_7, KeyCode::Keypad7},
    {SDL_SCANCODE_KP_8, KeyCode::Keypad8},
    {SDL_SCANCODE_KP_9, KeyCode::Keypad9},
    {SDL_SCANCODE_KP_PERIOD, KeyCode::KeypadPeriod},
    {SDL_SCANCODE_KP_DIVIDE, KeyCode::KeypadDivide},
    {SDL_SCANCODE_KP_MULTIPLY, KeyCode::KeypadMultiply},
    {SDL_SCANCODE_KP_MINUS, KeyCode::KeypadMinus},
    {SDL_SCANCODE_KP_PLUS, KeyCode::KeypadPlus},
    {SDL_SCANCODE_KP_ENTER, KeyCode::KeypadEnter},
    {SDL_SCANCODE_UP, KeyCode::UpArrow},
    {SDL_SCANCODE_DOWN, KeyCode::DownArrow},
    {SDL_SCANCODE_RIGHT, KeyCode::RightArrow},
    {SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
    {SDL_SCANCODE_INSERT, KeyCode::Insert},
    {SDL_SCANCODE_HOME, KeyCode::Home},
    {SDL_SCANCODE_END, KeyCode::End},
    {SDL_SCANCODE_PAGEUP, KeyCode::PageUp},
    {SDL_SCANCODE_PAGEDOWN, KeyCode::PageDown},
    {SDL_SCANCODE_F1, KeyCode::F1},
    {SDL_SCANCODE_F2, KeyCode::F2},
    {SDL_SCANCODE_F3, KeyCode::F3},
    {SDL_SCANCODE_F4, KeyCode::F4},
    {SDL_SCANCODE_F5, KeyCode::F5},
    {SDL_SCANCODE_F6, KeyCode::F6},
    {SDL_SCANCODE_F7, KeyCode::F7},
    {SDL_SCANCODE_F8, KeyCode::F8},
    {SDL_SCANCODE_F9, KeyCode::F9},
    {SDL_SCANCODE_F10, KeyCode::F10},
    {SDL_SCANCODE_F11, KeyCode::F11},
    {SDL_SCANCODE_F12, KeyCode::F12},
    {SDL_SCANCODE_RSHIFT, KeyCode::RightShift},
    {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},
    {SDL_SCANCODE_RCTRL, KeyCode::RightControl},
    {SDL_SCANCODE_LCTRL, KeyCode::LeftControl},
    {SDL_SCANCODE_RALT, KeyCode::RightAlt},
    {SDL_SCANCODE_LALT, KeyCode::LeftAlt},
};

// SDL's game-controller buttons and axes are numbered in the standard layout the input
// manager uses (south, east, west, north, back, guide, start, sticks, shoulders, d-pad,
// extra), so a button's SDL number is its joystick button number.
constexpr int PAD_BUTTONS =
    std::min<int>(SDL_CONTROLLER_BUTTON_MAX, input_limits::JOYSTICK_BUTTON_COUNT);
// The smaller count keeps the loops in ReadPads inside both SDL's enum and the RawJoystick arrays;
// anything beyond it is not reported.
constexpr int PAD_AXES = std::min<int>(SDL_CONTROLLER_AXIS_MAX, input_limits::JOYSTICK_AXIS_COUNT);

// Sint16 reaches one step further below zero than above: -32768 / 32767 is about -1.00003, which
// the clamp brings back to -1. 32767 gives exactly 1.
float AxisValue(Sint16 raw) {
    return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}

}  // namespace

SdlInputBackend::SdlInputBackend() {
    // A failure here is not fatal: keyboard, mouse and touch work without this subsystem, and the
    // flag stays false so that the destructor does not quit what was never started.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning("Gamepads are not available: {}", SDL_GetError());
    } else {
        controllersReady_ = true;
        // Pads present at start also arrive as device-added events; opening happens there.
    }
    // The listener captures `this`, so it must be removed before the object goes away; the id is
    // kept for that.
    listenerId_ = SdlWindow::AddEventListener([this](const SDL_Event& e) { OnEvent(e); });
}

SdlInputBackend::~SdlInputBackend() {
    // Goes first, so that no event can reach OnEvent while the pads are being closed.
    SdlWindow::RemoveEventListener(listenerId_);
    for (const Pad& pad : pads_) {
        // The pads must be closed while the subsystem is still running, hence before the quit
        // below.
        SDL_GameControllerClose(pad.controller);
    }
    if (controllersReady_) {
        // SDL counts subsystem starts, so this undoes only the constructor's own successful start.
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

// The device index is only SDL's current position in its device list and can shift as devices come
// and go. The instance id names one connection for as long as it lasts, so that is what gets
// stored and compared.
void SdlInputBackend::OpenPad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) {
        Log::Warning("Joystick \"{}\" has no gamepad mapping and is ignored",
                     SDL_JoystickNameForIndex(deviceIndex));
        return;
    }
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    const bool known =
        std::any_of(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.instanceId == id; });
    // A pad announced twice must not get a second entry, or ReadPads would report it as two
    // joysticks.
    if (known) {
        return;
    }
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        Log::Warning("Cannot open gamepad {}: {}", deviceIndex, SDL_GetError());
        return;
    }
    pads_.push_back({controller, id});
    Log::Info("Gamepad connected: {}", SDL_GameControllerName(controller));
}

void SdlInputBackend::ClosePad(SDL_JoystickID instanceId) {
    auto it = std::find_if(pads_.begin(), pads_.end(),
                           [instanceId](const Pad& p) { return p.instanceId == instanceId; });
    // Not every removed device has an entry, for example one whose opening failed.
    if (it == pads_.end()) {
        return;
    }
    // The name has to be read before the close, which ends the life of the controller handle.
    Log::Info("Gamepad disconnected: {}", SDL_GameControllerName(it->controller));
    SDL_GameControllerClose(it->controller);
    // Erasing keeps the order of the remaining pads, so those behind the removed one move up by
    // one.
    pads_.erase(it);
}

void SdlInputBackend::OnEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // The same field means two things: a device index in the added event, an instance id
            // in the removed event.
            OpenPad(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            ClosePad(event.cdevice.which);
            break;
        case SDL_KEYDOWN:
            // Auto-repeat does not count as a tap. Otherwise a key released just after a repeat
            // event would be reported held for one poll too many.
            if (event.key.repeat == 0) {
                tappedKeys_.insert(event.key.keysym.scancode);
            }
            break;
        case SDL_TEXTINPUT:
            // Appends, because several text events can arrive between two polls.
            typed_ += event.text.text;
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also makes mouse events out of touches, marked with this id; they are skipped so
            // that a finger does not count as a tapped mouse button too.
            if (event.button.which != SDL_TOUCH_MOUSEID) {
                // SDL_BUTTON(n) is 1 << (n - 1), the same bit layout SDL_GetMouseState returns:
                // the right button, 3, sets bit value 4. ReadMouse can therefore simply OR the
                // two.
                tappedMouseButtons_ |= SDL_BUTTON(event.button.button);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION: {
            // Finger positions come normalised to the window.
            const SdlWindow* window = SdlWindow::Current();
            const float w = window != nullptr ? static_cast<float>(window->Width()) : 1.0f;
            const float h = window != nullptr ? static_cast<float>(window->Height()) : 1.0f;
            // Inserts or overwrites, so down and motion share one case. On a window 1280 pixels
            // wide, x = 0.5 becomes 640; with no window the factor 1 leaves the position
            // normalised.
            touches_[event.tfinger.fingerId] = {event.tfinger.x * w, event.tfinger.y * h};
            break;
        }
        case SDL_FINGERUP:
            touches_.erase(event.tfinger.fingerId);
            break;
        case SDL_WINDOWEVENT:
            // The system takes the fingers along with the focus and sends no finger-up.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                touches_.clear();
            }
            break;
        default:
            break;
    }
}

void SdlInputBackend::ReadKeyboard(RawInputState& state) {
    int count = 0;
    // The array belongs to SDL, is indexed by scancode and must not be freed. It reflects the
    // events pumped so far, which is why Poll pumps before calling this.
    const Uint8* keys = SDL_GetKeyboardState(&count);
    for (const auto& [scancode, key] : KEY_MAP) {
        const bool held = scancode < count && keys[scancode] != 0;
        // A key pressed and released between two polls reads as up in the array but is in
        // tappedKeys_, so it is reported held now and, with the set cleared below, up at the next
        // poll. A key found in both places is still added once.
        if (held || tappedKeys_.count(scancode) > 0) {
            state.keysHeld.push_back(key);
        }
    }
    tappedKeys_.clear();
}

void SdlInputBackend::ReadMouse(RawInputState& state) {
    int x = 0;
    int y = 0;
    const Uint32 buttons = SDL_GetMouseState(&x, &y) | tappedMouseButtons_;
    // Cleared once merged, so a quick click shows as held for a single poll.
    tappedMouseButtons_ = 0;
    // Window coordinates to drawable pixels (they differ on high-density screens).
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    if (const SdlWindow* window = SdlWindow::Current()) {
        int logicalW = 0;
        int logicalH = 0;
        SDL_GetWindowSize(window->Handle(), &logicalW, &logicalH);
        // Guards the divisions; without a window or with a zero size the scale stays 1. A window
        // 800 units wide with 1600 drawable pixels gives a scale of 2, so x = 100 becomes 200.
        if (logicalW > 0 && logicalH > 0) {
            scaleX = static_cast<float>(window->Width()) / static_cast<float>(logicalW);
            scaleY = static_cast<float>(window->Height()) / static_cast<float>(logicalH);
        }
    }
    state.mousePosition = {static_cast<float>(x) * scaleX, static_cast<float>(y) * scaleY};
    // SDL numbers mouse buttons 1 left, 2 middle, 3 right; ours are 0 left, 1 right, 2 middle.
    state.mouseButtons[0] = (buttons & SDL_BUTTON_LMASK) != 0;
    state.mouseButtons[1] = (buttons & SDL_BUTTON_RMASK) != 0;
    state.mouseButtons[2] = (buttons & SDL_BUTTON_MMASK) != 0;
    state.mouseButtons[3] = (buttons & SDL_BUTTON_X1MASK) != 0;
    state.mouseButtons[4] = (buttons & SDL_BUTTON_X2MASK) != 0;
}

void SdlInputBackend::ReadPads(RawInputState& state) const {
    for (const Pad& pad : pads_) {
        RawJoystick joystick;
        joystick.deviceId = static_cast<int>(pad.instanceId);
        const char* name = SDL_GameControllerName(pad.controller);
        // SDL may return null for a pad without a name, and a std::string must not be built from
        // null.
        joystick.name = name != nullptr ? name : "Gamepad";
        for (int a = 0; a < PAD_AXES; ++a) {
            const Sint16 raw =
                SDL_GameControllerGetAxis(pad.controller, static_cast<SDL_GameControllerAxis>(a));
            // Triggers report 0..32767.
            joystick.axes[static_cast<size_t>(a)] = AxisValue(raw);
        }
        for (int b = 0; b < PAD_BUTTONS; ++b) {
            joystick.buttons[static_cast<size_t>(b)] =
                SDL_GameControllerGetButton(pad.controller,
                                            static_cast<SDL_GameControllerButton>(b)) != 0;
        }
        state.joysticks.push_back(std::move(joystick));
    }
}

// Keys, touches and joysticks are appended without clearing the lists first, so the caller must
// pass a state in which they are empty.
void SdlInputBackend::Poll(RawInputState& state) {
    // The window pumps events later in the frame; read them now so this frame sees them.
    SdlWindow::PumpEvents();
    ReadKeyboard(state);
    ReadMouse(state);
    // touches_ is not cleared here: a finger at rest sends no events, yet must be reported at
    // every poll until it lifts.
    for (const auto& [finger, position] : touches_) {
        state.touches.push_back({static_cast<int>(finger), position});
    }
    ReadPads(state);
    // Set even when nothing was typed, so an empty string then means no typing in this frame.
    state.typesText = true;
    state.typed = std::move(typed_);
    typed_.clear();
}

}  // namespace orbrace
