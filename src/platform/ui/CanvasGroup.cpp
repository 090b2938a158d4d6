/*
 * Adds nested groups up to one opacity and two input switches, and animates the opacity through
 * the tween system. StateOf recurses to the root first and applies Combine on the way back, so
 * code already walking downwards can call Combine alone.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"

namespace orbrace {

void CanvasGroup::SetAlpha(float value) {
    alpha = std::clamp(value, 0.0f, 1.0f);
}

TweenHandle CanvasGroup::Fade(float end, float duration) {
    return Tweens::Property<float>(
        *this, end, duration, [](const CanvasGroup& g) { return g.Alpha(); },
        [](CanvasGroup& g, float a) { g.SetAlpha(a); });
}

int CanvasGroup::KillTweens(bool complete) {
    return Tweens::KillByTarget(this, complete);
}

CanvasGroup::State CanvasGroup::Combine(const State& parent, const GameObject& object) {
    State state = parent;
    for (const CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
        if (!group->Enabled()) {
            continue;
        }
        // This also drops what earlier groups on the same object contributed. Under a parent alpha
        // of 0.5, a group with alpha 0.8 gives 0.4, or 0.8 when it ignores its parents.
        if (group->ignoreParentGroups) {
            state = State{};
        }
        state.alpha *= group->alpha;
        state.interactable = state.interactable && group->interactable;
        state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
    }
    return state;
}

CanvasGroup::State CanvasGroup::StateOf(const GameObject& object) {
    // From the root down, as the groups nest; without a list of the chain, as every button
    // asks each frame.
    const GameObject* parent = object.Parent();
    return Combine(parent != nullptr ? StateOf(*parent) : State{}, object);
}

}  // namespace orbrace
