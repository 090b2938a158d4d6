#pragma once

#include <coroutine>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/routine/Wait.h"

namespace orbrace {

class RoutineScheduler;
struct RoutinePromiseBase;

// The scheduler's record of one started routine or task: its chain of coroutine frames
// (the root and, while it awaits a task, the innermost frame) and what it waits for.
struct RoutineState {
    enum class Phase : uint8_t { Update, Conditions, EndOfFrame };

    RoutineScheduler* scheduler = nullptr;
    std::coroutine_handle<> root;
    RoutinePromiseBase* rootPromise = nullptr;
    // The frame to resume: the root, or the innermost task it awaits.
    std::coroutine_handle<> current;
    Wait wait;
    // The frame number in which the wait began; nothing resumes in the frame it paused in,
    // except end-of-frame waits begun before that frame's end.
    long waitFrame = 0;
    bool waitBegunAtEndOfFrame = false;
    Phase phase = Phase::Update;

    // A frame routine runs while its component exists and its object has not stopped
    // being active since the start; an owned task only while its component exists.
    bool hasOwner = false;
    bool followsActivation = false;
    Ref<Component> owner;
    unsigned ownerDeactivations = 0;
    // A task runs while the scene that was active at its start is loaded.
    int sceneId = -1;

    bool running = false;
    bool stopRequested = false;
    bool finished = false;
};

}  // namespace orbrace
