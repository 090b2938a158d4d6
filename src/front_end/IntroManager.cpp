/*
 * Runs the intro as a chain of routines. Awake looks up the helpers in the scene, and Start
 * launches MainRoutine, which waits in turn for the logo, the preload of the menu and the closing
 * fade. The loaded menu is held back by the scene loader's activation flag until that fade has
 * ended. A helper that is missing is skipped, so the chain still runs to its end.
 */
#include "front_end/IntroManager.h"

#include <filesystem>

#include "ads/AdvertisementHandler.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/routine/Routines.h"
#include "platform/routine/Wait.h"

namespace orbrace {

void IntroManager::Reflect(TypeBuilder<IntroManager>& t) {
    t.Field("logoTransform", &IntroManager::logoTransform)
        .Field("disableVideoOnDebug", &IntroManager::disableVideoOnDebug);
}

std::string IntroManager::LogoVideoPath() {
    // Relative to the raw data folder, which the video player resolves.
    return (std::filesystem::path(LOGO_VIDEO_FOLDER) / LOGO_VIDEO_FILE).string();
}

void IntroManager::Awake() {
    SceneManager& scenes = SceneManager::I();
    musicController = Ref<MusicController>(scenes.FindObjectOfType<MusicController>());
    fader = Ref<Fader>(scenes.FindObjectOfType<Fader>());
    videoPlayer = Ref<VideoPlayer>(scenes.FindObjectOfType<VideoPlayer>());
    sceneLoader = Ref<SceneLoader>(scenes.FindObjectOfType<SceneLoader>());
    // Hidden from the start, so the still logo appears only when ShowImageLogo turns it on.
    if (logoTransform) {
        logoTransform->GetGameObject().SetActive(false);
    }
    AdvertisementHandler::I().Initialize();
}

void IntroManager::Start() {
    StartRoutine(*this, MainRoutine());
}

// Asked once playback has stopped, to tell a video that ran from one that never got going: a
// position of 0.05 s counts as not played and brings the still logo.
bool IntroManager::VideoPlayed() const {
    return videoPlayer && videoPlayer->Time() >= 0.1;
}

Routine IntroManager::MainRoutine() {
    if (fader) {
        fader->SetMaskAsClear();
    }
    co_await Wait::ForRoutine(StartRoutine(*this, ShowLogo()));
    co_await Wait::ForRoutine(StartRoutine(*this, PreloadScene()));
    if (musicController) {
        musicController->Play();
    }
    if (fader) {
        co_await Wait::ForTween(fader->FadeOut());
    }
    if (sceneLoader) {
        sceneLoader->allowSceneActivation = true;
    }
}

Routine IntroManager::ShowLogo() {
    if (videoPlayer) {
        videoPlayer->SetUrl(LogoVideoPath());
        videoPlayer->Prepare();
        const double deadline = Time::realtimeSinceStartup() + VIDEO_PREPARE_LIMIT_SECONDS;
        // The player is checked anew at each poll because it can go away during the wait. A wait
        // begun at 10.0 s gives up at 13.0 s.
        co_await Wait::Until([this, deadline] {
            return !videoPlayer || videoPlayer->IsPrepared() || videoPlayer->PrepareFailed() ||
                   Time::realtimeSinceStartup() >= deadline;
        });
        if (videoPlayer && videoPlayer->IsPrepared()) {
            // With Play skipped, the wait below ends at once and VideoPlayed stays false, which
            // leads on to the still logo.
            if (!(disableVideoOnDebug && Device::IsDevelopmentBuild())) {
                videoPlayer->Play();
            }
            co_await Wait::While([this] { return videoPlayer && videoPlayer->IsPlaying(); });
        } else if (videoPlayer && videoPlayer->PrepareFailed()) {
            // The player has logged why, naming the file; this only says what comes instead.
            Log::Info("The logo video {} could not be played; showing the still logo",
                      LogoVideoPath());
        } else {
            Log::Warning("The logo video {} could not be played; showing the still logo",
                         LogoVideoPath());
        }
    }
    if (!VideoPlayed()) {
        co_await Wait::ForRoutine(StartRoutine(*this, ShowImageLogo()));
    }
}

Routine IntroManager::ShowImageLogo() {
    // The mask goes black before the logo is turned on, so the logo comes out of the fade instead
    // of popping up.
    if (fader) {
        fader->SetMaskAsBlack();
    }
    if (logoTransform) {
        logoTransform->GetGameObject().SetActive(true);
    }
    if (fader) {
        co_await Wait::ForTween(fader->FadeIn());
    }
    co_await Wait::Seconds(2.0f);
}

Routine IntroManager::PreloadScene() {
    if (!sceneLoader) {
        Log::Error("IntroManager has no SceneLoader: the main menu cannot be loaded");
        co_return;
    }
    SceneLoader::levelName = MENU_SCENE;
    // Cleared before loading begins, or the menu could take over before the music and the fade;
    // MainRoutine sets it at the end.
    sceneLoader->allowSceneActivation = false;
    sceneLoader->Activate();
    co_await Wait::Until([this] { return !sceneLoader || sceneLoader->loadingDone(); });
}

}  // namespace orbrace
