/*
 * Answers input queries by passing them to the InputManager of the current engine. The manager is
 * looked up anew on each call and not kept, so the answers follow whichever engine is current.
 * Without one, a query returns a neutral value: zero, false, an empty container or string, or a
 * default PointerState. Callers of the queries therefore need no null check of their own.
 */
#include "platform/input/Input.h"

#include "platform/core/Engine.h"
#include "platform/input/InputManager.h"

namespace orbrace {

// HasCurrent is asked before Current, so having no engine gives null; GetSystem's result is passed
// on unchanged and the methods below test it.
InputManager* Input::Manager() {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<InputManager>() : nullptr;
}

float Input::GetAxis(std::string_view axisName) {
    const InputManager* m = Manager();
    return m != nullptr ? m->GetAxis(axisName) : 0.0f;
}

float Input::GetAxisRaw(std::string_view axisName) {
    const InputManager* m = Manager();
    return m != nullptr ? m->GetAxisRaw(axisName) : 0.0f;
}

bool Input::GetButton(std::string_view buttonName) {
    const InputManager* m = Manager();
    return m != nullptr && m->GetButton(buttonName);
}

bool Input::GetButtonDown(std::string_view buttonName) {
    const InputManager* m = Manager();
    return m != nullptr && m->GetButtonDown(buttonName);
}

bool Input::GetButtonUp(std::string_view buttonName) {
    const InputManager* m = Manager();
    return m != nullptr && m->GetButtonUp(buttonName);
}

bool Input::GetKey(KeyCode key) {
    const InputManager* m = Manager();
    return m != nullptr && m->GetKey(key);
}

bool Input::GetKeyDown(KeyCode key) {
    const InputManager* m = Manager();
    return m != nullptr && m->GetKeyDown(key);
}

bool Input::GetKeyUp(KeyCode key) {
    const InputManager* m = Manager();
    return m != nullptr && m->GetKeyUp(key);
}

bool Input::GetKey(std::string_view keyName) {
    const InputManager* m = Manager();
    return m != nullptr && m->GetKey(keyName);
}

bool Input::GetKeyDown(std::string_view keyName) {
    const InputManager* m = Manager();
    return m != nullptr && m->GetKeyDown(keyName);
}

bool Input::GetKeyUp(std::string_view keyName) {
    const InputManager* m = Manager();
    return m != nullptr && m->GetKeyUp(keyName);
}

bool Input::GetMouseButton(int button) {
    // Mouse buttons are keys too: the number is mapped to a key and goes through GetKey, which
    // also covers the case without a manager.
    return GetKey(MouseButtonKey(button));
}
bool Input::GetMouseButtonDown(int button) {
    return GetKeyDown(MouseButtonKey(button));
}
bool Input::GetMouseButtonUp(int button) {
    return GetKeyUp(MouseButtonKey(button));
}

std::vector<std::string> Input::GetJoystickNames() {
    const InputManager* m = Manager();
    return m != nullptr ? m->GetJoystickNames() : std::vector<std::string>{};
}

glm::vec2 Input::mousePosition() {
    const InputManager* m = Manager();
    // Without a manager this is the top-left corner, which cannot be told from a real position
    // there.
    return m != nullptr ? m->MousePosition() : glm::vec2(0.0f);
}

std::vector<Touch> Input::touches() {
    const InputManager* m = Manager();
    return m != nullptr ? m->Touches() : std::vector<Touch>{};
}

int Input::touchCount() {
    const InputManager* m = Manager();
    // Takes the size of the manager's own list, the one touches() returns.
    return m != nullptr ? static_cast<int>(m->Touches().size()) : 0;
}

bool Input::anyKey() {
    const InputManager* m = Manager();
    return m != nullptr && m->AnyKey();
}

bool Input::anyKeyDown() {
    const InputManager* m = Manager();
    return m != nullptr && m->AnyKeyDown();
}

bool Input::typesText() {
    const InputManager* m = Manager();
    // Also false without a manager, when typed() is empty for lack of a source rather than of
    // typing.
    return m != nullptr && m->TypesText();
}

std::string Input::typed() {
    const InputManager* m = Manager();
    return m != nullptr ? m->Typed() : std::string();
}

PointerState Input::Pointer() {
    const InputManager* m = Manager();
    return m != nullptr ? m->Pointer() : PointerState{};
}

}  // namespace orbrace
