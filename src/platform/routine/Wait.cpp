/*
 * Builds, copies, destroys and polls waits whose payloads share one union, where kind_ tells which
 * member is alive. The factories for polled kinds construct an empty payload and then assign the
 * caller's object to it. Copying, moving and destroying pick the member through one switch, and
 * IsDone answers for the polled kinds.
 */
#include "platform/routine/Wait.h"

#include <cassert>
#include <memory>

namespace orbrace {

// Hands over a pointer to member, so the generic lambdas below see the payload's real type and one
// switch serves construction, copy, move and destruction. Plain kinds make no call.
template <class Act>
void Wait::ForPayloadOf(Kind kind, Act act) {
    switch (kind) {
        case Kind::Until:
        case Kind::While:
            act(&Wait::predicate_);
            break;
        case Kind::Condition:
            act(&Wait::condition_);
            break;
        case Kind::Tween:
            act(&Wait::tween_);
            break;
        case Kind::Routine:
            act(&Wait::routine_);
            break;
        default:
            break;
    }
}

Wait::Wait(Kind kind) : kind_(kind) {
    // A union member must be alive before the factories can assign to it.
    if (IsPolled()) {
        ForPayloadOf(kind_, [this](auto member) { std::construct_at(&(this->*member)); });
    } else {
        time_ = 0.0;
    }
}

Wait& Wait::operator=(const Wait& other) {
    if (this != &other) {
        // Copying first means that a copy that throws leaves this Wait unchanged.
        Wait copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Wait& Wait::operator=(Wait&& other) noexcept {
    if (this != &other) {
        // The old payload must go while kind_ still names it; after the next line the wrong member
        // would be destroyed.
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
    ForPayloadOf(kind_, [&](auto member) { std::construct_at(&(this->*member), other.*member); });
}

void Wait::MovePayload(Wait& other) noexcept {
    ForPayloadOf(
        kind_, [&](auto member) { std::construct_at(&(this->*member), std::move(other.*member)); });
}

void Wait::DestroyPayload() noexcept {
    ForPayloadOf(kind_, [this](auto member) { std::destroy_at(&(this->*member)); });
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
    // The aliasing constructor with an empty owner stores just the address, so dropping the Wait
    // does not delete the caller's condition.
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
        // Plain kinds do not get here: IsOverAtOnce tests IsPolled first, and IsOver answers for
        // them itself.
        default:
            return false;
    }
}

}  // namespace orbrace
