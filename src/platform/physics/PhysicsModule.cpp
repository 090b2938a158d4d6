#include "platform/physics/PhysicsModule.h"

#include "platform/core/Engine.h"

namespace orbrace {

void RegisterPhysicsComponents(ComponentRegistry& /*registry*/) {}

Status InstallPhysics(Engine& /*engine*/, const AppOptions& /*options*/) { return {}; }

}  // namespace orbrace
