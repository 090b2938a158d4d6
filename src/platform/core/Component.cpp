/*
 * Drives a component's lifecycle hooks from a few flags, so that repeated calls do not run a hook
 * twice. SetEnabled and RunAwake both end in SyncEnabledState, which compares whether the
 * component runs now with what its hooks were last told.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace orbrace {

Transform& Component::GetTransform() const {
    return owner_->GetTransform();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    owner_->GetScene().MarkStructureChanged();
    SyncEnabledState();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_->GetScene().IsLive() && owner_->ActiveInHierarchy();
}

void Component::RunAwake() {
    if (awoken_ || destroyed_) {
        return;
    }
    // Set before Awake, so a nested call returns at once. Awake may disable the component, and
    // OnEnable is then not called.
    awoken_ = true;
    Awake();
    SyncEnabledState();
}

void Component::RunStart() {
    if (started_) {
        return;
    }
    started_ = true;
    Start();
}

void Component::SyncEnabledState() {
    const bool running = awoken_ && IsActiveAndEnabled();
    if (running == reportedEnabled_) {
        return;
    }
    // Recorded before the hook: if OnEnable calls SetEnabled(false), the nested call sees the
    // change and runs OnDisable.
    reportedEnabled_ = running;
    if (running) {
        OnEnable();
    } else {
        OnDisable();
    }
}

void Component::RunDestroy() {
    if (destroyed_) {
        return;
    }
    if (reportedEnabled_) {
        reportedEnabled_ = false;
        OnDisable();
    }
    destroyed_ = true;
    owner_->GetScene().MarkStructureChanged();
    if (awoken_) {
        OnDestroy();
    }
    // Routine frames may hold locals that reach this component: they go while it is still
    // in memory (OnDestroy may have started one too).
    if (ownedRoutines_ > 0 && Engine::HasCurrent()) {
        Engine::Current().ComponentDestroyed(*this);
    }
    MarkDestroyed();
}

}  // namespace orbrace
