#pragma once

#include <functional>
#include <memory>

#include "platform/core/Component.h"
#include "platform/routine/CustomWaitCondition.h"
#include "platform/routine/RoutineHandle.h"
#include "platform/routine/Wait.h"

namespace orbrace {

// Shortcuts that run an action on a component after a wait, once or repeatedly. Each starts
// a frame routine on the component and returns its handle (StopRoutine ends it). The
// repeating forms reuse the same repeat wait every time and end only when stopped or when
// the component stops running routines.
class ScheduleExtension {
public:
    static RoutineHandle Schedule(Component& component, Wait wait, std::function<void()> action);
    static RoutineHandle Schedule(Component& component, std::shared_ptr<CustomWaitCondition> wait,
                                  std::function<void()> action);
    // `time` seconds of game time (scaled by the time scale).
    static RoutineHandle Schedule(Component& component, float time, std::function<void()> action);
    static RoutineHandle ScheduleAfterFrame(Component& component, std::function<void()> action);
    static RoutineHandle ScheduleRepeating(Component& component, Wait wait,
                                           std::function<void()> action, Wait repeatWait);
    static RoutineHandle ScheduleRepeating(Component& component,
                                           std::shared_ptr<CustomWaitCondition> wait,
                                           std::function<void()> action,
                                           std::shared_ptr<CustomWaitCondition> repeatWait);

    ScheduleExtension() = delete;
};

}  // namespace orbrace
