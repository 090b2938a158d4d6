#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/Material.h"
#include "platform/tween/SequenceHandle.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/ValueTween.h"

namespace orbrace {

class Transform;

// Shortcuts that create and start tweens (on game time, OutQuad, once, unless set
// otherwise on the returned handle). Durations are seconds. The transform and material
// forms take the animated object as their target key (KillByTarget) and, for transforms,
// stop silently when the object is destroyed.
class Tweens {
public:
    // Any value through a getter and a setter, e.g. a UI group's alpha:
    //   Tweens::To<float>([g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); }, 0, .25f)
    // Link it (SetLink) to the object the functions reach into.
    template <class T>
    static TweenHandle To(std::function<T()> getter, std::function<void(const T&)> setter,
                          const T& end, float duration) {
        return TweenManager::I().Add(
            std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, duration));
    }
    // A value the caller keeps alive for the tween's life; its address is the target key.
    template <class T>
    static TweenHandle To(T* value, const T& end, float duration) {
        return TweenManager::I()
            .Add(std::make_shared<ValueTween<T>>(value, end, duration))
            .SetTarget(value);
    }
    // A property of an engine object (a component, a game object) read with `get(object)`
    // and written with `set(object, value)`. The object is the tween's target key and its
    // link: the tween stops silently once the object is destroyed and never touches it then.
    template <class T, class O, class Get, class Set>
    static TweenHandle Property(O& object, const T& end, float duration, Get get, Set set) {
        Ref<O> ref(object);
        auto handle = TweenManager::I().Add(std::make_shared<ValueTween<T>>(
            [ref, get] { return ref ? static_cast<T>(get(*ref)) : T{}; },
            [ref, set](const T& v) {
                if (ref) {
                    set(*ref, v);
                }
            },
            end, duration));
        handle.SetTarget(&object).SetLink(object);
        return handle;
    }
    // A value from `from` to `to`, passed to `onUpdate` every frame; nothing is read back.
    static TweenHandle Value(float from, float to, float duration,
                             std::function<void(float)> onUpdate);

    // Transforms are their tweens' target: KillByTarget(&transform) or destroying the object
    // stops them, in sequences too.
    static TweenHandle Move(Transform& transform, const glm::vec3& end, float duration);
    static TweenHandle LocalMove(Transform& transform, const glm::vec3& end, float duration);
    static TweenHandle LocalMoveX(Transform& transform, float end, float duration);
    static TweenHandle LocalMoveY(Transform& transform, float end, float duration);
    static TweenHandle LocalMoveZ(Transform& transform, float end, float duration);
    // Moves the world position by `offset` from where the tween starts, adding its change
    // of each frame so that other movements of the same position go on (blendable).
    static TweenHandle MoveBy(Transform& transform, const glm::vec3& offset, float duration);
    // World rotation, the shortest way.
    static TweenHandle Rotate(Transform& transform, const glm::quat& end, float duration);
    static TweenHandle LocalRotate(Transform& transform, const glm::quat& end, float duration);
    // World Euler angles in degrees, each axis the shorter way round.
    static TweenHandle RotateEuler(Transform& transform, const glm::vec3& endDegrees,
                                   float duration);
    // The same from given angles (set when the tween starts), so that angles read back from
    // the rotation in another but equal form do not change the way it turns.
    static TweenHandle RotateEuler(Transform& transform, const glm::vec3& startDegrees,
                                   const glm::vec3& endDegrees, float duration);
    // Local Euler angles in degrees, each axis the shorter way round.
    static TweenHandle LocalRotateEuler(Transform& transform, const glm::vec3& endDegrees,
                                        float duration);
    static TweenHandle Scale(Transform& transform, const glm::vec3& end, float duration);
    static TweenHandle Scale(Transform& transform, float uniformEnd, float duration);

    // A material's colour or float property by name ("_Color", RichTextLabel::FACE_DILATE,
    // ...). The material is the target key; the tween keeps it alive while it runs.
    static TweenHandle MaterialColor(MaterialRef material, std::string_view property,
                                     const glm::vec4& end, float duration);
    static TweenHandle MaterialFloat(MaterialRef material, std::string_view property, float end,
                                     float duration);

    static SequenceHandle NewSequence();

    // Kills every running tween whose target key is `target`, those placed in sequences
    // included; returns how many.
    static int KillByTarget(const void* target, bool complete = false);
};

}  // namespace orbrace
