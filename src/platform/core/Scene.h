#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"

namespace orbrace {

class ObjectTemplate;

// A loaded scene: the owner of its top-level objects. A scene is built first (no lifecycle
// calls), then goes live, which awakens its active objects in scene order.
class Scene {
public:
    enum class State { Building, Live, Unloaded };

    Scene(std::string name, int id);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    // Unique for the life of the process; asynchronous tasks remember it.
    int Id() const { return id_; }
    State GetState() const { return state_; }
    bool IsLive() const { return state_ == State::Live; }

    // A new empty object at the top level or under `parent`, active, awakened at once when
    // the scene is live.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Copies a template. The copy's Awake runs inside this call when it is active in a live
    // scene.
    GameObject& Instantiate(const ObjectTemplate& objectTemplate, const glm::vec3& position,
                            const glm::quat& rotation, Transform* parent = nullptr);
    GameObject& Instantiate(const ObjectTemplate& objectTemplate, Transform* parent = nullptr);

    const std::vector<std::unique_ptr<GameObject>>& RootObjects() const { return roots_; }
    // A top-level object or a descendant by a '/'-separated path of names.
    GameObject* Find(std::string_view path) const;

    // Scene order: depth first, children in order.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& root : roots_) {
            if (auto* found = root->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> result;
        for (const auto& root : roots_) {
            root->CollectInChildren(result, includeInactive);
        }
        return result;
    }

    // Destruction requests; see Destroy() in GameObject.h.
    void RequestDestroy(Object& target, float delaySeconds);
    void DestroyNow(GameObject& object);
    void DestroyNow(Component& component);

    // --- used by the engine ----------------------------------------------------------
    void GoLive();
    // Runs the end-of-frame and timed destructions due at `gameTime`.
    void ProcessDestroys(float gameTime);
    // Destroys every object (scene unload), with those made by their OnDestroy meanwhile.
    // Timed destroys of objects that have moved to another scene go on there.
    void DestroyAll();
    // Game time restarts at 0 with the next scene: timed destroys still waiting keep the
    // seconds they have left. `elapsedSeconds` is the game time the clock restarts from.
    void RebaseDestroyTimes(float elapsedSeconds);
    // Frees what was destroyed; only at points where no component pointer is held.
    void FreeDestroyed() {
        graveyard_.clear();
        graveyardComponents_.clear();
    }
    // The components that run per-frame hooks now or have yet to start, in scene order.
    void CollectRunning(std::vector<Component*>& out) const;
    void AdoptRoot(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> ReleaseRoot(GameObject& object);
    void Retire(std::unique_ptr<GameObject> object) { graveyard_.push_back(std::move(object)); }
    void Retire(std::unique_ptr<Component> component) {
        graveyardComponents_.push_back(std::move(component));
    }
    void SetState(State state) { state_ = state; }
    // Rises whenever objects or components are added, removed, activated, deactivated,
    // enabled, disabled or moved, so the frame loop knows when to collect its list again.
    uint64_t StructureVersion() const { return structureVersion_; }
    void MarkStructureChanged() {
        ++structureVersion_;
        if (sharedChanges_ != nullptr) {
            ++*sharedChanges_;
        }
    }
    // A count this scene raises with its own version, shared with the other loaded scene so
    // that the frame loop, which checks after every hook call, reads one number for both
    // (nullptr: none).
    void ShareChangeCount(uint64_t* count) { sharedChanges_ = count; }

private:
    struct PendingDestroy {
        Ref<Object> target;
        float dueTime;  // seconds of game time; <0: at the end of the current frame
    };

    std::string name_;
    int id_;
    State state_ = State::Building;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<PendingDestroy> pending_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> graveyardComponents_;
    uint64_t structureVersion_ = 0;
    uint64_t* sharedChanges_ = nullptr;
    // While DestroyAll walks the roots: the index of the next one to destroy (0 otherwise).
    size_t nextRootToDestroy_ = 0;
};

}  // namespace orbrace
