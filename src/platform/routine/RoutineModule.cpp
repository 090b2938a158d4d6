/*
 * Hands the engine a scheduler built on its scene manager, which must happen before
 * RoutineScheduler::Instance is used; no components are registered.
 */
#include "platform/routine/RoutineModule.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/routine/RoutineScheduler.h"

namespace orbrace {

void RegisterRoutineComponents(ComponentRegistry& /*registry*/) {}

Status InstallRoutine(Engine& engine) {
    engine.AddSystem(std::make_unique<RoutineScheduler>(engine.Scenes()));
    return {};
}

}  // namespace orbrace
