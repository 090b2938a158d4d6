#pragma once

#include <utility>

#include "platform/routine/Routine.h"
#include "platform/routine/RoutineHandle.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/routine/Task.h"
#include "platform/routine/Wait.h"

namespace orbrace {

// Starts a frame routine on `owner`; it runs at once up to its first pause. Refused (an
// empty handle, with a warning) when the owner's object is not active.
RoutineHandle StartRoutine(Component& owner, Routine routine);
// Stops one routine or task; nothing happens when it has already ended.
void StopRoutine(const RoutineHandle& handle);
// Stops the routine only when `owner` runs it.
void StopRoutine(const Component& owner, const RoutineHandle& handle);
// Stops the frame routines of `owner`; the tasks it owns go on.
void StopAllRoutines(const Component& owner);

// Starts a task without waiting for it (its result is dropped). It runs at once up to its
// first pause and belongs to the active scene.
template <class T>
RoutineHandle StartTask(Task<T> task) {
    auto frame = task.Release();
    return RoutineScheduler::I().StartInScene(frame, frame.promise());
}
// Starts a task owned by a component, for member tasks that use `this`:
//   RoutineHandle spin = StartTask(*this, Spin());
// It lives as long as its owner: when the owner is destroyed (or its scene unloaded) the task
// is destroyed where it waits, before the owner is freed, and never resumed. Unlike a
// routine it goes on while the owner's object is inactive, and StopAllRoutines leaves it;
// StopRoutine(handle) ends it. Refused (an empty handle, with a warning) when the owner has
// already been destroyed.
template <class T>
RoutineHandle StartTask(Component& owner, Task<T> task) {
    auto frame = task.Release();
    return RoutineScheduler::I().StartOwnedTask(owner, frame, frame.promise());
}

}  // namespace orbrace
