/*
 * Builds a sequence through a weak handle: each call locks the sequence for its own length,
 * forwards the request and returns a copy of the handle, so calls chain. A call whose sequence or
 * tween has already gone does nothing.
 */
#include "platform/tween/SequenceHandle.h"

#include "platform/tween/Sequence.h"

namespace orbrace {

SequenceHandle::SequenceHandle(const std::shared_ptr<Sequence>& sequence)
    : TweenHandle(std::weak_ptr<Tween>(sequence)) {}

// The unchecked downcast holds because the only constructor here that stores a tween takes a
// `Sequence`; a default or expired handle yields null.
std::shared_ptr<Sequence> SequenceHandle::Get() const {
    return std::static_pointer_cast<Sequence>(Lock());
}

SequenceHandle SequenceHandle::Append(const TweenHandle& tween) const {
    auto s = Get();
    // Both locks must succeed; the strong reference then moves into the sequence, which needs it
    // once the manager drops nested tweens.
    if (auto t = tween.Lock(); s && t) {
        s->Append(std::move(t));
    }
    return *this;
}

SequenceHandle SequenceHandle::Join(const TweenHandle& tween) const {
    auto s = Get();
    if (auto t = tween.Lock(); s && t) {
        s->Join(std::move(t));
    }
    return *this;
}

SequenceHandle SequenceHandle::Insert(float atSeconds, const TweenHandle& tween) const {
    auto s = Get();
    if (auto t = tween.Lock(); s && t) {
        s->Insert(atSeconds, std::move(t));
    }
    return *this;
}

SequenceHandle SequenceHandle::AppendInterval(float seconds) const {
    if (auto s = Get()) {
        s->AppendInterval(seconds);
    }
    return *this;
}

SequenceHandle SequenceHandle::AppendCallback(std::function<void()> callback) const {
    if (auto s = Get()) {
        s->AppendCallback(std::move(callback));
    }
    return *this;
}

SequenceHandle SequenceHandle::InsertCallback(float atSeconds,
                                              std::function<void()> callback) const {
    if (auto s = Get()) {
        s->InsertCallback(atSeconds, std::move(callback));
    }
    return *this;
}

}  // namespace orbrace
