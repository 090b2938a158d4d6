#include "platform/tween/TweenModule.h"

#include "platform/core/Engine.h"

namespace orbrace {

void RegisterTweenComponents(ComponentRegistry& /*registry*/) {}

Status InstallTween(Engine& /*engine*/, const AppOptions& /*options*/) { return {}; }

}  // namespace orbrace
