#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/Tween.h"

namespace orbrace {

// Tweens and callbacks placed on one timeline (seconds from the sequence's start). A
// nested tween reads its start value when the timeline first reaches it, so that relative
// moves chain (up 0.2, then down 0.2 from there); a restart round rewinds the nested tweens
// to those start values, so an endless sequence of relative moves does not drift. The
// sequence's own easing is ignored: its timeline runs linearly.
class Sequence final : public Tween {
public:
    Sequence() : Tween(0.0f) { MarkHoldsNested(); }

    void Append(std::shared_ptr<Tween> tween);
    // Starts together with the last appended or inserted tween.
    void Join(std::shared_ptr<Tween> tween);
    void Insert(float atSeconds, std::shared_ptr<Tween> tween);
    void AppendInterval(float seconds);
    void AppendCallback(std::function<void()> callback);
    void InsertCallback(float atSeconds, std::function<void()> callback);

    int KillNestedByTarget(const void* target, bool complete) override;
    bool BelongsTo(const Scene& scene) const override;

protected:
    bool NestedLinksAlive() const override;
    void Startup() override {}
    void Evaluate(float position, bool forward) override;
    void OnLoopRestart() override;
    void OnFinished() override;

private:
    struct Item {
        float start = 0.0f;
        std::shared_ptr<Tween> tween;
        std::function<void()> callback;
        bool done = false;  // callback fired or tween completed, this round
    };

    void Place(float start, std::shared_ptr<Tween> tween);

    std::vector<Item> items_;
    float lastStart_ = 0.0f;
};

}  // namespace orbrace
