#pragma once

#include "platform/app/AppOptions.h"
#include "platform/core/Result.h"

namespace orbrace {

class ComponentRegistry;
class Engine;

// Registers this subsystem's scene components.
void RegisterPhysicsComponents(ComponentRegistry& registry);
// Adds this subsystem's services to the engine (null backends when headless).
Status InstallPhysics(Engine& engine, const AppOptions& options);

}  // namespace orbrace
