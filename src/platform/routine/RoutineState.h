#pragma once

#include <coroutine>
#include <cstdint>
#include <cstring>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/routine/Wait.h"

namespace orbrace {

// The scheduler's record of one started routine or task: its chain of coroutine frames
// (the root and, while it awaits a task, the innermost frame) and what it waits for.
// The fields read at every frame's pass come first.
struct RoutineState {
    enum class Phase : uint8_t { Update, Conditions, EndOfFrame };
    static constexpr uint64_t NOT_VERIFIED = ~uint64_t{0};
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

    // The pass it waits for.
    Phase WaitPhase() const { return PhaseOf(status.waitKind); }

    // The frame to resume: the root, or the innermost task it awaits.
    std::coroutine_handle<> current;
    std::coroutine_handle<> root;
    // The frame number in which the wait began; nothing resumes in the frame it paused in,
    // except end-of-frame waits begun before that frame's end.
    long waitFrame = 0;
    // The scenes' structure change count at which the owner (or the task's scene) was last
    // found alive and active: while the count stands, nothing can have changed that.
    uint64_t verifiedAtChange = NOT_VERIFIED;
    // Seconds on the clock of a time wait.
    double deadline = 0.0;
    // What a pass asks first, in four bytes that are all zero for the commonest case: a
    // routine paused until the next frame, neither running, nor stopped, nor ended.
    struct Status {
        // The kind of `wait`, kept here so that a pass need not read the wait for plain kinds.
        Wait::Kind waitKind = Wait::Kind::NextFrame;
        bool running = false;
        // Asked to stop while running, or its root has ended: it goes once it has paused.
        bool stopRequested = false;
        bool finished = false;

        bool IsIdleOnNextFrame() const {
            static_assert(static_cast<uint8_t>(Wait::Kind::NextFrame) == 0);
            return Bytes(*this) == 0;
        }
        // Neither running, nor stopped, nor ended, whatever it waits for.
        bool IsIdle() const {
            constexpr Status FLAGS{Wait::Kind::NextFrame, true, true, true};
            return (Bytes(*this) & Bytes(FLAGS)) == 0;
        }
        static uint32_t Bytes(const Status& status) {
            uint32_t bytes = 0;
            std::memcpy(&bytes, &status, sizeof(bytes));
            return bytes;
        }
    };
    static_assert(sizeof(Status) == sizeof(uint32_t));
    Status status;
    bool waitBegunAtEndOfFrame = false;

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
    // Read for the timed and polled kinds only: a frame wait, decided on from its kind
    // alone, leaves it as it was.
    Wait* wait = nullptr;
    // Start order: routines of one phase resume in it, whatever phases they came through.
    uint64_t startOrder = 0;
};

}  // namespace orbrace
