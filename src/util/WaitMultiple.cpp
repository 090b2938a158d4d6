/*
 * Runs each given wait in its own routine on the activator and counts those that finish.
 * Initialize sets the target before it starts them, and KeepWaiting compares count and target when
 * polled. Routines left over are stopped once the target is reached or this object is destroyed,
 * since they write to its counter.
 */
#include "util/WaitMultiple.h"

#include "platform/routine/Routines.h"

namespace orbrace {

WaitMultiple::WaitMultiple(Component& activator, int matchCount,
                           std::vector<Wait> instructionArray) {
    Initialize(activator, matchCount, std::move(instructionArray));
}

WaitMultiple::WaitMultiple(Component& activator, std::vector<Wait> instructionArray) {
    Initialize(activator, 0, std::move(instructionArray));
}

WaitMultiple::~WaitMultiple() {
    StopAllRoutines();
}

void WaitMultiple::Initialize(Component& pActivator, int matchCount,
                              std::vector<Wait> instructionArray) {
    activator = Ref<Component>(pActivator);
    // Each wait counts once, so a target above their number is never reached. No waits and no
    // count give 0, which ends at the first poll.
    requiredMathCount = matchCount > 0 ? matchCount : static_cast<int>(instructionArray.size());
    routineList.reserve(instructionArray.size());
    for (Wait& instruction : instructionArray) {
        routineList.push_back(StartRoutine(pActivator, InstructionRoutine(std::move(instruction))));
    }
}

Routine WaitMultiple::InstructionRoutine(Wait instruction) {
    co_await std::move(instruction);
    ++currentMathCount;
}

bool WaitMultiple::KeepWaiting() {
    if (currentMathCount < requiredMathCount) {
        return true;
    }
    StopAllRoutines();
    return false;
}

void WaitMultiple::StopAllRoutines() {
    // KeepWaiting empties the list on success, so the destructor's later call returns here.
    if (!activator || routineList.empty()) {
        return;
    }
    for (const RoutineHandle& routine : routineList) {
        if (routine) {
            StopRoutine(*activator, routine);
        }
    }
    routineList.clear();
}

}  // namespace orbrace
