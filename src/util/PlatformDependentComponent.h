#pragma once

#include "platform/core/ComponentRegistry.h"
#include "platform/core/EnumTraits.h"

namespace orbrace {

// Keeps its object only on the platforms ticked for it; elsewhere it deactivates or destroys
// the object, on its own at the moment `call` names, or when Execute is called.
class PlatformDependentComponent final : public Component {
public:
    enum class Call {
        None = 0,
        WhenCreated = 1,
        FirstFrame = 2,
        EveryFrame = 3,
        EveryFrameLate = 4
    };
    enum class Action { None = 0, Disable = 1, Destroy = 2, DestroyAtOnce = 3 };

    Call call = Call::EveryFrameLate;
    Action unavailableAction = Action::Disable;
    // The platforms on which the object stays.
    bool Windows = false;
    bool MacOS = false;
    bool Linux = false;
    bool WebPlayer = false;
    bool Android = false;
    bool iOS = false;
    bool WindowsPhone8 = false;
    bool WindowsStore = false;
    bool WebGL = false;

    // Applies the rule now: nothing on a ticked platform, otherwise `unavailableAction`.
    void Execute();

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    static void Reflect(TypeBuilder<PlatformDependentComponent>& t);

private:
    bool IsAvailable() const;
};

ORBRACE_ENUM_NAMES(PlatformDependentComponent::Call,
                   {"None", PlatformDependentComponent::Call::None},
                   {"WhenCreated", PlatformDependentComponent::Call::WhenCreated},
                   {"FirstFrame", PlatformDependentComponent::Call::FirstFrame},
                   {"EveryFrame", PlatformDependentComponent::Call::EveryFrame},
                   {"EveryFrameLate", PlatformDependentComponent::Call::EveryFrameLate});
ORBRACE_ENUM_NAMES(PlatformDependentComponent::Action,
                   {"None", PlatformDependentComponent::Action::None},
                   {"Disable", PlatformDependentComponent::Action::Disable},
                   {"Destroy", PlatformDependentComponent::Action::Destroy},
                   {"DestroyAtOnce", PlatformDependentComponent::Action::DestroyAtOnce});

}  // namespace orbrace
