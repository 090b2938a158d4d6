#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace orbrace {

namespace {
// A frame of a fraction of a second cannot cross more rounds than this of any sane tween;
// beyond it the rounds in between are skipped rather than each shown.
constexpr int MAX_ROUNDS_PER_STEP = 1000;
}  // namespace

Tween::Tween(float durationSeconds) : duration_(std::max(0.0f, durationSeconds)) {}

float Tween::FullDuration() const {
    const int rounds = loops < 0 ? 1 : std::max(loops, 1);
    return delay + duration_ * static_cast<float>(rounds);
}

float Tween::CurveEased(float ratio) const {
    const float length = curve->LastTime();
    return curve->Evaluate(length > 0.0f ? ratio * length : ratio);
}

void Tween::GoToAnyRound(float seconds) {
    elapsed_ = seconds;
    if (!run_.started) {
        if (seconds < delay) {
            return;
        }
        run_.started = true;
        Startup();
    }
    const float local = std::max(0.0f, seconds - delay);
    const int rounds = loops < 0 ? -1 : std::max(loops, 1);
    int round = 0;
    float position = 0.0f;
    if (duration_ <= 0.0f || (rounds > 0 && local >= duration_ * static_cast<float>(rounds))) {
        round = rounds > 0 ? rounds - 1 : round_;
        position = duration_;
        run_.reachedEnd = true;
    } else {
        round = static_cast<int>(std::floor(local / duration_));
        position = local - static_cast<float>(round) * duration_;
        run_.reachedEnd = false;
    }
    if (round > round_) {
        round_ = std::max(round_, round - MAX_ROUNDS_PER_STEP);
        while (round_ < round) {
            EvaluateRound(round_, duration_);
            ++round_;
            if (loopType == LoopType::Restart) {
                OnLoopRestart();
            }
        }
    } else if (round < round_) {
        round_ = round;
    }
    EvaluateRound(round_, position);
}

void Tween::Complete() {
    if (run_.finished) {
        return;
    }
    run_.finished = true;
    OnFinished();
    if (onComplete) {
        // Moved out first: the action may kill or create tweens, this one included.
        auto action = std::move(onComplete);
        onComplete = nullptr;
        action();
    }
}

void Tween::Kill(bool complete) {
    if (run_.finished) {
        return;
    }
    if (!complete) {
        run_.finished = true;
        OnFinished();
        onComplete = nullptr;
        return;
    }
    JumpToEnd();
    Complete();
}

void Tween::JumpToEnd() {
    if (!run_.started) {
        run_.started = true;
        Startup();
    }
    // An endless tween ends with its current round; a counted one goes straight to the end
    // of its last round: the rounds in between are skipped, not played, so a sequence runs
    // the callbacks of that last round once instead of those of every round it skips.
    const int last = loops < 0 ? round_ : std::max(loops, 1) - 1;
    if (round_ < last) {
        round_ = last;
        if (loopType == LoopType::Restart) {
            OnLoopRestart();
        }
    }
    elapsed_ = loops < 0 ? elapsed_ : FullDuration();
    run_.reachedEnd = true;
    EvaluateRound(round_, duration_);
}

bool Tween::BelongsTo(const Scene& scene) const {
    if (!hasLink) {
        return sceneId == scene.Id();
    }
    const Object* object = link.Get();
    if (object == nullptr) {
        return true;
    }
    if (const auto* go = dynamic_cast<const GameObject*>(object)) {
        return &go->GetScene() == &scene;
    }
    if (const auto* component = dynamic_cast<const Component*>(object)) {
        return &component->GetGameObject().GetScene() == &scene;
    }
    return false;
}

}  // namespace orbrace
