#pragma once

#include <coroutine>
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/routine/Wait.h"

namespace orbrace {

// The scheduler's record of one started routine or task: its chain of coroutine frames
// (the root and, while it awaits a task, the innermost frame) and what it waits for.
// The fields read at every frame's pass come first.
struct RoutineState {
    enum class Phase : uint8_t { Update, Conditions, EndOfFrame };
    // The pass that resumes a routine waiting on `kind`.
    static constexpr Phase PhaseOf(Wait::Kind kind) {
        switch (kind) {
            case Wait::Kind::EndOfFrame:
                return Phase::EndOfFrame;
            case Wait::Kind::Condition:
                return Phase::Conditions;
            default:
                return Phase::Update;
        }
    }

    // The frame to resume: the root, or the innermost task it awaits.
    std::coroutine_handle<> current;
    std::coroutine_handle<> root;
    // The frame number in which the wait began; nothing resumes in the frame it paused in,
    // except end-of-frame waits begun before that frame's end.
    long waitFrame = 0;
    // Seconds on the clock of a time wait.
    double deadline = 0.0;
    // The kind of `wait`, kept here so that a pass need not read the wait for plain kinds.
    Wait::Kind waitKind = Wait::Kind::NextFrame;
    Phase phase = Phase::Update;
    bool waitBegunAtEndOfFrame = false;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;

    // A frame routine runs while its component exists and its object has not stopped
    // being active since the start; an owned task only while its component exists.
    bool hasOwner = false;
    bool followsActivation = false;
    unsigned ownerDeactivations = 0;
    // A task runs while the scene that was active at its start is loaded.
    int sceneId = -1;
    Ref<Component> owner;

    // What it waits for, where it is in the paused frame (the awaited temporary or local, or
    // the awaiter's copy), which lives until the frame resumes or is destroyed.
    // Null for a frame wait, decided on from its kind alone.
    Wait* wait = nullptr;
    // Start order: routines of one phase resume in it, whatever phases they came through.
    uint64_t startOrder = 0;
};

}  // namespace orbrace
