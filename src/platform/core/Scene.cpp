#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/SceneReader.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"

namespace orbrace {

Scene::Scene(std::string name, int id) : name_(std::move(name)), id_(id) {}

Scene::~Scene() {
    state_ = State::Unloaded;
    roots_.clear();
    FreeDestroyed();
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    auto object = std::make_unique<GameObject>(std::move(name), *this);
    GameObject& created = *object;
    AdoptRoot(std::move(object));
    if (parent != nullptr) {
        created.GetTransform().SetParent(parent, false);
    }
    if (IsLive() && created.ActiveInHierarchy()) {
        created.PropagateActivation(true);
    }
    return created;
}

GameObject& Scene::Instantiate(const ObjectTemplate& objectTemplate, const glm::vec3& position,
                               const glm::quat& rotation, Transform* parent) {
    GameObject& created = SceneReader::BuildTemplateInstance(objectTemplate, *this);
    Transform& t = created.GetTransform();
    if (parent != nullptr) {
        t.SetParent(parent, false);
    }
    t.SetPosition(position);
    t.SetRotation(rotation);
    if (IsLive() && created.ActiveInHierarchy()) {
        created.PropagateActivation(true);
    }
    return created;
}

GameObject& Scene::Instantiate(const ObjectTemplate& objectTemplate, Transform* parent) {
    GameObject& created = SceneReader::BuildTemplateInstance(objectTemplate, *this);
    if (parent != nullptr) {
        created.GetTransform().SetParent(parent, false);
    }
    if (IsLive() && created.ActiveInHierarchy()) {
        created.PropagateActivation(true);
    }
    return created;
}

GameObject* Scene::Find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
    }
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->Name() != rootName || !root->IsAlive()) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return root.get();
        }
        if (Transform* found = root->GetTransform().Find(path.substr(slash + 1))) {
            return &found->GetGameObject();
        }
    }
    return nullptr;
}

void Scene::RequestDestroy(Object& target, float delaySeconds) {
    const float due = delaySeconds > 0.0f ? Time::time() + delaySeconds : -1.0f;
    pending_.push_back({Ref<Object>(&target), due});
}

void Scene::DestroyNow(GameObject& object) {
    if (object.destroyed()) {
        return;
    }
    object.MarkDestroyedRecursive();
    MarkStructureChanged();
    std::unique_ptr<GameObject> owned =
        object.Parent() != nullptr ? object.Parent()->DetachChild(object) : ReleaseRoot(object);
    if (owned) {
        Retire(std::move(owned));
    }
}

void Scene::DestroyNow(Component& component) {
    if (dynamic_cast<Transform*>(&component) != nullptr) {
        Log::Error("A Transform cannot be destroyed on its own (object \"{}\")",
                   component.GetGameObject().Name());
        return;
    }
    if (component.destroyed_) {
        // Asked again from inside its own OnDestroy: whoever is destroying it finishes the job
        // (taking it out here would shift its object's list under that walk).
        return;
    }
    component.RunDestroy();
    MarkStructureChanged();
    auto& list = component.GetGameObject().components_;
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const auto& c) { return c.get() == &component; });
    if (it != list.end()) {
        std::unique_ptr<Component> owned = std::move(*it);
        list.erase(it);
        Retire(std::move(owned));
    }
}

void Scene::GoLive() {
    state_ = State::Live;
    MarkStructureChanged();
    // A root's Awake may destroy it or move it to the persistent scene, which takes it out of
    // roots_; walk a snapshot so that the roots after it still wake.
    std::vector<Ref<GameObject>> roots;
    roots.reserve(roots_.size());
    for (const auto& root : roots_) {
        roots.emplace_back(root.get());
    }
    for (const Ref<GameObject>& root : roots) {
        if (root && &root->GetScene() == this && root->Parent() == nullptr && root->ActiveSelf()) {
            root->PropagateActivation(true);
        }
    }
}

void Scene::ProcessDestroys(float gameTime) {
    if (pending_.empty()) {
        return;
    }
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (auto& p : pending_) {
        (p.dueTime < 0.0f || p.dueTime <= gameTime ? due : later).push_back(std::move(p));
    }
    pending_ = std::move(later);
    for (auto& p : due) {
        Object* target = p.target.Get();
        if (target == nullptr) {
            continue;
        }
        // The object may have moved to another scene since the request.
        if (auto* object = dynamic_cast<GameObject*>(target)) {
            object->GetScene().DestroyNow(*object);
        } else if (auto* component = dynamic_cast<Component*>(target)) {
            component->GetGameObject().GetScene().DestroyNow(*component);
        }
    }
}

void Scene::DestroyAll() {
    // The roots stay in place while they go, in scene order, and leave together at the end:
    // taking each out of the front of the list on its own would cost the square of their
    // number. An index walk also reaches objects made by an OnDestroy meanwhile, which go
    // with the scene; ReleaseRoot keeps the index right when a hook takes a root out.
    MarkStructureChanged();
    for (nextRootToDestroy_ = 0; nextRootToDestroy_ < roots_.size();) {
        GameObject& root = *roots_[nextRootToDestroy_++];
        if (!root.destroyed()) {
            root.MarkDestroyedRecursive();
        }
    }
    nextRootToDestroy_ = 0;
    for (auto& root : roots_) {
        Retire(std::move(root));
    }
    roots_.clear();
    // What is still alive has moved to another scene (the persistent one).
    for (auto& p : pending_) {
        Scene* owner = nullptr;
        if (auto* object = dynamic_cast<GameObject*>(p.target.Get())) {
            owner = &object->GetScene();
        } else if (auto* component = dynamic_cast<Component*>(p.target.Get())) {
            owner = &component->GetGameObject().GetScene();
        }
        if (owner != nullptr && owner != this) {
            owner->pending_.push_back(std::move(p));
        }
    }
    pending_.clear();
}

void Scene::RebaseDestroyTimes(float elapsedSeconds) {
    for (auto& p : pending_) {
        if (p.dueTime >= 0.0f) {
            p.dueTime = std::max(0.0f, p.dueTime - elapsedSeconds);
        }
    }
}

namespace {
void CollectRunningIn(const GameObject& object, std::vector<Component*>& out) {
    if (!object.ActiveSelf() || !object.IsAlive()) {
        return;
    }
    for (const auto& c : object.Components()) {
        // Started with no per-frame hook (a transform, a collider): nothing left to run.
        const bool done = c->HasStarted() && c->FrameHooks() == 0;
        if (c->Enabled() && c->HasAwoken() && c->IsAlive() && !done) {
            out.push_back(c.get());
        }
    }
    for (const auto& child : object.Children()) {
        CollectRunningIn(*child, out);
    }
}
}  // namespace

void Scene::CollectRunning(std::vector<Component*>& out) const {
    if (!IsLive()) {
        return;
    }
    for (const auto& root : roots_) {
        CollectRunningIn(*root, out);
    }
}

void Scene::AdoptRoot(std::unique_ptr<GameObject> object) {
    MarkStructureChanged();
    object->parent_ = nullptr;
    if (object->scene_ != this) {
        object->SetSceneRecursive(*this);
    }
    roots_.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::ReleaseRoot(GameObject& object) {
    auto it = std::find_if(roots_.begin(), roots_.end(),
                           [&](const auto& r) { return r.get() == &object; });
    if (it == roots_.end()) {
        return nullptr;
    }
    MarkStructureChanged();
    if (static_cast<size_t>(it - roots_.begin()) < nextRootToDestroy_) {
        --nextRootToDestroy_;
    }
    std::unique_ptr<GameObject> owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

}  // namespace orbrace
