#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Component.h"
#include "platform/core/EnabledComponents.h"
#include "platform/core/Result.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneStructure.h"

namespace orbrace {

class Assets;
class ComponentRegistry;

// Loads scenes by name (the files of assets/scenes/), at once or in the background, and
// keeps the objects that persist across loads in a scene of their own.
class SceneManager {
public:
    SceneManager(Assets& assets, const ComponentRegistry& registry);
    ~SceneManager();

    // The engine's scene manager.
    static SceneManager& I();

    // Whether a scene that lacks what one of its components needs (see TypeBuilder::Needs) is
    // refused; on unless turned off, as tests do for fixtures that play the missing parts.
    void SetCheckNeeds(bool check) { checkNeeds_ = check; }

    bool SceneExists(const std::string& name) const;
    std::vector<std::string> SceneNames() const;

    // Builds the scene now and makes it the active scene at the end of the frame, replacing
    // the current one. A missing or broken scene is logged and refused (false); the current
    // scene then stays.
    bool LoadScene(const std::string& name);
    // Makes a new empty scene the active scene at the end of the frame (tools and tests).
    void LoadEmptyScene(const std::string& name);
    // Reads the scene in the background; see AsyncOperation for progress and activation.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // Drops cached assets that nothing uses any more, on the next frame.
    std::shared_ptr<AsyncOperation> UnloadUnusedAssets();

    Scene* ActiveScene() const { return active_.get(); }
    Scene& PersistentScene() const { return *persistent_; }
    // Moves a top-level object (with its children) out of the active scene so that loading
    // another scene does not destroy it.
    void DontDestroyOnLoad(GameObject& object);
    bool IsPersistent(const GameObject& object) const;
    // True while the scene with this id is the active scene or the persistent one.
    bool IsSceneLoaded(int sceneId) const;

    // In the active scene, then among persistent objects.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> result;
        if (active_) {
            result = active_->FindObjectsOfType<T>(includeInactive);
        }
        auto persistent = persistent_->FindObjectsOfType<T>(includeInactive);
        result.insert(result.end(), persistent.begin(), persistent.end());
        return result;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        if (active_) {
            if (T* found = active_->FindObjectOfType<T>(includeInactive)) {
                return found;
            }
        }
        return persistent_->FindObjectOfType<T>(includeInactive);
    }

    // The running components of type T, for types that list themselves from their OnEnable
    // and OnDisable (Camera, Light, Canvas): a lookup each frame without a search.
    template <class T>
    EnabledComponents& Enabled() {
        return EnabledOf(Component::TypeKeyOf<T>());
    }
    // From OnEnable (`running` true) and OnDisable of such a type; nothing without an engine.
    template <class T>
    static void ListEnabled(T& component, bool running) {
        ListEnabled(component, Component::TypeKeyOf<T>(), running);
    }
    // Changes whenever objects or components of the loaded scenes change or another scene
    // is loaded.
    SceneStructure Structure() const;
    // Rises with every structure change of the persistent or the active scene; one number
    // to watch where comparing Structure() each time would cost too much.
    const uint64_t& StructureChanges() const { return structureChanges_; }

    // --- for the engine ---
    void UpdateOperations();
    bool HasPendingSwitch() const { return pending_ != nullptr; }
    // Hands over the scene to activate and its operation (if any).
    std::unique_ptr<Scene> TakePendingScene(std::shared_ptr<AsyncOperation>& operation);
    // Makes `scene` the active scene and returns the previous one.
    std::unique_ptr<Scene> ReplaceActive(std::unique_ptr<Scene> scene);
    void CollectRunning(std::vector<Component*>& out) const;
    void ProcessDestroys(float gameTime);
    void FreeDestroyed();

private:
    // Defined with the loading code, which alone needs the parsed JSON's full type.
    struct BackgroundLoad;
    struct PendingSwitch {
        std::unique_ptr<Scene> scene;
        std::shared_ptr<AsyncOperation> operation;
    };

    std::optional<std::string> CheckName(const std::string& name) const;
    // Makes `scene` the one to activate at the end of the frame.
    void Replace(std::unique_ptr<Scene> scene, std::shared_ptr<AsyncOperation> operation);
    // "TYPE on \"OBJECT\" needs WHAT, ..." for the first need of `scene`'s components that no
    // component of the scene meets.
    std::optional<std::string> FindUnmetNeed(const Scene& scene) const;
    // A shared store's engine already found the needs of a scene of `document` met.
    bool NeedsKnownMet(const nlohmann::json& document) const;
    EnabledComponents& EnabledOf(const void* typeKey);
    static void ListEnabled(Component& component, const void* typeKey, bool running);
    Result<std::unique_ptr<Scene>> Build(const std::string& name, const nlohmann::json& document,
                                         const std::string& fileLabel);

    Assets& assets_;
    const ComponentRegistry& registry_;
    // Before the scenes, which raise it, so that it outlives them.
    uint64_t structureChanges_ = 0;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<PendingSwitch> pending_;
    std::vector<std::unique_ptr<BackgroundLoad>> loads_;
    std::vector<std::shared_ptr<AsyncOperation>> unloads_;
    // Operations displaced while UpdateOperations walks the loads, failed after the walk:
    // their callbacks may start loads, which must not grow the list under the walk.
    bool walkingLoads_ = false;
    std::vector<std::pair<std::shared_ptr<AsyncOperation>, std::string>> displaced_;
    bool checkNeeds_ = true;
    int nextSceneId_ = 1;
    // By component type key; a handful of types.
    std::vector<std::pair<const void*, std::unique_ptr<EnabledComponents>>> enabled_;
};

}  // namespace orbrace
