#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"

namespace orbrace {

// Position, rotation and scale of a game object relative to its parent, and the hierarchy.
// Every game object has exactly one, created with it. Rotations are quaternions; Euler
// angles are in degrees (applied in the order z, x, y, as the scene editor expects).
class Transform final : public Component {
public:
    Transform() {
        SetFrameHooks(0);
        SetTypeKey(TypeKeyOf<Transform>());
    }

    const glm::vec3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& position) {
        localPosition_ = position;
        MarkMoved();
    }
    const glm::quat& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& rotation) {
        localRotation_ = rotation;
        MarkMoved();
    }
    const glm::vec3& LocalScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& scale) {
        localScale_ = scale;
        MarkMoved();
    }
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& rotation);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    // World scale, ignoring shear.
    glm::vec3 LossyScale() const;

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& point) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
    glm::vec3 TransformDirection(const glm::vec3& direction) const;
    glm::vec3 Forward() const;  // +z
    glm::vec3 Up() const;       // +y
    glm::vec3 Right() const;    // +x

    Transform* Parent() const;
    // Moves this object under `parent` (nullptr: to the top level of its scene). With
    // `worldPositionStays` the world placement is kept, otherwise the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const;
    Transform& GetChild(int index) const;
    int SiblingIndex() const;
    // Finds a descendant by a path of names separated by '/'; nullptr when there is none.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;

    static glm::quat EulerToQuat(const glm::vec3& degrees);
    static glm::vec3 QuatToEuler(const glm::quat& rotation);

    // Changes whenever the world placement may have changed: this transform or an ancestor
    // was set or reparented. Equal stamps mean an unchanged placement, so a reader that keeps
    // a derived pose (a static collider) need not walk the parent chain again.
    uint64_t WorldStamp() const { return worldStamp_; }

private:
    // New stamps for this transform and everything below it.
    void MarkMoved();
    void Stamp(uint64_t stamp);

    static inline uint64_t lastStamp_ = 0;
    uint64_t worldStamp_ = ++lastStamp_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
};

}  // namespace orbrace
