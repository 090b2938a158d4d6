/*
 * Keeps the list of top-level tweens, moves them on once per frame and drops the ones that ended.
 * Add appends to the list; AfterUpdate, KillByTarget and SceneUnloading walk it by index with
 * passDepth_ raised, because completion actions can call back in here and add or kill tweens. A
 * tween that ends during a walk only sets ended_. Compact erases once the outermost walk is over,
 * so no index shifts under a running loop.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"

namespace orbrace {

TweenManager::TweenManager(SceneManager& scenes) : scenes_(scenes) {}

TweenManager::~TweenManager() = default;

TweenManager& TweenManager::I() {
    // The service must be installed in the current engine before the first tween is made; builds
    // with NDEBUG drop the assert.
    auto* manager = Engine::Current().GetSystem<TweenManager>();
    assert(manager != nullptr && "the tween service is not installed");
    return *manager;
}

TweenHandle TweenManager::Add(std::shared_ptr<Tween> tween) {
    const Scene* active = scenes_.ActiveScene();
    // Without an active scene the tween is filed under the persistent one, so sceneId is set
    // either way.
    tween->sceneId = active != nullptr ? active->Id() : scenes_.PersistentScene().Id();
    // Taken before the move below, which leaves `tween` empty.
    TweenHandle handle{std::weak_ptr<Tween>(tween)};
    tweens_.push_back(std::move(tween));
    return handle;
}

int TweenManager::KillByTarget(const void* target, bool complete) {
    if (target == nullptr) {
        return 0;
    }
    int killed = 0;
    ++passDepth_;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        Tween& tween = *tweens_[i];
        // Nested tweens are reached through their sequence further down; handling them here as
        // well would count them twice.
        if (!tween.IsActive() || tween.IsNested()) {
            ended_ = true;
            continue;
        }
        if (tween.target == target) {
            tween.Kill(complete);
            ++killed;
        } else {
            // A sequence with another key may still hold matching tweens. One whose own key
            // matches is killed whole and counts as one.
            killed += tween.KillNestedByTarget(target, complete);
        }
        NoteIfEnded(tween);
    }
    --passDepth_;
    Compact();
    return killed;
}

size_t TweenManager::ActiveCount() const {
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) {
        return t->IsActive() && !t->IsNested();
    }));
}

void TweenManager::AfterUpdate() {
    const float gameDelta = Time::deltaTime();
    const float realDelta = Time::unscaledDeltaTime();
    ++passDepth_;
    // Tweens created by completion actions during the pass start next frame.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        // The vector may grow during the pass; the tween itself stays where it is.
        Tween* tween = tweens_[i].get();
        if (!tween->IsRunningInRounds() && (!tween->IsActive() || tween->IsNested())) {
            // Ended or placed in a sequence since the last pass saw it.
            ended_ = true;
            continue;
        }
        // Tested before Advance, so that no setter runs for an object that is gone.
        if (!tween->LinkAlive()) {
            tween->Kill(false);
            ended_ = true;
            continue;
        }
        tween->Advance(tween->unscaled ? realDelta : gameDelta);
        if (tween->IsRunningInRounds()) [[likely]] {
            continue;
        }
        // A tween killed during its own Advance is no longer active and must not be completed.
        if (tween->IsActive() && tween->ReachedEnd()) {
            tween->Complete();
        }
        NoteIfEnded(*tween);
    }
    --passDepth_;
    Compact();
}

void TweenManager::SceneUnloading(Scene& scene) {
    ++passDepth_;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        Tween& tween = *tweens_[i];
        // A nested tween is left to its sequence, which is tested against the scene itself.
        if (tween.IsActive() && !tween.IsNested() && tween.BelongsTo(scene)) {
            tween.Kill(false);
        }
        NoteIfEnded(tween);
    }
    --passDepth_;
    Compact();
}

void TweenManager::NoteIfEnded(const Tween& tween) {
    if (!tween.IsActive() || tween.IsNested()) {
        ended_ = true;
    }
}

void TweenManager::Compact() {
    // Most frames end no tween: the list is only walked again when one did.
    if (passDepth_ == 0 && ended_) {
        std::erase_if(tweens_, [](const auto& t) { return !t->IsActive() || t->IsNested(); });
        ended_ = false;
    }
}

}  // namespace orbrace
