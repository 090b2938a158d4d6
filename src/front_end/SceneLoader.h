#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/AsyncOperation.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/routine/Routine.h"
#include "platform/routine/RoutineHandle.h"
#include "platform/ui/UiEvent.h"

namespace orbrace {

// Loads the scene named by `levelName` in the background while the current one runs, reporting
// one progress value from 0 to 1 over an optional clean-up of unused assets and the load, and
// holds the loaded scene until `allowSceneActivation` lets it replace the current one. The
// screen is kept awake while it works.
class SceneLoader final : public Component {
public:
    // The scene to load; set by the caller before Activate.
    static std::string levelName;

    // Seconds of real time from the start to the end of loading, at the least.
    float minimumTimeForWait = 1.0f;
    bool callOnStart = true;
    bool clearResources = false;
    UiEvent loadFinishedCallback;
    // Receives the combined progress, 0 to 1.
    UiEvent onProgressChangeCallback{UiEvent::Carries::Float};
    // Set by the game (not the scene) when the held scene may replace the current one.
    bool allowSceneActivation = false;

    // True once the scene is loaded and held.
    bool loadingDone() const { return loadingDone_; }

    void Activate();

    // Drops unused assets over a few frames; both callbacks are optional.
    static Routine ClearResources(std::function<void(float)> onProgressCallback,
                                  std::function<void()> finishedCallback);

    void Start() override;
    void Update() override;

    static void Reflect(TypeBuilder<SceneLoader>& t);

private:
    Routine MainRoutine();
    Routine Load();
    void ReportProgress(float progress) const;
    void RestoreSleepTimeout() const;

    // Share of the progress given to the clean-up; 0 when there is none.
    float clearResourcesWeight = 0.2f;
    bool loadingDone_ = false;
    // The running load, if any: a load that failed or was stopped with its object ends it,
    // so the next Activate starts afresh.
    RoutineHandle mainRoutine_;
    std::shared_ptr<AsyncOperation> loadSceneOperation;
    int originalSleepTimeout = 0;
    // Seconds of real time since start-up when the routine began.
    double beforeLoadTime = 0.0;
};

}  // namespace orbrace
