#include "platform/video/VideoModule.h"

#include "platform/core/Engine.h"

namespace orbrace {

void RegisterVideoComponents(ComponentRegistry& /*registry*/) {}

Status InstallVideo(Engine& /*engine*/, const AppOptions& /*options*/) { return {}; }

}  // namespace orbrace
