/*
 * Reaches a tween through a weak pointer, locked anew in each call, so a handle never keeps a
 * tween alive and calls on an expired one change nothing. Setters write the tween's public set-up
 * fields directly, which the tween reads as it starts, advances or ends, so they belong before its
 * first update.
 */
#include "platform/tween/TweenHandle.h"

#include <algorithm>

#include "platform/tween/Tween.h"

namespace orbrace {

bool TweenHandle::IsActive() const {
    auto tween = tween_.lock();
    return tween && tween->IsActive();
}

void TweenHandle::Kill(bool complete) const {
    if (auto tween = tween_.lock()) {
        tween->Kill(complete);
    }
}

TweenHandle TweenHandle::SetEase(Ease ease) const {
    if (auto tween = tween_.lock()) {
        tween->ease = ease;
        // A non-empty curve wins over `ease` in `Tween::Eased`, so an earlier curve has to go for
        // this easing to show.
        tween->curve.reset();
    }
    return *this;
}

TweenHandle TweenHandle::SetEase(const AnimationCurve& curve) const {
    if (auto tween = tween_.lock()) {
        // The tween owns a copy, so the caller's curve may be changed or destroyed afterwards.
        tween->curve = std::make_shared<const AnimationCurve>(curve);
    }
    return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
    if (auto tween = tween_.lock()) {
        tween->delay = std::max(0.0f, seconds);
    }
    return *this;
}

TweenHandle TweenHandle::SetLoops(int count, LoopType type) const {
    if (auto tween = tween_.lock()) {
        // Any negative count becomes -1 (endless) and 0 becomes 1: -5 gives -1, 0 gives 1, 3 stays
        // 3.
        tween->loops = count < 0 ? -1 : std::max(count, 1);
        tween->loopType = type;
    }
    return *this;
}

TweenHandle TweenHandle::SetUnscaled(bool unscaled) const {
    if (auto tween = tween_.lock()) {
        tween->unscaled = unscaled;
    }
    return *this;
}

TweenHandle TweenHandle::SetRelative(bool relative) const {
    if (auto tween = tween_.lock()) {
        tween->relative = relative;
    }
    return *this;
}

TweenHandle TweenHandle::SetBlendable(bool blendable) const {
    if (auto tween = tween_.lock()) {
        tween->blendable = blendable;
    }
    return *this;
}

TweenHandle TweenHandle::SetTarget(const void* target) const {
    if (auto tween = tween_.lock()) {
        tween->target = target;
    }
    return *this;
}

TweenHandle TweenHandle::SetLink(const Object& object) const {
    if (auto tween = tween_.lock()) {
        // `hasLink` stays true after the object dies, which is how `LinkAlive` tells a lost link
        // from a tween that never had one.
        tween->hasLink = true;
        tween->link = Ref<Object>(const_cast<Object*>(&object));
    }
    return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> action) const {
    if (auto tween = tween_.lock()) {
        tween->onComplete = std::move(action);
    }
    return *this;
}

float TweenHandle::Duration() const {
    auto tween = tween_.lock();
    return tween ? tween->Duration() : 0.0f;
}

}  // namespace orbrace
