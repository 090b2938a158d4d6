#include "platform/routine/Wait.h"

#include <cassert>

namespace orbrace {

Wait Wait::Seconds(float seconds) {
    Wait w(Kind::GameSeconds);
    w.time_ = seconds;
    return w;
}

Wait Wait::RealSeconds(float seconds) {
    Wait w(Kind::RealSeconds);
    w.time_ = seconds;
    return w;
}

Wait Wait::Until(std::function<bool()> predicate) {
    assert(predicate);
    Wait w(Kind::Until);
    w.predicate_ = std::move(predicate);
    return w;
}

Wait Wait::While(std::function<bool()> predicate) {
    assert(predicate);
    Wait w(Kind::While);
    w.predicate_ = std::move(predicate);
    return w;
}

Wait Wait::For(std::shared_ptr<CustomWaitCondition> condition) {
    assert(condition);
    Wait w(Kind::Condition);
    w.condition_ = condition.get();
    w.ownedCondition_ = std::move(condition);
    return w;
}

Wait Wait::For(CustomWaitCondition& condition) {
    Wait w(Kind::Condition);
    w.condition_ = &condition;
    return w;
}

Wait Wait::ForTween(TweenHandle tween) {
    Wait w(Kind::Tween);
    w.tween_ = std::move(tween);
    return w;
}

Wait Wait::ForRoutine(RoutineHandle routine) {
    Wait w(Kind::Routine);
    w.routine_ = std::move(routine);
    return w;
}

bool Wait::IsDone() {
    switch (kind_) {
        case Kind::Until:
            return predicate_();
        case Kind::While:
            return !predicate_();
        case Kind::Condition:
            return !condition_->KeepWaiting();
        case Kind::Tween:
            return !tween_.IsActive();
        case Kind::Routine:
            return !routine_.IsRunning();
        default:
            return false;
    }
}

}  // namespace orbrace
