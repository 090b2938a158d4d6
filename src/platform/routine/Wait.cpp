#include "platform/routine/Wait.h"

#include <cassert>
#include <memory>

namespace orbrace {

Wait::Wait(Kind kind) : kind_(kind) {
    switch (kind_) {
        case Kind::Until:
        case Kind::While:
            std::construct_at(&predicate_);
            break;
        case Kind::Condition:
            std::construct_at(&condition_);
            break;
        case Kind::Tween:
            std::construct_at(&tween_);
            break;
        case Kind::Routine:
            std::construct_at(&routine_);
            break;
        default:
            time_ = 0.0;
            break;
    }
}

Wait& Wait::operator=(const Wait& other) {
    if (this != &other) {
        Wait copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Wait& Wait::operator=(Wait&& other) noexcept {
    if (this != &other) {
        if (IsPolled()) {
            DestroyPayload();
        }
        kind_ = other.kind_;
        if (IsPolled()) {
            MovePayload(other);
        } else {
            time_ = other.time_;
        }
    }
    return *this;
}

void Wait::CopyPayload(const Wait& other) {
    switch (kind_) {
        case Kind::Until:
        case Kind::While:
            std::construct_at(&predicate_, other.predicate_);
            break;
        case Kind::Condition:
            std::construct_at(&condition_, other.condition_);
            break;
        case Kind::Tween:
            std::construct_at(&tween_, other.tween_);
            break;
        case Kind::Routine:
            std::construct_at(&routine_, other.routine_);
            break;
        default:
            time_ = other.time_;
            break;
    }
}

void Wait::MovePayload(Wait& other) noexcept {
    switch (kind_) {
        case Kind::Until:
        case Kind::While:
            std::construct_at(&predicate_, std::move(other.predicate_));
            break;
        case Kind::Condition:
            std::construct_at(&condition_, std::move(other.condition_));
            break;
        case Kind::Tween:
            std::construct_at(&tween_, std::move(other.tween_));
            break;
        case Kind::Routine:
            std::construct_at(&routine_, std::move(other.routine_));
            break;
        default:
            time_ = other.time_;
            break;
    }
}

void Wait::DestroyPayload() noexcept {
    switch (kind_) {
        case Kind::Until:
        case Kind::While:
            std::destroy_at(&predicate_);
            break;
        case Kind::Condition:
            std::destroy_at(&condition_);
            break;
        case Kind::Tween:
            std::destroy_at(&tween_);
            break;
        case Kind::Routine:
            std::destroy_at(&routine_);
            break;
        default:
            break;
    }
}

Wait Wait::Seconds(float seconds) {
    return Wait(Kind::GameSeconds, seconds);
}

Wait Wait::RealSeconds(float seconds) {
    return Wait(Kind::RealSeconds, seconds);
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
    w.condition_ = std::move(condition);
    return w;
}

Wait Wait::For(CustomWaitCondition& condition) {
    Wait w(Kind::Condition);
    w.condition_ =
        std::shared_ptr<CustomWaitCondition>(std::shared_ptr<CustomWaitCondition>(), &condition);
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
