#pragma once

#include "platform/core/Result.h"

namespace orbrace {

class ComponentRegistry;
class Engine;

// Registers this subsystem's scene components.
void RegisterPhysicsComponents(ComponentRegistry& registry);
// Adds this subsystem's services to the engine (the same ones headless).
Status InstallPhysics(Engine& engine);

}  // namespace orbrace
