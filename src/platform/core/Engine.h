#pragma once

#include <memory>
#include <typeinfo>
#include <vector>

#include "platform/core/AssetPaths.h"
#include "platform/core/Assets.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/FrameDriver.h"
#include "platform/core/SceneManager.h"

namespace orbrace {

// Runs frames: owns the component registry, the asset cache, the scene manager and the
// services (systems) that take part in each frame. One engine exists at a time; scene code
// reaches it through Current().
//
// Frame order: poll input -> background loads -> Start of new components -> pointer events
// -> fixed steps (time scale x real delta, 0.02 s of game time each, at most 0.333 s per
// frame; for each: FixedUpdate, physics step, trigger events) -> Update -> resumed routines
// and tasks, tweens -> LateUpdate -> deferred destroys -> render -> end-of-frame waits ->
// scene switch.
//
// Lifecycle rule. Awake and OnEnable run when a component is created, inside Instantiate,
// AddComponent or the activation that makes its object active in the scene. Start runs once,
// before the component's first Update, in the frame's one start pass, which comes before
// anything else of the frame reaches components. So:
//   - a component created between frames (the scene just loaded, or switched to at the end
//     of the last frame) starts in the next frame, before that frame's pointer events, fixed
//     steps and Update;
//   - a component created during a frame (in FixedUpdate, a trigger or pointer callback,
//     Update, a routine or task, a tween callback, LateUpdate, another's Start) starts in the
//     next frame; until then it gets no FixedUpdate, Update or LateUpdate, but its Awake and
//     OnEnable have run, so whoever made it can lay it out before its Start;
//   - a component that is disabled, or whose object is inactive, at the start pass waits for
//     the first start pass at which it runs.
// Trigger and pointer callbacks reach a component made earlier in the same frame, which
// has not started yet: such callbacks must not rely on Start.
class Engine {
public:
    explicit Engine(AssetPaths assets, bool headless = true);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    ComponentRegistry& Registry() { return registry_; }
    Assets& GetAssets() { return *assets_; }
    SceneManager& Scenes() { return *scenes_; }
    bool Headless() const { return headless_; }
    // Nobody looks at the frames, neither on a screen nor by reading what they show (a run
    // of simulated races reads only its results): what only shows the race may skip its
    // work. Never changes what the race does.
    void SetUnwatched(bool unwatched) { unwatched_ = unwatched; }
    bool Unwatched() const { return unwatched_; }
    // The current engine is unwatched; false without one.
    static bool NobodyWatches() { return HasCurrent() && Current().Unwatched(); }

    // Systems run their hooks in the order they were added.
    template <class T>
    T& AddSystem(std::unique_ptr<T> system) {
        T& added = *system;
        systems_.push_back(std::move(system));
        foundSystems_.clear();
        return added;
    }
    // Components ask for their system every frame; each type is searched for once.
    template <class T>
    T* GetSystem() const {
        const std::type_info* type = &typeid(T);
        for (const FoundSystem& f : foundSystems_) {
            if (f.type == type) {
                return static_cast<T*>(f.system);
            }
        }
        T* found = nullptr;
        for (const auto& s : systems_) {
            if ((found = dynamic_cast<T*>(s.get())) != nullptr) {
                break;
            }
        }
        foundSystems_.push_back({type, found});
        return found;
    }

    // One frame that took `realDeltaSeconds` of real time; with `draw` false nothing is
    // drawn (a frame shown only with the ones after it).
    void Step(double realDeltaSeconds, bool draw = true);
    // Draws the scenes as they are, without a frame of the game: nothing runs or moves.
    void Redraw();
    // One shown frame: through the frame driver when one is set, else one Step.
    void RunFrame(double realDeltaSeconds);
    // From the next shown frame on, `driver` runs the frames until it says it is done;
    // it may be set from inside a frame.
    void SetFrameDriver(std::unique_ptr<FrameDriver> driver);
    bool HasFrameDriver() const { return frameDriver_ != nullptr; }
    // Activates a scene requested with SceneManager::LoadScene before the first frame.
    void ApplySceneSwitch();
    // Unloads every scene; the systems stay until the engine goes.
    void Shutdown();

    // Tells the systems that `component` is being destroyed (see EngineSystem).
    void ComponentDestroyed(Component& component);

    void RequestQuit(int exitCode = 0);
    bool QuitRequested() const { return quitRequested_; }
    int ExitCode() const { return exitCode_; }

private:
    // Collects the running components again only when the scenes' structure changed.
    void RefreshRunning();
    // The hook lists from the running list: the started components with each hook.
    void SplitRunningByHook();
    template <class Hook>
    void Dispatch(const std::vector<Component*>& list, Hook&& hook);
    // The frame's start pass: Start of every running component that has not started.
    void RunStarts();

    bool headless_;
    bool unwatched_ = false;
    ComponentRegistry registry_;
    std::unique_ptr<Assets> assets_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    // The answers of GetSystem, by the asked type (the system as that type, or nullptr).
    struct FoundSystem {
        const std::type_info* type;
        void* system;
    };
    mutable std::vector<FoundSystem> foundSystems_;
    std::unique_ptr<FrameDriver> frameDriver_;
    // Set while the driver runs a frame, so that a driver set meanwhile waits for the next.
    std::unique_ptr<FrameDriver> nextFrameDriver_;
    bool driving_ = false;
    // Running components in scene order: all of them (for Start), and the started ones with
    // each hook.
    std::vector<Component*> running_;
    std::vector<Component*> fixedUpdating_;
    std::vector<Component*> updating_;
    std::vector<Component*> lateUpdating_;
    std::vector<Component*> starting_;
    size_t unstartedCount_ = 0;
    SceneStructure runningKey_;
    bool runningValid_ = false;
    // False after a start pass: the running list stands, its hook lists are redone.
    bool hooksValid_ = false;
    bool quitRequested_ = false;
    int exitCode_ = 0;
};

}  // namespace orbrace
