/*
 * Enters four helper component types in the registry, each under a string equal to its class name.
 * A further helper needs its own include and its own Register line here.
 */
#include "util/UtilRegistration.h"

#include "platform/core/ComponentRegistry.h"
#include "util/AutoColorizer.h"
#include "util/PersistAcrossScenes.h"
#include "util/PlatformDependentComponent.h"
#include "util/SelfDestructOnReleaseBuild.h"

namespace orbrace {

void RegisterUtilComponents(ComponentRegistry& registry) {
    registry.Register<PlatformDependentComponent>("PlatformDependentComponent");
    registry.Register<SelfDestructOnReleaseBuild>("SelfDestructOnReleaseBuild");
    registry.Register<PersistAcrossScenes>("PersistAcrossScenes");
    registry.Register<AutoColorizer>("AutoColorizer");
}

}  // namespace orbrace
