#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/routine/CustomWaitCondition.h"
#include "platform/routine/Routine.h"
#include "platform/routine/RoutineHandle.h"
#include "platform/routine/Wait.h"

namespace orbrace {

// A custom wait condition that starts several waits at once, as frame routines of
// `activator`, and is over once `matchCount` of them have finished (all of them when
// `matchCount` is 0 or less). The waits start during construction, so one that finishes
// before the first poll is counted.
class WaitMultiple final : public CustomWaitCondition {
public:
    WaitMultiple(Component& activator, int matchCount, std::vector<Wait> instructionArray);
    WaitMultiple(Component& activator, std::vector<Wait> instructionArray);
    // The waits still running refer to this object; they go with it.
    ~WaitMultiple() override;
    WaitMultiple(const WaitMultiple&) = delete;
    WaitMultiple& operator=(const WaitMultiple&) = delete;

    bool KeepWaiting() override;

    int CurrentMathCount() const { return currentMathCount; }
    int RequiredMathCount() const { return requiredMathCount; }

private:
    void Initialize(Component& pActivator, int matchCount, std::vector<Wait> instructionArray);
    Routine InstructionRoutine(Wait instruction);
    void StopAllRoutines();

    int currentMathCount = 0;
    int requiredMathCount = 0;
    Ref<Component> activator;
    std::vector<RoutineHandle> routineList;
};

}  // namespace orbrace
