#include "platform/core/Engine.h"

#include <cassert>
#include <cstddef>

#include "platform/core/AppFocus.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"

namespace orbrace {

namespace {
// The one running engine; scene code and static accessors reach the services through it.
Engine* currentEngine = nullptr;
// List entries between the component called and the one fetched ahead of its call.
constexpr std::ptrdiff_t PREFETCH_DISTANCE = 8;
}  // namespace

Engine::Engine(AssetPaths assets, bool headless)
    : headless_(headless), assets_(std::make_unique<Assets>(std::move(assets))) {
    assert(currentEngine == nullptr && "only one engine at a time");
    currentEngine = this;
    Time::Reset();
    AppFocus::Reset();
    scenes_ = std::make_unique<SceneManager>(*assets_, registry_);
}

Engine::~Engine() {
    Shutdown();
    // Systems go in reverse order, after every component that might use them.
    while (!systems_.empty()) {
        foundSystems_.clear();
        systems_.pop_back();
    }
    scenes_.reset();
    currentEngine = nullptr;
}

Engine& Engine::Current() {
    assert(currentEngine != nullptr && "no engine is running");
    return *currentEngine;
}

bool Engine::HasCurrent() {
    return currentEngine != nullptr;
}

void Engine::RefreshRunning() {
    const SceneStructure key = scenes_->Structure();
    if (runningValid_ && key == runningKey_) {
        if (!hooksValid_) {
            SplitRunningByHook();
        }
        return;
    }
    running_.clear();
    scenes_->CollectRunning(running_);
    runningKey_ = key;
    runningValid_ = true;
    SplitRunningByHook();
}

void Engine::SplitRunningByHook() {
    fixedUpdating_.clear();
    updating_.clear();
    lateUpdating_.clear();
    unstartedCount_ = 0;
    for (Component* c : running_) {
        // What has not started waits for the next start pass, which lists it again.
        if (!c->HasStarted()) {
            ++unstartedCount_;
            continue;
        }
        const uint8_t hooks = c->FrameHooks();
        if (hooks & Component::HOOK_FIXED_UPDATE) {
            fixedUpdating_.push_back(c);
        }
        if (hooks & Component::HOOK_UPDATE) {
            updating_.push_back(c);
        }
        if (hooks & Component::HOOK_LATE_UPDATE) {
            lateUpdating_.push_back(c);
        }
    }
    hooksValid_ = true;
}

template <class Hook>
void Engine::Dispatch(const std::vector<Component*>& list, Hook&& hook) {
    // The list holds started components only, so while nothing changes a call costs little
    // more than the virtual call itself. A hook may destroy, disable or deactivate anything;
    // those stay in memory until the end of the frame, so the pointers stay valid, and from
    // the first change on each is asked whether it still runs.
    //
    // At large counts the walk waits on memory: each component's first cache line. The
    // check between calls reads one counter (not a version per scene), and the component a
    // few entries ahead is fetched early, so that many of those waits overlap.
    // Only the frame loop rebuilds the list, never a hook, so its bounds stay put.
    Component* const* it = list.data();
    Component* const* const end = it + list.size();
    if (scenes_->Structure() == runningKey_) {
        const uint64_t& changes = scenes_->StructureChanges();
        const uint64_t unchanged = changes;
        while (it != end) {
            if (end - it > PREFETCH_DISTANCE) {
                __builtin_prefetch(it[PREFETCH_DISTANCE]);
            }
            hook(**it++);
            if (changes != unchanged) {
                break;
            }
        }
    }
    for (; it != end; ++it) {
        if ((*it)->IsActiveAndEnabled()) {
            hook(**it);
        }
    }
}

void Engine::RunStarts() {
    RefreshRunning();
    if (unstartedCount_ == 0) {
        return;
    }
    unstartedCount_ = 0;
    starting_.clear();
    for (Component* c : running_) {
        if (!c->HasStarted()) {
            starting_.push_back(c);
        }
    }
    for (Component* c : starting_) {
        if (!c->HasStarted() && c->IsActiveAndEnabled()) {
            c->RunStart();
        }
    }
    // The hook lists take in what has just started; what runs is the same set unless a
    // Start changed the structure, which RefreshRunning sees by itself.
    hooksValid_ = false;
}

void Engine::RunFrame(double realDeltaSeconds) {
    if (!frameDriver_) {
        Step(realDeltaSeconds);
        return;
    }
    driving_ = true;
    const bool goesOn = frameDriver_->Frame(*this, realDeltaSeconds);
    driving_ = false;
    if (nextFrameDriver_) {
        frameDriver_ = std::move(nextFrameDriver_);
    } else if (!goesOn) {
        frameDriver_.reset();
    }
}

void Engine::SetFrameDriver(std::unique_ptr<FrameDriver> driver) {
    // The running driver is still on the stack: it goes once its frame is over.
    if (driving_) {
        nextFrameDriver_ = std::move(driver);
        return;
    }
    frameDriver_ = std::move(driver);
}

void Engine::Redraw() {
    for (auto& s : systems_) {
        s->Render();
    }
}

void Engine::Step(double realDeltaSeconds, bool draw) {
    const int fixedSteps = Time::BeginFrame(realDeltaSeconds);
    for (auto& s : systems_) {
        s->PollInput();
    }
    scenes_->UpdateOperations();
    // The one start pass (see the lifecycle rule in Engine.h): what is made from here on
    // starts in the next frame, and the per-frame hooks skip it until then.
    RunStarts();
    for (auto& s : systems_) {
        s->PointerEvents();
    }
    for (int i = 0; i < fixedSteps; ++i) {
        Time::SetInFixedStep(true);
        RefreshRunning();
        Dispatch(fixedUpdating_, [](Component& c) { c.FixedUpdate(); });
        for (auto& s : systems_) {
            s->FixedStep(Time::FIXED_DELTA_TIME);
        }
        Time::SetInFixedStep(false);
    }
    RefreshRunning();
    Dispatch(updating_, [](Component& c) { c.Update(); });
    for (auto& s : systems_) {
        s->AfterUpdate();
    }
    RefreshRunning();
    Dispatch(lateUpdating_, [](Component& c) { c.LateUpdate(); });
    scenes_->ProcessDestroys(Time::time());
    if (draw) {
        Redraw();
    }
    for (auto& s : systems_) {
        s->EndOfFrame();
    }
    ApplySceneSwitch();
    scenes_->FreeDestroyed();
}

void Engine::ApplySceneSwitch() {
    std::shared_ptr<AsyncOperation> operation;
    std::unique_ptr<Scene> next = scenes_->TakePendingScene(operation);
    if (!next) {
        return;
    }
    if (Scene* previous = scenes_->ActiveScene()) {
        for (auto& s : systems_) {
            s->SceneUnloading(*previous);
        }
        previous->DestroyAll();
        previous->SetState(Scene::State::Unloaded);
    }
    std::unique_ptr<Scene> old = scenes_->ReplaceActive(std::move(next));
    old.reset();
    scenes_->PersistentScene().RebaseDestroyTimes(Time::time());
    Time::ResetSceneTime();
    Scene& scene = *scenes_->ActiveScene();
    Log::Info("Scene \"{}\" loaded", scene.Name());
    for (auto& s : systems_) {
        s->SceneActivating(scene);
    }
    scene.GoLive();
    if (operation) {
        operation->Complete();
    }
}

void Engine::Shutdown() {
    runningValid_ = false;
    if (!scenes_) {
        return;
    }
    if (Scene* active = scenes_->ActiveScene()) {
        for (auto& s : systems_) {
            s->SceneUnloading(*active);
        }
        active->DestroyAll();
        active->SetState(Scene::State::Unloaded);
        scenes_->ReplaceActive(nullptr).reset();
    }
    Scene& persistent = scenes_->PersistentScene();
    for (auto& s : systems_) {
        s->SceneUnloading(persistent);
    }
    persistent.DestroyAll();
    persistent.FreeDestroyed();
}

void Engine::ComponentDestroyed(Component& component) {
    for (auto& s : systems_) {
        s->ComponentDestroyed(component);
    }
}

void Engine::RequestQuit(int exitCode) {
    quitRequested_ = true;
    exitCode_ = exitCode;
}

}  // namespace orbrace
