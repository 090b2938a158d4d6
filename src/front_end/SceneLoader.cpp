#include "front_end/SceneLoader.h"

#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/routine/Routines.h"
#include "platform/routine/Wait.h"

namespace orbrace {

std::string SceneLoader::levelName;

void SceneLoader::Reflect(TypeBuilder<SceneLoader>& t) {
    t.Field("minimumTimeForWait", &SceneLoader::minimumTimeForWait)
        .Field("callOnStart", &SceneLoader::callOnStart)
        .Field("clearResources", &SceneLoader::clearResources)
        .Field("loadFinishedCallback", &SceneLoader::loadFinishedCallback)
        .Field("onProgressChangeCallback", &SceneLoader::onProgressChangeCallback)
        .Method("Activate", &SceneLoader::Activate);
}

void SceneLoader::Start() {
    if (callOnStart) {
        Activate();
    }
}

// The game may set its flag early: it has no effect until loading is done. The test on the
// operation's own flag makes the release happen once.
void SceneLoader::Update() {
    if (loadingDone_ && loadSceneOperation && !loadSceneOperation->allowSceneActivation &&
        allowSceneActivation) {
        loadSceneOperation->allowSceneActivation = true;
    }
}

void SceneLoader::Activate() {
    if (levelName.empty()) {
        Log::Error("levelName is empty!");
        return;
    }
    // A held scene still counts as loading: it is waiting for its activation.
    if (mainRoutine_.IsRunning() || loadingDone_) {
        Log::Warning("SceneLoader is already loading {}", levelName);
        return;
    }
    mainRoutine_ = StartRoutine(*this, MainRoutine());
}

Routine SceneLoader::MainRoutine() {
    // With no clean-up, the load gets the whole range from 0 to 1.
    if (!clearResources) {
        clearResourcesWeight = 0.0f;
    }
    originalSleepTimeout = Device::SleepTimeout();
    Device::SetSleepTimeout(Device::NeverSleep);
    // Taken before the clean-up, so that time counts towards minimumTimeForWait.
    beforeLoadTime = Time::realtimeSinceStartup();
    if (clearResources) {
        // Only listeners bound in the scene count: code that listens at run time hears the
        // load phase alone.
        std::function<void(float)> forwarder;
        if (clearResourcesWeight > 0.0f && onProgressChangeCallback.PersistentCallCount() > 0) {
            // Called only by the routine below, which runs on this component.
            forwarder = [this](float p) {
                // The clean-up fills the first part of the bar: at weight 0.2, half done reports
                // 0.1.
                onProgressChangeCallback.Invoke(clearResourcesWeight * p);
            };
        }
        co_await Wait::ForRoutine(StartRoutine(*this, ClearResources(forwarder, nullptr)));
        co_await Wait::EndOfFrame();
    } else {
        // Two frames around the point where a collected runtime would gather its garbage, so
        // the load starts at the same frame either way.
        co_await Wait::NextFrame();
        co_await Wait::NextFrame();
    }
    co_await Wait::ForRoutine(StartRoutine(*this, Load()));
}

Routine SceneLoader::ClearResources(std::function<void(float)> onProgressCallback,
                                    std::function<void()> finishedCallback) {
    co_await Wait::NextFrame();
    const std::shared_ptr<AsyncOperation> unload = SceneManager::I().UnloadUnusedAssets();
    while (!unload->isDone()) {
        co_await Wait::NextFrame();
        if (onProgressCallback) {
            onProgressCallback(unload->progress());
        }
    }
    co_await Wait::NextFrame();
    if (finishedCallback) {
        finishedCallback();
    }
}

Routine SceneLoader::Load() {
    const float w = clearResourcesWeight;
    loadSceneOperation = SceneManager::I().LoadSceneAsync(levelName);
    loadSceneOperation->allowSceneActivation = false;
    while (true) {
        if (loadSceneOperation->failed()) {
            // Nothing to hold: the current scene goes on and the loader reports no completion.
            Log::Error("SceneLoader could not load {}: {}", levelName, loadSceneOperation->error());
            RestoreSleepTimeout();
            co_return;
        }
        const float p = loadSceneOperation->progress();
        if (p >= 0.9f && Time::realtimeSinceStartup() - beforeLoadTime >= minimumTimeForWait) {
            break;
        }
        ReportProgress(w + p * (1.0f - w));
        co_await Wait::NextFrame();
    }
    ReportProgress(1.0f);
    co_await Wait::EndOfFrame();
    loadingDone_ = true;
    RestoreSleepTimeout();
    loadFinishedCallback.Invoke();
}

void SceneLoader::ReportProgress(float progress) const {
    // With the whole bar given to the clean-up, the load itself reports nothing.
    if (clearResourcesWeight != 1.0f) {
        onProgressChangeCallback.Invoke(progress);
    }
}

void SceneLoader::RestoreSleepTimeout() const {
    Device::SetSleepTimeout(originalSleepTimeout);
}

}  // namespace orbrace
