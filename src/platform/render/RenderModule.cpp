#include "platform/render/RenderModule.h"

#include "platform/core/Engine.h"

namespace orbrace {

void RegisterRenderComponents(ComponentRegistry& /*registry*/) {}

Status InstallRender(Engine& /*engine*/, const AppOptions& /*options*/) { return {}; }

}  // namespace orbrace
