/*
 * Keeps each placement as local values and works out world values on demand by walking up the
 * parents, so moving an object carries its subtree along without touching the children's values.
 * World setters convert back into the parent's space and store the local result. The setters here
 * end in a new stamp for the whole subtree, which tells holders of derived poses that theirs are
 * out of date. SetParent also moves ownership of the object between the lists of the tree.
 */
#include "platform/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace orbrace {

glm::quat Transform::EulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    // Rotation about z first, then x, then y.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::QuatToEuler(const glm::quat& rotation) {
    const glm::mat4 m = glm::mat4_cast(rotation);
    float y = 0.0f;
    float x = 0.0f;
    float z = 0.0f;
    // The Y, X, Z order matches the product in EulerToQuat, so the angles found rebuild the same
    // rotation, though they may differ from the ones once set.
    glm::extractEulerAngleYXZ(m, y, x, z);
    glm::vec3 degrees = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        // Brings negative angles into the positive turn: -90 becomes 270.
        if (degrees[i] < 0.0f) {
            degrees[i] += 360.0f;
        }
    }
    return degrees;
}

glm::vec3 Transform::LocalEulerAngles() const {
    return QuatToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    localRotation_ = EulerToQuat(degrees);
    MarkMoved();
}

void Transform::MarkMoved() {
    // One new number serves the whole subtree. The counter is shared by all transforms and only
    // grows, so a stamp seen earlier does not come back for a different placement.
    Stamp(++lastStamp_);
}

void Transform::Stamp(uint64_t stamp) {
    worldStamp_ = stamp;
    if (!HasOwner()) {
        return;
    }
    for (const auto& child : GetGameObject().Children()) {
        child->GetTransform().Stamp(stamp);
    }
}

glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    // Scale acts on a point first, then rotation, then translation: with scale 2, no rotation and
    // position (10, 0, 0), the point (1, 0, 0) lands on (12, 0, 0).
    return glm::scale(m, localScale_);
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    const Transform* parent = Parent();
    return parent != nullptr ? parent->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::mat4 Transform::WorldToLocalMatrix() const {
    // Needs a nonzero scale on every axis of this transform and its ancestors, as the matrix has
    // no inverse otherwise. SetPosition depends on this for the parent.
    return glm::inverse(LocalToWorldMatrix());
}

glm::vec3 Transform::Position() const {
    const Transform* parent = Parent();
    return parent != nullptr ? parent->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const glm::vec3& position) {
    const Transform* parent = Parent();
    localPosition_ = parent != nullptr ? parent->InverseTransformPoint(position) : position;
    MarkMoved();
}

glm::quat Transform::Rotation() const {
    const Transform* parent = Parent();
    return parent != nullptr ? parent->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const glm::quat& rotation) {
    const Transform* parent = Parent();
    // Takes the parent's turn out of the wanted one: under a parent turned 90 degrees about y, a
    // world turn of 120 is stored as 30. Normalizing removes the rounding error of the product.
    localRotation_ =
        parent != nullptr ? glm::normalize(glm::inverse(parent->Rotation()) * rotation) : rotation;
    MarkMoved();
}

glm::vec3 Transform::EulerAngles() const {
    return QuatToEuler(Rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerToQuat(degrees));
}

glm::vec3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    return parent != nullptr ? parent->LossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& direction) const {
    // Uses rotation alone, so position and scale leave the direction and its length unchanged.
    return Rotation() * direction;
}

glm::vec3 Transform::Forward() const {
    return Rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::Up() const {
    return Rotation() * glm::vec3(0, 1, 0);
}
glm::vec3 Transform::Right() const {
    return Rotation() * glm::vec3(1, 0, 0);
}

Transform* Transform::Parent() const {
    GameObject* parent = GetGameObject().Parent();
    return parent != nullptr ? &parent->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject& self = GetGameObject();
    GameObject* oldParent = self.Parent();
    GameObject* newParent = parent != nullptr ? &parent->GetGameObject() : nullptr;
    // Leaves before anything is detached, so an object given its present parent keeps its place
    // among its siblings.
    if (oldParent == newParent) {
        return;
    }
    // An object destroyed at once has left the tree already; moving it, or moving something
    // under it, would put a hole in the tree or drop a live object with it.
    if (self.destroyed() || (newParent != nullptr && newParent->destroyed())) {
        return;
    }
    // A parent cannot become its own descendant.
    if (parent != nullptr && (parent == this || parent->IsChildOf(*this))) {
        // A loop would cut the subtree off from its scene and keep the walks up the parents from
        // ever ending.
        return;
    }
    // Read before the detach, because these values are computed through the old parent chain.
    const glm::vec3 worldPosition = Position();
    const glm::quat worldRotation = Rotation();
    const glm::vec3 worldScale = LossyScale();
    const bool wasActive = self.ActiveInHierarchy();

    // Holds the object alive while it is in neither list; the branches below hand it on.
    std::unique_ptr<GameObject> owned =
        oldParent != nullptr ? oldParent->DetachChild(self) : self.GetScene().ReleaseRoot(self);
    if (newParent != nullptr) {
        self.parent_ = newParent;
        if (&newParent->GetScene() != &self.GetScene()) {
            self.SetSceneRecursive(newParent->GetScene());
        }
        newParent->children_.push_back(std::move(owned));
        newParent->GetScene().MarkStructureChanged();
    } else {
        self.parent_ = nullptr;
        self.GetScene().AdoptRoot(std::move(owned));
    }
    if (worldPositionStays) {
        // The new parent is already linked, so these setters convert into its space.
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // World scale 2 under a parent of scale 4 gives local scale 0.5; the parent's scale must
        // be nonzero on each axis.
        const glm::vec3 parentScale = parent != nullptr ? parent->LossyScale() : glm::vec3(1.0f);
        localScale_ = worldScale / parentScale;
    }
    // Needed even when the local values are kept, since no setter has run then and the world
    // placement still changes with the parent.
    MarkMoved();
    const bool isActive = self.ActiveInHierarchy();
    // An unchanged local active flag can give another result under the new parent. This comes
    // last, when the tree and the placement are final.
    if (wasActive != isActive) {
        self.PropagateActivation(isActive);
    }
}

int Transform::ChildCount() const {
    return static_cast<int>(GetGameObject().Children().size());
}

Transform& Transform::GetChild(int index) const {
    // A negative index turns into a huge unsigned one, so at() throws for it just as for one past
    // the end.
    return GetGameObject().Children().at(static_cast<size_t>(index))->GetTransform();
}

int Transform::SiblingIndex() const {
    const GameObject& self = GetGameObject();
    const auto& siblings =
        self.Parent() != nullptr ? self.Parent()->Children() : self.GetScene().RootObjects();
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == &self) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

Transform* Transform::Find(std::string_view path) const {
    const GameObject* current = &GetGameObject();
    // Goes down one name at a time; "a//./b" reads as "a/b", and an empty path gives this
    // transform itself. The first living child of a name is taken for good: if it lacks the next
    // name, a later sibling of the same name is not tried.
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (name.empty() || name == ".") {
            continue;
        }
        const GameObject* next = nullptr;
        for (const auto& child : current->Children()) {
            if (child->Name() == name && child->IsAlive()) {
                next = child.get();
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
    }
    return &current->GetTransform();
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at the parent, so a transform does not count as its own child; SetParent tests for
    // that separately.
    for (const Transform* t = Parent(); t != nullptr; t = t->Parent()) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

}  // namespace orbrace
