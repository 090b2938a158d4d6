#include "platform/input/InputModule.h"

#include "platform/core/Engine.h"

namespace orbrace {

void RegisterInputComponents(ComponentRegistry& /*registry*/) {}

Status InstallInput(Engine& /*engine*/, const AppOptions& /*options*/) { return {}; }

}  // namespace orbrace
