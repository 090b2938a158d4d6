/*
 * Applies one platform check from whichever lifecycle callback matches the chosen moment. Each
 * callback compares call with its own value and hands over to Execute, so at most one of them acts
 * for a given setting, and with None only an outside call does. Execute asks IsAvailable, which
 * compiles down to reading a single flag, and touches the object only when that flag is off.
 * Reflect publishes the settings and Execute under string names.
 */
#include "util/PlatformDependentComponent.h"

#include "platform/core/GameObject.h"

namespace orbrace {

void PlatformDependentComponent::Reflect(TypeBuilder<PlatformDependentComponent>& t) {
    t.Field("call", &PlatformDependentComponent::call)
        .Field("unavailableAction", &PlatformDependentComponent::unavailableAction)
        .Field("Windows", &PlatformDependentComponent::Windows)
        .Field("MacOS", &PlatformDependentComponent::MacOS)
        .Field("Linux", &PlatformDependentComponent::Linux)
        .Field("WebPlayer", &PlatformDependentComponent::WebPlayer)
        .Field("Android", &PlatformDependentComponent::Android)
        .Field("iOS", &PlatformDependentComponent::iOS)
        .Field("WindowsPhone8", &PlatformDependentComponent::WindowsPhone8)
        .Field("WindowsStore", &PlatformDependentComponent::WindowsStore)
        .Field("WebGL", &PlatformDependentComponent::WebGL)
        .Method("Execute", &PlatformDependentComponent::Execute);
}

bool PlatformDependentComponent::IsAvailable() const {
    // The flag of the platform this program is compiled for. The game is built for the Linux
    // desktop, so on this build it is always `Linux`; the other branches keep a port honest.
#if defined(__ANDROID__)
    return Android;
#elif defined(_WIN32)
    return Windows;
#elif defined(__APPLE__)
    return MacOS;
#elif defined(__EMSCRIPTEN__)
    return WebGL;
#else
    return Linux;
#endif
}

void PlatformDependentComponent::Execute() {
    if (IsAvailable()) {
        return;
    }
    GameObject& object = GetGameObject();
    // With the two repeating moments this runs again on later frames, so an object that other code
    // has activated again is deactivated once more.
    switch (unavailableAction) {
        case Action::None:
            break;
        case Action::Disable:
            object.SetActive(false);
            break;
        case Action::Destroy:
            Destroy(&object);
            break;
        case Action::DestroyAtOnce:
            // The component belongs to the object, so it may be gone when this call returns;
            // nothing after it may touch a member.
            DestroyImmediate(&object);
            break;
    }
}

void PlatformDependentComponent::Awake() {
    if (call == Call::WhenCreated) {
        Execute();
    }
}

void PlatformDependentComponent::Start() {
    if (call == Call::FirstFrame) {
        Execute();
    }
}

void PlatformDependentComponent::Update() {
    if (call == Call::EveryFrame) {
        Execute();
    }
}

void PlatformDependentComponent::LateUpdate() {
    // The default settings lead here, with every flag off and Disable as the action.
    if (call == Call::EveryFrameLate) {
        Execute();
    }
}

}  // namespace orbrace
