#pragma once

#include "platform/core/ComponentRegistry.h"
#include "platform/tween/TweenHandle.h"

namespace orbrace {

// Opacity and input switches shared by an element and everything below it. Nested groups
// multiply their opacity and combine their switches with "and", up to a group that ignores
// its parents. A disabled group component counts for nothing.
class CanvasGroup final : public Component {
public:
    // What the groups above (and on) an object add up to.
    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };

    static void Reflect(TypeBuilder<CanvasGroup>& t) {
        t.Field("alpha", &CanvasGroup::alpha);
        t.Field("interactable", &CanvasGroup::interactable);
        t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
        t.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
        t.Method("SetAlpha", &CanvasGroup::SetAlpha);
    }

    float Alpha() const { return alpha; }
    // Clamped to 0..1.
    void SetAlpha(float value);
    // Whether buttons below accept input ("accepts input").
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    // Whether elements below can be hit by the pointer ("blocks pointer"); when not, the
    // pointer reaches what lies beneath them.
    bool BlocksRaycasts() const { return blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }
    bool IgnoreParentGroups() const { return ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { ignoreParentGroups = value; }

    // Tweens the opacity to `end` over `duration` seconds (game time and OutQuad unless set
    // on the handle), e.g. group.Fade(0, .25f).SetUnscaled().OnComplete(hide). The group is
    // the tween's target: KillTweens() or destroying the group stops it.
    TweenHandle Fade(float end, float duration);
    // Stops this group's tweens, those in sequences too; returns how many.
    int KillTweens(bool complete = false);

    // `parent` combined with the groups on `object` itself, for walking down a hierarchy.
    static State Combine(const State& parent, const GameObject& object);
    // The combined state of every group on the object and its ancestors.
    static State StateOf(const GameObject& object);

private:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace orbrace
