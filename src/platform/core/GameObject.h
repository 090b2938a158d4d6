#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace orbrace {

class ObjectTemplate;
class Scene;

// A named node of a scene: an active flag, a Transform, components and child objects. The
// object owns its components and its children; the scene owns the top-level objects.
class GameObject final : public Object {
public:
    GameObject(std::string name, Scene& scene);
    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Transform& GetTransform() const { return *transform_; }
    Scene& GetScene() const { return *scene_; }

    bool ActiveSelf() const { return activeSelf_; }
    // Active in the scene: this object and all its ancestors are active.
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    // Rises every time the object stops being active in the scene; frame routines started
    // before that compare it to know they must stop.
    unsigned DeactivationCount() const { return deactivationCount_; }

    template <class T, class... Args>
    requires std::derived_from<T, Component> T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        component->SetFrameHooks(Component::FrameHooksOf<T>());
        component->SetTypeKey(Component::TypeKeyOf<T>());
        T& ref = *component;
        AttachComponent(std::move(component));
        return ref;
    }
    void AttachComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = Component::As<T>(c.get()); t != nullptr && c->IsAlive()) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> result;
        AppendComponents(result);
        return result;
    }
    // Depth first, this object first; inactive objects only when asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) {
            return nullptr;
        }
        if (auto* found = GetComponent<T>()) {
            return found;
        }
        for (const auto& child : children_) {
            if (auto* found = child->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> result;
        CollectInChildren(result, includeInactive);
        return result;
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* o = this; o != nullptr; o = o->parent_) {
            if (includeInactive || o->ActiveInHierarchy()) {
                if (auto* found = o->GetComponent<T>()) {
                    return found;
                }
            }
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }
    GameObject* Parent() const { return parent_; }

private:
    friend class Scene;
    friend class SceneReader;
    friend class Transform;
    friend class SceneManager;

    template <class T>
    void AppendComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (auto* t = Component::As<T>(c.get()); t != nullptr && c->IsAlive()) {
                out.push_back(t);
            }
        }
    }
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) {
            return;
        }
        AppendComponents(out);
        for (const auto& child : children_) {
            child->CollectInChildren(out, includeInactive);
        }
    }

    // Runs Awake / OnEnable or OnDisable on this subtree after its active state in the scene
    // changed (or the scene went live).
    void PropagateActivation(bool nowActive);
    void SetSceneRecursive(Scene& scene);
    std::unique_ptr<GameObject> DetachChild(GameObject& child);
    void MarkDestroyedRecursive();
    bool destroyed() const { return destroyed_; }

    std::string name_;
    Scene* scene_;
    GameObject* parent_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    unsigned deactivationCount_ = 0;
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return owner_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return owner_->GetComponentInParent<T>(includeInactive);
}

// Destroys an object (with its children) or a single component after the current frame's
// LateUpdate, or `delaySeconds` of game time later. Until then it stays usable.
void Destroy(GameObject* object, float delaySeconds = 0.0f);
void Destroy(Component* component, float delaySeconds = 0.0f);
// Destroys at once: OnDisable and OnDestroy run now and Refs read empty when it returns.
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);

// Copies a template into the scene of `parent`, or into the active scene when there is none
// (the persistent one while no scene is active), from anywhere: a component's hooks, a
// callback, a routine. `position` and `rotation` are in world space. The copy's Awake and
// OnEnable run inside the call when it is active; its Start comes in the next frame.
//   GameObject& card = Instantiate(*cardTemplate, &handTransform);
GameObject& Instantiate(const ObjectTemplate& objectTemplate, const glm::vec3& position,
                        const glm::quat& rotation, Transform* parent = nullptr);
GameObject& Instantiate(const ObjectTemplate& objectTemplate, Transform* parent = nullptr);

}  // namespace orbrace
