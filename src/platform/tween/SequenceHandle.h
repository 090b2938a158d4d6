#pragma once

#include <functional>
#include <memory>

#include "platform/tween/TweenHandle.h"

namespace orbrace {

class Sequence;

// A handle to a sequence being built (Tweens::NewSequence()): tweens placed on it leave the
// manager and run on the sequence's timeline. Build it in the frame it is created.
class SequenceHandle : public TweenHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(const std::shared_ptr<Sequence>& sequence);

    SequenceHandle Append(const TweenHandle& tween) const;
    SequenceHandle Join(const TweenHandle& tween) const;
    SequenceHandle Insert(float atSeconds, const TweenHandle& tween) const;
    SequenceHandle AppendInterval(float seconds) const;
    SequenceHandle AppendCallback(std::function<void()> callback) const;
    SequenceHandle InsertCallback(float atSeconds, std::function<void()> callback) const;

private:
    std::shared_ptr<Sequence> Get() const;
};

}  // namespace orbrace
