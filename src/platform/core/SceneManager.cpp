/*
 * Turns scene names into built scenes and keeps one active scene beside a persistent one.
 * LoadScene builds at once, while LoadSceneAsync parses on a worker thread and lets
 * UpdateOperations build the result over later calls. Both end in Replace, which only parks the
 * scene in pending_. The switch itself takes two more calls from outside: TakePendingScene hands
 * the parked scene over and ReplaceActive installs it. Both installed scenes raise the same
 * counter, structureChanges_, so one number shows a change in either.
 */
#include "platform/core/SceneManager.h"

#include <algorithm>
#include <filesystem>
#include <future>
#include <typeindex>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/Assets.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneReader.h"
#include "platform/log/Log.h"

namespace orbrace {

namespace {
constexpr const char* PERSISTENT_SCENE_NAME = "DontDestroyOnLoad";
std::string ScenePath(const std::string& name) {
    return "scenes/" + name + ".json";
}
}  // namespace

// One asynchronous load. Stage 0 has a parse started and no progress reported, stage 1 is due to
// collect the parse and build, and stage 2 holds a finished scene in `built` until its operation
// allows activation.
struct SceneManager::BackgroundLoad {
    std::string name;
    std::shared_ptr<AsyncOperation> operation;
    std::future<Result<nlohmann::json>> parsed;
    std::unique_ptr<Scene> built;
    int stage = 0;
};

// The persistent scene takes id 0 and nextSceneId_ starts at 1, so no scene numbered from that
// counter shares its id; IsSceneLoaded relies on this.
SceneManager::SceneManager(Assets& assets, const ComponentRegistry& registry)
    : assets_(assets),
      registry_(registry),
      persistent_(std::make_unique<Scene>(PERSISTENT_SCENE_NAME, 0)) {
    persistent_->SetState(Scene::State::Live);
    persistent_->ShareChangeCount(&structureChanges_);
}

SceneManager::~SceneManager() {
    for (auto& load : loads_) {
        // UpdateOperations takes the result with get(), which leaves the future invalid, and
        // waiting on an invalid future is undefined. Only loads whose parse was never collected
        // are waited for.
        if (load->parsed.valid()) {
            load->parsed.wait();
        }
    }
}

SceneManager& SceneManager::I() {
    return Engine::Current().Scenes();
}

// Returns the problem as text, or nothing when the name can be loaded. Both load methods
// dereference the resolved path without a test of their own, so they must call this first.
std::optional<std::string> SceneManager::CheckName(const std::string& name) const {
    // A slash is refused even where the asset rules would accept the name, so scenes lie directly
    // in scenes/, the one folder that SceneNames lists.
    if (!AssetPaths::IsValidAssetName(name) || name.find('/') != std::string::npos) {
        return fmt::format("\"{}\" is not a scene name", name);
    }
    if (!assets_.Paths().Resolve(ScenePath(name))) {
        return fmt::format("there is no scene \"{}\" (no {} in {})", name, ScenePath(name),
                           assets_.Paths().Root().string());
    }
    return std::nullopt;
}

bool SceneManager::SceneExists(const std::string& name) const {
    return !CheckName(name);
}

std::vector<std::string> SceneManager::SceneNames() const {
    std::vector<std::string> names;
    std::error_code ec;
    // With an error code the constructor gives the end iterator for a folder it cannot open, so a
    // missing scenes folder yields an empty list instead of an exception.
    for (const auto& entry :
         std::filesystem::directory_iterator(assets_.Paths().Root() / "scenes", ec)) {
        if (entry.path().extension() == ".json") {
            names.push_back(entry.path().stem().string());
        }
    }
    // Directory iteration has no specified order; sorting makes the list the same on each call.
    std::sort(names.begin(), names.end());
    return names;
}

Result<std::unique_ptr<Scene>> SceneManager::Build(const std::string& name,
                                                   const nlohmann::json& document,
                                                   const std::string& fileLabel) {
    // The id is used up even if the build fails below, so ids may have gaps but are not handed out
    // twice.
    auto scene = std::make_unique<Scene>(name, nextSceneId_++);
    Status built = SceneReader::BuildScene(document, fileLabel, *scene, assets_, registry_);
    if (!built) {
        return Result<std::unique_ptr<Scene>>::Failure(built.ErrorMessage());
    }
    if (checkNeeds_ && !NeedsKnownMet(document)) {
        if (auto unmet = FindUnmetNeed(*scene)) {
            return Result<std::unique_ptr<Scene>>::Failure(
                fmt::format("{}: {}", fileLabel, *unmet));
        }
        // Noted only after the search found nothing unmet. A failing document leaves no mark and
        // is searched again the next time.
        if (ParsedFiles* shared = assets_.SharedParsedFiles()) {
            shared->NotePassed(document, ParsedFiles::SceneCheck::NeedsMet);
        }
    }
    return scene;
}

bool SceneManager::NeedsKnownMet(const nlohmann::json& document) const {
    // Another engine of the same components built this parsed scene and found them met.
    const ParsedFiles* shared = assets_.SharedParsedFiles();
    return shared != nullptr && shared->Passed(document, ParsedFiles::SceneCheck::NeedsMet);
}

// Flattens the scene into one component list, then tests the needs registered for the scene's
// name, then those of each component type present. Only this scene is searched: a component in the
// persistent scene does not meet a need.
std::optional<std::string> SceneManager::FindUnmetNeed(const Scene& scene) const {
    // Every component, in scene order.
    std::vector<Component*> components;
    std::vector<const GameObject*> pending;
    // Pushed in reverse because the stack pops from the back. With roots A and B, and A1 under A,
    // the stack starts as B, A; A is popped and pushes A1, so the order is A, A1, B.
    for (auto root = scene.RootObjects().rbegin(); root != scene.RootObjects().rend(); ++root) {
        pending.push_back(root->get());
    }
    while (!pending.empty()) {
        const GameObject* object = pending.back();
        pending.pop_back();
        for (const auto& component : object->Components()) {
            components.push_back(component.get());
        }
        for (auto child = object->Children().rbegin(); child != object->Children().rend();
             ++child) {
            pending.push_back(child->get());
        }
    }
    auto unmet = [&components](const ComponentNeed& need) {
        return std::none_of(components.begin(), components.end(), need.meetsNeed);
    };
    for (const ComponentNeed& need : registry_.NeedsOfScene(scene.Name())) {
        if (unmet(need)) {
            return fmt::format("the scene \"{}\" needs {}, and has none", scene.Name(), need.what);
        }
    }
    std::vector<const ComponentTypeInfo*> checked;
    for (Component* component : components) {
        // typeid on a reference to the object gives its dynamic type, the key under which the
        // registry knows it; typeid on the pointer would give Component*.
        const Component& c = *component;
        const ComponentTypeInfo* info = registry_.Find(std::type_index(typeid(c)));
        // A type is tested once however many components have it, since the answer depends on the
        // whole scene. The error therefore names the first object in scene order that carries the
        // type.
        if (info == nullptr || info->needs.empty() ||
            std::count(checked.begin(), checked.end(), info) > 0) {
            continue;
        }
        checked.push_back(info);
        for (const ComponentNeed& need : info->needs) {
            if (unmet(need)) {
                return fmt::format("{} on \"{}\" needs {}, and the scene has none", info->name,
                                   component->GetGameObject().Name(), need.what);
            }
        }
    }
    return std::nullopt;
}

// Each step that can fail comes before Replace, so a refused load also leaves a switch that was
// already pending untouched.
bool SceneManager::LoadScene(const std::string& name) {
    if (auto problem = CheckName(name)) {
        Log::Error("Cannot load scene: {}", *problem);
        return false;
    }
    const auto path = *assets_.Paths().Resolve(ScenePath(name));
    auto parsed = assets_.ParseJson(path);
    if (!parsed) {
        Log::Error("{}", parsed.ErrorMessage());
        return false;
    }
    auto scene = Build(name, *parsed.Value(), path.string());
    if (!scene) {
        Log::Error("{}", scene.ErrorMessage());
        return false;
    }
    Replace(std::move(scene.Value()), nullptr);
    return true;
}

// Goes through neither CheckName nor Build, so the name needs no file and no needs are checked.
void SceneManager::LoadEmptyScene(const std::string& name) {
    Replace(std::make_unique<Scene>(name, nextSceneId_++), nullptr);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto operation = std::make_shared<AsyncOperation>();
    if (auto problem = CheckName(name)) {
        Log::Error("Cannot load scene: {}", *problem);
        // A bad name still yields an operation, already failed, so callers need not test for null.
        operation->Fail(*problem);
        return operation;
    }
    auto load = std::make_unique<BackgroundLoad>();
    load->name = name;
    load->operation = operation;
    const auto path = *assets_.Paths().Resolve(ScenePath(name));
    // The path is captured by value because the task outlives this call. The worker touches
    // neither the manager nor the assets; building waits for UpdateOperations.
    load->parsed = std::async(std::launch::async, [path] { return SceneReader::ParseFile(path); });
    loads_.push_back(std::move(load));
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadUnusedAssets() {
    auto operation = std::make_shared<AsyncOperation>();
    unloads_.push_back(operation);
    return operation;
}

void SceneManager::UpdateOperations() {
    // Completion callbacks may start further operations: those wait for the next frame, and
    // the lists are not walked while they grow.
    const auto unloads = std::exchange(unloads_, {});
    for (const auto& op : unloads) {
        const int dropped = assets_.DropUnused();
        if (dropped > 0) {
            Log::Info("Unloaded {} unused assets", dropped);
        }
        op->Complete();
    }
    std::vector<std::pair<std::shared_ptr<AsyncOperation>, std::string>> failures;

    // One stage per frame, so that progress is seen to rise and the frame count of a load
    // is the same on every run. A load displaced by a newer one is failed after the walk,
    // with the others (see Replace).
    walkingLoads_ = true;
    for (auto it = loads_.begin(); it != loads_.end();) {
        BackgroundLoad& load = **it;
        bool finished = false;
        if (load.stage == 0) {
            load.operation->SetProgress(0.3f);
            load.stage = 1;
        } else if (load.stage == 1) {
            // Blocks until the worker is done if the parse is still running. That is what fixes
            // the number of calls a load takes, whatever the speed of the disk.
            auto parsed = load.parsed.get();
            const std::string label = (assets_.Paths().Root() / ScenePath(load.name)).string();
            if (!parsed) {
                Log::Error("{}", parsed.ErrorMessage());
                // Failures are collected, not reported here: a callback that starts a load would
                // grow loads_ and invalidate the iterator.
                failures.emplace_back(load.operation, parsed.ErrorMessage());
                finished = true;
            } else if (auto built = Build(load.name, parsed.Value(), label); !built) {
                Log::Error("{}", built.ErrorMessage());
                failures.emplace_back(load.operation, built.ErrorMessage());
                finished = true;
            } else {
                load.built = std::move(built.Value());
                load.operation->SetProgress(0.9f);
                load.stage = 2;
            }
        }
        // Tested after the branch that sets stage 2, so a load whose activation is allowed is
        // built and handed to Replace in the same call, the second one. Otherwise it stays in the
        // list and is asked again on each call.
        if (load.stage == 2 && load.operation->allowSceneActivation) {
            Replace(std::move(load.built), load.operation);
            finished = true;
        }
        it = finished ? loads_.erase(it) : it + 1;
    }
    walkingLoads_ = false;
    for (auto& displaced : std::exchange(displaced_, {})) {
        failures.push_back(std::move(displaced));
    }
    for (auto& [operation, error] : failures) {
        operation->Fail(std::move(error));
    }
}

// Parks `scene` for the coming switch. A scene already parked is destroyed unseen when pending_ is
// overwritten.
void SceneManager::Replace(std::unique_ptr<Scene> scene,
                           std::shared_ptr<AsyncOperation> operation) {
    // The newest request wins; whoever waits on the one it displaces is told, not left
    // waiting for ever.
    if (pending_ && pending_->operation) {
        std::string error = "replaced by loading \"" + scene->Name() + "\"";
        if (walkingLoads_) {
            // Reached when two loads become ready in one walk: the second displaces the first,
            // whose operation waits here until the walk is over.
            displaced_.emplace_back(std::move(pending_->operation), std::move(error));
        } else {
            pending_->operation->Fail(std::move(error));
        }
    }
    pending_ = std::make_unique<PendingSwitch>();
    pending_->scene = std::move(scene);
    pending_->operation = std::move(operation);
}

// Leaves `operation` untouched when nothing is pending. Otherwise pending_ is emptied, so a second
// call returns null.
std::unique_ptr<Scene> SceneManager::TakePendingScene(std::shared_ptr<AsyncOperation>& operation) {
    if (!pending_) {
        return nullptr;
    }
    auto pending = std::move(pending_);
    operation = pending->operation;
    return std::move(pending->scene);
}

// The previous scene is cut off from the shared counter before it is returned, so changes during
// its teardown do not count. The caller owns it and decides when it dies. A null `scene` leaves no
// active scene.
std::unique_ptr<Scene> SceneManager::ReplaceActive(std::unique_ptr<Scene> scene) {
    std::unique_ptr<Scene> previous = std::move(active_);
    if (previous) {
        previous->ShareChangeCount(nullptr);
    }
    active_ = std::move(scene);
    if (active_) {
        active_->ShareChangeCount(&structureChanges_);
        // Another scene is another structure, even at an equal version.
        ++structureChanges_;
    }
    return previous;
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    if (&object.GetScene() == persistent_.get()) {
        return;
    }
    if (object.Parent() != nullptr) {
        Log::Warning("DontDestroyOnLoad works on top-level objects; \"{}\" is moved to the top",
                     object.Name());
        // ReleaseRoot hands over top-level objects, so a child must leave its parent first.
        object.GetTransform().SetParent(nullptr, true);
    }
    Scene& from = object.GetScene();
    std::unique_ptr<GameObject> owned = from.ReleaseRoot(object);
    if (owned) {
        persistent_->AdoptRoot(std::move(owned));
    }
}

bool SceneManager::IsPersistent(const GameObject& object) const {
    return &object.GetScene() == persistent_.get();
}

bool SceneManager::IsSceneLoaded(int sceneId) const {
    return sceneId == persistent_->Id() || (active_ && active_->Id() == sceneId);
}

// Without an active scene, the active fields keep the defaults of SceneStructure.
SceneStructure SceneManager::Structure() const {
    SceneStructure structure;
    structure.persistentVersion = persistent_->StructureVersion();
    if (active_) {
        structure.activeSceneId = active_->Id();
        structure.activeVersion = active_->StructureVersion();
    }
    return structure;
}

// Creates the list on first request. Each list sits behind its own pointer, so references returned
// earlier stay valid when enabled_ grows.
EnabledComponents& SceneManager::EnabledOf(const void* typeKey) {
    for (auto& [key, list] : enabled_) {
        if (key == typeKey) {
            return *list;
        }
    }
    enabled_.emplace_back(typeKey, std::make_unique<EnabledComponents>(*this));
    return *enabled_.back().second;
}

void SceneManager::ListEnabled(Component& component, const void* typeKey, bool running) {
    if (!Engine::HasCurrent()) {
        return;
    }
    EnabledComponents& list = I().EnabledOf(typeKey);
    if (running) {
        list.Add(component);
    } else {
        list.Remove(component);
    }
}

// The persistent scene goes first here and in the two methods below, the reverse of the order in
// FindObjectsOfType.
void SceneManager::CollectRunning(std::vector<Component*>& out) const {
    persistent_->CollectRunning(out);
    if (active_) {
        active_->CollectRunning(out);
    }
}

void SceneManager::ProcessDestroys(float gameTime) {
    persistent_->ProcessDestroys(gameTime);
    if (active_) {
        active_->ProcessDestroys(gameTime);
    }
}

void SceneManager::FreeDestroyed() {
    persistent_->FreeDestroyed();
    if (active_) {
        active_->FreeDestroyed();
    }
}

}  // namespace orbrace
