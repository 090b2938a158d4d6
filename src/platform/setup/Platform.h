#pragma once

// Registering and installing every platform subsystem, for the app, the tools and tests.

#include "platform/core/Result.h"
#include "platform/setup/PlatformOptions.h"

namespace orbrace {

class ComponentRegistry;
class Engine;

// Registers the engine layer's own components (colliders, renderers, UI widgets, ...).
void RegisterPlatformComponents(ComponentRegistry& registry);
// Adds every platform service to the engine in frame order, choosing real or null backends.
Status InstallPlatform(Engine& engine, const PlatformOptions& options);

}  // namespace orbrace
