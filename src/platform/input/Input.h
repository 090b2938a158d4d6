#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/KeyCode.h"
#include "platform/input/PointerState.h"
#include "platform/input/Touch.h"

namespace orbrace {

class InputManager;

// The game's view of the input manager of the running engine. Without one (a tool with no
// input service), axes read 0 and keys and buttons read released.
class Input {
public:
    static InputManager* Manager();

    static float GetAxis(std::string_view axisName);
    static float GetAxisRaw(std::string_view axisName);
    static bool GetButton(std::string_view buttonName);
    static bool GetButtonDown(std::string_view buttonName);
    static bool GetButtonUp(std::string_view buttonName);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetKey(std::string_view keyName);
    static bool GetKeyDown(std::string_view keyName);
    static bool GetKeyUp(std::string_view keyName);

    // Mouse buttons: 0 left (or the first finger), 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static std::vector<std::string> GetJoystickNames();
    // Screen pixels, origin top-left.
    static glm::vec2 mousePosition();
    static std::vector<Touch> touches();
    static int touchCount();
    static bool anyKey();
    static bool anyKeyDown();
    // What the keys typed this frame in the player's keyboard layout (UTF-8); typesText() is
    // false where the devices cannot say.
    static bool typesText();
    static std::string typed();
    // The UI event system's pointer source.
    static PointerState Pointer();
};

}  // namespace orbrace
