#include "platform/routine/RoutineModule.h"

#include "platform/core/Engine.h"

namespace orbrace {

void RegisterRoutineComponents(ComponentRegistry& /*registry*/) {}

Status InstallRoutine(Engine& /*engine*/, const AppOptions& /*options*/) { return {}; }

}  // namespace orbrace
