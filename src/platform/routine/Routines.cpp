/*
 * Passes routine starts and stops to the engine's scheduler; the stop that takes an owner first
 * checks that this component owns the routine.
 */
#include "platform/routine/Routines.h"

#include "platform/routine/RoutineState.h"

namespace orbrace {

RoutineHandle StartRoutine(Component& owner, Routine routine) {
    auto frame = routine.Release();
    return RoutineScheduler::I().StartOwned(owner, frame, frame.promise());
}

void StopRoutine(const RoutineHandle& handle) {
    RoutineScheduler::I().Stop(handle);
}

void StopRoutine(const Component& owner, const RoutineHandle& handle) {
    // Once the scheduler's record is gone the lock gives null and nothing is stopped.
    auto state = handle.State().lock();
    if (state && state->hasOwner && state->owner.Get() == &owner) {
        RoutineScheduler::I().Stop(handle);
    }
}

void StopAllRoutines(const Component& owner) {
    RoutineScheduler::I().StopAll(owner);
}

}  // namespace orbrace
