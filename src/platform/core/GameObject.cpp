#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/log/Log.h"

namespace orbrace {

GameObject::GameObject(std::string name, Scene& scene) : name_(std::move(name)), scene_(&scene) {
    auto transform = std::make_unique<Transform>();
    transform->owner_ = this;
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Children before components, so that a child's teardown can still reach its parent.
    children_.clear();
    components_.clear();
}

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o != nullptr; o = o->parent_) {
        if (!o->activeSelf_) {
            return false;
        }
    }
    return !destroyed_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) {
        return;
    }
    scene_->MarkStructureChanged();
    const bool wasActive = ActiveInHierarchy();
    activeSelf_ = active;
    const bool isActive = ActiveInHierarchy();
    if (wasActive != isActive) {
        PropagateActivation(isActive);
    }
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* added = component.get();
    added->owner_ = this;
    scene_->MarkStructureChanged();
    components_.push_back(std::move(component));
    if (scene_->IsLive() && ActiveInHierarchy()) {
        added->RunAwake();
    }
}

void GameObject::PropagateActivation(bool nowActive) {
    if (!scene_->IsLive() || destroyed_) {
        return;
    }
    scene_->MarkStructureChanged();
    if (!nowActive) {
        ++deactivationCount_;
    }
    // Snapshots: a hook may remove components or children at once (which shifts the lists)
    // or move a child away; components and children added meanwhile wake by themselves.
    std::vector<Ref<Component>> components;
    components.reserve(components_.size());
    for (const auto& c : components_) {
        components.emplace_back(c.get());
    }
    for (const Ref<Component>& ref : components) {
        if (nowActive && !ActiveInHierarchy()) {
            return;  // an earlier Awake deactivated the object again
        }
        Component* c = ref.Get();
        if (c == nullptr) {
            continue;
        }
        if (nowActive && !c->awoken_) {
            c->RunAwake();
        } else {
            c->SyncEnabledState();
        }
    }
    std::vector<Ref<GameObject>> children;
    children.reserve(children_.size());
    for (const auto& child : children_) {
        children.emplace_back(child.get());
    }
    for (const Ref<GameObject>& ref : children) {
        GameObject* child = ref.Get();
        if (child != nullptr && child->parent_ == this && child->activeSelf_) {
            child->PropagateActivation(nowActive);
        }
    }
}

void GameObject::SetSceneRecursive(Scene& scene) {
    scene_ = &scene;
    for (auto& child : children_) {
        child->SetSceneRecursive(scene);
    }
}

std::unique_ptr<GameObject> GameObject::DetachChild(GameObject& child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end()) {
        return nullptr;
    }
    scene_->MarkStructureChanged();
    std::unique_ptr<GameObject> owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    return owned;
}

void GameObject::MarkDestroyedRecursive() {
    // Index loop: OnDestroy may add components, which go too.
    for (size_t i = 0; i < components_.size(); ++i) {
        components_[i]->RunDestroy();
    }
    // Snapshots: a child's OnDestroy may take its own object out of the list at once, which
    // would shift the next sibling past an index loop. It may also make a new child here,
    // which goes too: another round takes the children still standing.
    std::vector<GameObject*> children;
    while (true) {
        children.clear();
        for (const auto& child : children_) {
            if (!child->destroyed_) {
                children.push_back(child.get());
            }
        }
        if (children.empty()) {
            break;
        }
        for (GameObject* child : children) {
            // One taken out at once is still in memory (the scene's graveyard) until the frame
            // ends; one moved elsewhere by a hook is no longer part of what goes.
            if (child->parent_ == this && !child->destroyed_) {
                child->MarkDestroyedRecursive();
            }
        }
    }
    destroyed_ = true;
    MarkDestroyed();
}

void Destroy(GameObject* object, float delaySeconds) {
    if (object != nullptr && object->IsAlive()) {
        object->GetScene().RequestDestroy(*object, delaySeconds);
    }
}

void Destroy(Component* component, float delaySeconds) {
    if (component != nullptr && component->IsAlive()) {
        component->GetGameObject().GetScene().RequestDestroy(*component, delaySeconds);
    }
}

void DestroyImmediate(GameObject* object) {
    if (object != nullptr && object->IsAlive()) {
        object->GetScene().DestroyNow(*object);
    }
}

void DestroyImmediate(Component* component) {
    if (component != nullptr && component->IsAlive()) {
        component->GetGameObject().GetScene().DestroyNow(*component);
    }
}

namespace {
Scene& SceneToInstantiateIn(const Transform* parent) {
    if (parent != nullptr) {
        return parent->GetGameObject().GetScene();
    }
    SceneManager& scenes = SceneManager::I();
    return scenes.ActiveScene() != nullptr ? *scenes.ActiveScene() : scenes.PersistentScene();
}
}  // namespace

GameObject& Instantiate(const ObjectTemplate& objectTemplate, const glm::vec3& position,
                        const glm::quat& rotation, Transform* parent) {
    return SceneToInstantiateIn(parent).Instantiate(objectTemplate, position, rotation, parent);
}

GameObject& Instantiate(const ObjectTemplate& objectTemplate, Transform* parent) {
    return SceneToInstantiateIn(parent).Instantiate(objectTemplate, parent);
}

}  // namespace orbrace
