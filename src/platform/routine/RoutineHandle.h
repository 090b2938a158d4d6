#pragma once

#include <memory>

namespace orbrace {

struct RoutineState;

// Names one started frame routine or fire-and-forget task. It stays valid (and reads as not
// running) after the routine has ended, been stopped or been dropped with its scene.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state)
        : state_(std::move(state)), started_(true) {}

    // True when the handle came from a successful start, whether or not it still runs.
    explicit operator bool() const { return started_; }
    // True until the routine has ended, been stopped or been dropped.
    bool IsRunning() const;

    const std::weak_ptr<RoutineState>& State() const { return state_; }

private:
    std::weak_ptr<RoutineState> state_;
    bool started_ = false;
};

}  // namespace orbrace
