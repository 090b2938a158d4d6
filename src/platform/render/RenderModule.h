#pragma once

#include "platform/core/Result.h"
#include "platform/render/RenderOptions.h"

namespace orbrace {

class ComponentRegistry;
class Engine;

// Registers this subsystem's scene components.
void RegisterRenderComponents(ComponentRegistry& registry);
// Adds this subsystem's services to the engine (null backends when headless).
Status InstallRender(Engine& engine, bool headless, const RenderOptions& options);

}  // namespace orbrace
