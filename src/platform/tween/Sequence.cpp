#include "platform/tween/Sequence.h"

#include <algorithm>
#include <cassert>

namespace orbrace {

void Sequence::Place(float start, std::shared_ptr<Tween> tween) {
    assert(tween && !HasStarted() && "sequences are built before they start");
    tween->MarkNested();
    lastStart_ = start;
    duration_ = std::max(duration_, start + tween->FullDuration());
    Item item;
    item.start = start;
    item.tween = std::move(tween);
    // Kept in order of start; equal starts keep the order they were added in.
    auto at = std::upper_bound(items_.begin(), items_.end(), start,
                               [](float s, const Item& i) { return s < i.start; });
    items_.insert(at, std::move(item));
}

void Sequence::Append(std::shared_ptr<Tween> tween) {
    Place(duration_, std::move(tween));
}

void Sequence::Join(std::shared_ptr<Tween> tween) {
    Place(lastStart_, std::move(tween));
}

void Sequence::Insert(float atSeconds, std::shared_ptr<Tween> tween) {
    Place(std::max(0.0f, atSeconds), std::move(tween));
}

void Sequence::AppendInterval(float seconds) {
    duration_ += std::max(0.0f, seconds);
}

void Sequence::AppendCallback(std::function<void()> callback) {
    InsertCallback(duration_, std::move(callback));
}

void Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    Item item;
    item.start = std::max(0.0f, atSeconds);
    item.callback = std::move(callback);
    duration_ = std::max(duration_, item.start);
    auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                               [](float s, const Item& i) { return s < i.start; });
    items_.insert(at, std::move(item));
}

void Sequence::Evaluate(float position, bool forward) {
    if (forward) {
        // Index loop: a callback may not add items, but it may kill this sequence.
        for (size_t i = 0; i < items_.size() && IsActive(); ++i) {
            Item& item = items_[i];
            if (position < item.start) {
                break;
            }
            if (item.callback) {
                if (!item.done) {
                    item.done = true;
                    item.callback();
                }
                continue;
            }
            Tween& tween = *item.tween;
            if (!tween.IsActive()) {
                continue;
            }
            tween.GoTo(std::min(position - item.start, tween.FullDuration()));
            if (tween.ReachedEnd() && !item.done) {
                item.done = true;
                if (tween.onComplete) {
                    // A copy: the action may kill this sequence, which drops the nested
                    // actions, its own included, while it runs. Kept for the next round.
                    auto action = tween.onComplete;
                    action();
                }
            }
        }
        return;
    }
    for (size_t i = items_.size(); i-- > 0;) {
        Item& item = items_[i];
        if (item.tween && item.tween->HasStarted() && item.tween->IsActive()) {
            item.tween->GoTo(std::clamp(position - item.start, 0.0f, item.tween->FullDuration()));
        }
    }
}

void Sequence::OnLoopRestart() {
    // Latest first, so that the earliest tween of a value leaves it at its first start.
    for (size_t i = items_.size(); i-- > 0;) {
        Item& item = items_[i];
        item.done = false;
        if (item.tween && item.tween->HasStarted() && item.tween->IsActive()) {
            item.tween->GoTo(0.0f);
        }
    }
}

void Sequence::OnFinished() {
    for (Item& item : items_) {
        if (item.tween) {
            item.tween->onComplete = nullptr;
            item.tween->Kill(false);
        }
    }
}

int Sequence::KillNestedByTarget(const void* target, bool complete) {
    int killed = 0;
    // Index loop: a completion action may kill this sequence, which kills every item.
    for (size_t i = 0; i < items_.size() && IsActive(); ++i) {
        Item& item = items_[i];
        if (!item.tween || !item.tween->IsActive()) {
            continue;
        }
        Tween& tween = *item.tween;
        if (tween.target == target) {
            const bool completes = complete && !item.done;
            item.done = true;
            tween.Kill(completes);
            ++killed;
        } else {
            killed += tween.KillNestedByTarget(target, complete);
        }
    }
    // A sequence of nothing but that target's tweens is that target's animation: it stops
    // too, instead of running on empty (forever, when it loops).
    const bool emptied = std::all_of(items_.begin(), items_.end(),
                                     [](const Item& i) { return i.tween && !i.tween->IsActive(); });
    if (killed > 0 && emptied && IsActive()) {
        Kill(complete);
    }
    return killed;
}

bool Sequence::NestedLinksAlive() const {
    // A nested tween that was killed no longer reaches into its object.
    return std::all_of(items_.begin(), items_.end(), [](const Item& i) {
        return !i.tween || !i.tween->IsActive() || i.tween->LinkAlive();
    });
}

bool Sequence::BelongsTo(const Scene& scene) const {
    if (Tween::BelongsTo(scene)) {
        return true;
    }
    return std::any_of(items_.begin(), items_.end(),
                       [&](const Item& i) { return i.tween && i.tween->BelongsTo(scene); });
}

}  // namespace orbrace
