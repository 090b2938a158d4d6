/*
 * Builds ValueTween objects for common cases and hands them to the TweenManager, which runs them
 * from its next pass. The transform forms go through Tweens::Property, which sets the target key
 * and the link; the material forms go through Tweens::To and set only the key. Options such as
 * relative, start value or shortest angles are applied after the tween is added. That works
 * because ValueTween reads them in Startup, so they must be set before the tween starts.
 */
#include "platform/tween/Tweens.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Sequence.h"

namespace orbrace {

namespace {
// T is deduced from `end` and fixes the ValueTween type that Property creates: a float end gives
// ValueTween<float>, a vec3 end ValueTween<glm::vec3>. The casts further down rely on this.
template <class T, class Get, class Set>
TweenHandle TransformTween(Transform& transform, const T& end, float duration, Get get, Set set) {
    return Tweens::Property<T>(transform, end, duration, get, set);
}
}  // namespace

TweenHandle Tweens::Value(float from, float to, float duration,
                          std::function<void(float)> onUpdate) {
    // The getter is a placeholder: with a start set, Startup does not read. If the tween is made
    // blendable, Evaluate adds to this 0, so onUpdate gets the change of each frame instead of the
    // value.
    auto tween = std::make_shared<ValueTween<float>>(
        [] { return 0.0f; }, [update = std::move(onUpdate)](const float& v) { update(v); }, to,
        duration);
    // Also makes Startup pass `from` to onUpdate before the first step, unless the tween blends.
    // No target or link is set here; the caller adds them on the handle.
    tween->SetStart(from);
    return TweenManager::I().Add(std::move(tween));
}

TweenHandle Tweens::Move(Transform& transform, const glm::vec3& end, float duration) {
    return TransformTween(
        transform, end, duration, [](Transform& t) { return t.Position(); },
        [](Transform& t, const glm::vec3& v) { t.SetPosition(v); });
}

TweenHandle Tweens::LocalMove(Transform& transform, const glm::vec3& end, float duration) {
    return TransformTween(
        transform, end, duration, [](Transform& t) { return t.LocalPosition(); },
        [](Transform& t, const glm::vec3& v) { t.SetLocalPosition(v); });
}

namespace {
// Reads the whole position again at each write and replaces one component, so tweens on different
// axes can run together. With the position at (1, 2, 3), a Y tween showing 5 writes (1, 5, 3).
template <int Axis>
TweenHandle LocalMoveAxis(Transform& transform, float end, float duration) {
    return TransformTween(
        transform, end, duration, [](Transform& t) { return t.LocalPosition()[Axis]; },
        [](Transform& t, const float& v) {
            glm::vec3 p = t.LocalPosition();
            p[Axis] = v;
            t.SetLocalPosition(p);
        });
}
}  // namespace

TweenHandle Tweens::LocalMoveX(Transform& transform, float end, float duration) {
    return LocalMoveAxis<0>(transform, end, duration);
}
TweenHandle Tweens::LocalMoveY(Transform& transform, float end, float duration) {
    return LocalMoveAxis<1>(transform, end, duration);
}
TweenHandle Tweens::LocalMoveZ(Transform& transform, float end, float duration) {
    return LocalMoveAxis<2>(transform, end, duration);
}

TweenHandle Tweens::MoveBy(Transform& transform, const glm::vec3& offset, float duration) {
    auto handle = Move(transform, offset, duration);
    // The setters change the shared tween, so the handles they return can be dropped. From x = 10
    // with offset 5 the end becomes 15; when eased progress goes from 0.2 to 0.4 the value goes
    // from 11 to 12, and 1 is added to wherever x is by then.
    handle.SetRelative().SetBlendable();
    return handle;
}

// Being a quaternion, the value is mixed with slerp, not per component as the Euler forms are.
TweenHandle Tweens::Rotate(Transform& transform, const glm::quat& end, float duration) {
    return TransformTween(
        transform, end, duration, [](Transform& t) { return t.Rotation(); },
        [](Transform& t, const glm::quat& q) { t.SetRotation(q); });
}

TweenHandle Tweens::LocalRotate(Transform& transform, const glm::quat& end, float duration) {
    return TransformTween(
        transform, end, duration, [](Transform& t) { return t.LocalRotation(); },
        [](Transform& t, const glm::quat& q) { t.SetLocalRotation(q); });
}

TweenHandle Tweens::RotateEuler(Transform& transform, const glm::vec3& endDegrees, float duration) {
    auto handle = TransformTween(
        transform, endDegrees, duration, [](Transform& t) { return t.EulerAngles(); },
        [](Transform& t, const glm::vec3& e) { t.SetEulerAngles(e); });
    // The cast is unchecked and holds because TransformTween was given a vec3 end. Startup then
    // wraps the turn of each axis: from 350 to 10 the turn of -340 becomes 20 and the end 370. A
    // turn of 360 wraps to 0 and moves nothing; one of -180 becomes 180.
    if (auto tween = std::static_pointer_cast<ValueTween<glm::vec3>>(handle.Lock())) {
        tween->SetShortestAngles();
    }
    return handle;
}

TweenHandle Tweens::RotateEuler(Transform& transform, const glm::vec3& startDegrees,
                                const glm::vec3& endDegrees, float duration) {
    auto handle = RotateEuler(transform, endDegrees, duration);
    if (auto tween = std::static_pointer_cast<ValueTween<glm::vec3>>(handle.Lock())) {
        // Startup now skips reading the transform, measures the shorter way from these angles and
        // writes them first, so the object jumps to them when the tween starts.
        tween->SetStart(startDegrees);
    }
    return handle;
}

TweenHandle Tweens::LocalRotateEuler(Transform& transform, const glm::vec3& endDegrees,
                                     float duration) {
    auto handle = TransformTween(
        transform, endDegrees, duration, [](Transform& t) { return t.LocalEulerAngles(); },
        [](Transform& t, const glm::vec3& e) { t.SetLocalEulerAngles(e); });
    // Same cast as in RotateEuler, with the same need for a vec3 end.
    if (auto tween = std::static_pointer_cast<ValueTween<glm::vec3>>(handle.Lock())) {
        tween->SetShortestAngles();
    }
    return handle;
}

TweenHandle Tweens::Scale(Transform& transform, const glm::vec3& end, float duration) {
    return TransformTween(
        transform, end, duration, [](Transform& t) { return t.LocalScale(); },
        [](Transform& t, const glm::vec3& s) { t.SetLocalScale(s); });
}

TweenHandle Tweens::Scale(Transform& transform, float uniformEnd, float duration) {
    // The three axes share the end value but start from their own current scale, so a non-uniform
    // scale evens out along the way.
    return Scale(transform, glm::vec3(uniformEnd), duration);
}

TweenHandle Tweens::MaterialColor(MaterialRef material, std::string_view propertyName,
                                  const glm::vec4& end, float duration) {
    const void* key = material.get();
    // Copied because the lambdas run in later frames, when the text behind the view may be gone.
    std::string property(propertyName);
    auto handle =
        To<glm::vec4>([material, property] { return material->GetColor(property); },
                      [material, property](const glm::vec4& c) { material->SetColor(property, c); },
                      end, duration);
    // The key is just an address to compare with. It is the same for every property of the
    // material, so KillByTarget on it stops colour and float tweens alike.
    handle.SetTarget(key);
    return handle;
}

TweenHandle Tweens::MaterialFloat(MaterialRef material, std::string_view propertyName, float end,
                                  float duration) {
    const void* key = material.get();
    std::string property(propertyName);
    // The lambdas hold their own copies of `material`, which is what keeps it alive until the
    // tween is released.
    auto handle = To<float>(
        [material, property] { return material->GetFloat(property); },
        [material, property](const float& v) { material->SetFloat(property, v); }, end, duration);
    handle.SetTarget(key);
    return handle;
}

SequenceHandle Tweens::NewSequence() {
    auto sequence = std::make_shared<Sequence>();
    // The manager shares ownership, so the sequence outlives this function. The plain handle from
    // Add is dropped in favour of a SequenceHandle.
    TweenManager::I().Add(sequence);
    return SequenceHandle(sequence);
}

int Tweens::KillByTarget(const void* target, bool complete) {
    // A null target kills nothing and returns 0.
    return TweenManager::I().KillByTarget(target, complete);
}

}  // namespace orbrace
