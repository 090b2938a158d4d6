#pragma once

#include "front_end/SceneLoader.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneSingleton.h"
#include "platform/core/Transform.h"
#include "platform/routine/Routine.h"
#include "platform/video/VideoPlayer.h"
#include "util/Fader.h"
#include "util/MusicController.h"

namespace orbrace {

// The first scene: shows the studio logo (the video, or the still logo when the video does not
// play), preloads the main menu, starts the music, fades to black and lets the menu replace the
// intro. It reads no input: there is nothing to skip.
class IntroManager final : public SceneSingleton<IntroManager> {
public:
    static constexpr const char* LOGO_VIDEO_FOLDER = "Videos";
    static constexpr const char* LOGO_VIDEO_FILE = "QuiroLogo.mp4";
    static constexpr const char* MENU_SCENE = "MainMenu";
    // Seconds of real time a video may take to get ready before the still logo is shown.
    static constexpr double VIDEO_PREPARE_LIMIT_SECONDS = 3.0;

    Ref<Transform> logoTransform;
    // In development builds, show the still logo instead of the video.
    bool disableVideoOnDebug = false;

    // The video played for at least 0.1 s.
    bool VideoPlayed() const;

    Routine ShowLogo();
    Routine ShowImageLogo();
    Routine PreloadScene();

    void Awake() override;
    void Start() override;

    static void Reflect(TypeBuilder<IntroManager>& t);

private:
    Routine MainRoutine();
    static std::string LogoVideoPath();

    Ref<MusicController> musicController;
    Ref<SceneLoader> sceneLoader;
    Ref<VideoPlayer> videoPlayer;
    Ref<Fader> fader;
};

}  // namespace orbrace
