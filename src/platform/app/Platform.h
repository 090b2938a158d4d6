#pragma once

#include "platform/app/AppOptions.h"
#include "platform/core/Result.h"

namespace orbrace {

class ComponentRegistry;
class Engine;

// Registers the engine layer's own components (colliders, renderers, UI widgets, ...).
void RegisterPlatformComponents(ComponentRegistry& registry);
// Adds every platform service to the engine in frame order, choosing real or null backends.
Status InstallPlatform(Engine& engine, const AppOptions& options);

}  // namespace orbrace
