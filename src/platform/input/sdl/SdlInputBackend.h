#pragma once

// Backend-private: only src/platform includes this header.

#include <map>
#include <set>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/input/InputBackend.h"

namespace orbrace {

// Keyboard, mouse, touch and up to four gamepads through SDL. Gamepads use SDL's
// GameController API and its built-in mapping database (SDL_GAMECONTROLLERCONFIG and
// SDL_GAMECONTROLLERCONFIG_FILE are honoured by SDL itself); one plugged in while the game
// runs is opened on its device-added event.
class SdlInputBackend final : public InputBackend {
public:
    SdlInputBackend();
    ~SdlInputBackend() override;
    SdlInputBackend(const SdlInputBackend&) = delete;
    SdlInputBackend& operator=(const SdlInputBackend&) = delete;

    void Poll(RawInputState& state) override;

private:
    struct Pad {
        SDL_GameController* controller;
        SDL_JoystickID instanceId;
    };

    void OnEvent(const SDL_Event& event);
    void OpenPad(int deviceIndex);
    void ClosePad(SDL_JoystickID instanceId);
    void ReadKeyboard(RawInputState& state);
    void ReadMouse(RawInputState& state);
    void ReadPads(RawInputState& state) const;

    int listenerId_ = -1;
    bool controllersReady_ = false;
    // In connection order: joystick 1 is the first pad still connected.
    std::vector<Pad> pads_;
    std::map<SDL_FingerID, glm::vec2> touches_;
    // Keys and buttons that went down since the last poll, reported held once even if they
    // were released again before it, so a quick tap is never lost.
    std::set<SDL_Scancode> tappedKeys_;
    uint32_t tappedMouseButtons_ = 0;
    std::string typed_;
};

}  // namespace orbrace
