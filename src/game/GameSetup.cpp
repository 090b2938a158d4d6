#include "game/GameSetup.h"

#include "platform/core/ComponentRegistry.h"
#include "util/PersistAcrossScenes.h"
#include "util/PlatformDependentComponent.h"
#include "util/SelfDestructOnReleaseBuild.h"

namespace orbrace {

void GameSetup::RegisterComponents(ComponentRegistry& registry) {
    registry.Register<PlatformDependentComponent>("PlatformDependentComponent");
    registry.Register<SelfDestructOnReleaseBuild>("SelfDestructOnReleaseBuild");
    registry.Register<PersistAcrossScenes>("PersistAcrossScenes");
}

GameHooks GameSetup::Hooks() {
    GameHooks hooks;
    hooks.registerComponents = &GameSetup::RegisterComponents;
    hooks.applyMode = [](const ModeOption&) {
        // The mode records arrive with the race; until then the option is only validated.
    };
    hooks.firstScene = [](const AppOptions&) { return std::string("Sandbox"); };
    return hooks;
}

}  // namespace orbrace
