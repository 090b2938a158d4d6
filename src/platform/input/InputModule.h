#pragma once

#include "platform/core/Result.h"

namespace orbrace {

class ComponentRegistry;
class Engine;

// Registers this subsystem's scene components.
void RegisterInputComponents(ComponentRegistry& registry);
// Adds this subsystem's services to the engine (null backends when headless).
Status InstallInput(Engine& engine, bool headless);

}  // namespace orbrace
