/*
 * Turns waits and callbacks into routines on a component. The one-shot calls all end in Once and
 * the repeating ones in Repeating; the shorter overloads only build a Wait from a condition, a
 * number of seconds or the next frame, and forward it.
 */
#include "util/ScheduleExtension.h"

#include "platform/core/Time.h"
#include "platform/routine/Routines.h"

namespace orbrace {

namespace {
// The parameters are taken by value because the coroutine goes on after the scheduling call has
// returned; references to the caller's objects would dangle by then.
Routine Once(Wait wait, std::function<void()> action) {
    co_await std::move(wait);
    action();
}

Routine Repeating(Wait wait, std::function<void()> action, Wait repeatWait) {
    co_await std::move(wait);
    while (true) {
        // Taken afresh each round and before the action, so that the comparison below tells
        // whether the wait let at least one frame pass. If it did, no extra frame is added.
        const long frame = Time::frameCount();
        action();
        // Awaits a copy, which leaves repeatWait intact for the next round; moving it, as with the
        // first wait, would use it up.
        co_await Wait(repeatWait);
        // A repeat wait that is already over (a predicate that stays true) would otherwise
        // repeat without end inside one frame and hang the game: at most once a frame.
        if (Time::frameCount() == frame) {
            co_await Wait::NextFrame();
        }
    }
}
}  // namespace

RoutineHandle ScheduleExtension::Schedule(Component& component, Wait wait,
                                          std::function<void()> action) {
    return StartRoutine(component, Once(std::move(wait), std::move(action)));
}

RoutineHandle ScheduleExtension::Schedule(Component& component,
                                          std::shared_ptr<CustomWaitCondition> wait,
                                          std::function<void()> action) {
    return Schedule(component, Wait::For(std::move(wait)), std::move(action));
}

RoutineHandle ScheduleExtension::Schedule(Component& component, float time,
                                          std::function<void()> action) {
    return Schedule(component, Wait::Seconds(time), std::move(action));
}

RoutineHandle ScheduleExtension::ScheduleAfterFrame(Component& component,
                                                    std::function<void()> action) {
    return Schedule(component, Wait::NextFrame(), std::move(action));
}

RoutineHandle ScheduleExtension::ScheduleRepeating(Component& component, Wait wait,
                                                   std::function<void()> action, Wait repeatWait) {
    // The first wait delays only the first run: with 2 seconds and then 0.5, the action runs at
    // about 2, 2.5 and 3 seconds.
    return StartRoutine(component,
                        Repeating(std::move(wait), std::move(action), std::move(repeatWait)));
}

RoutineHandle ScheduleExtension::ScheduleRepeating(
    Component& component, std::shared_ptr<CustomWaitCondition> wait, std::function<void()> action,
    std::shared_ptr<CustomWaitCondition> repeatWait) {
    return ScheduleRepeating(component, Wait::For(std::move(wait)), std::move(action),
                             Wait::For(std::move(repeatWait)));
}

}  // namespace orbrace
