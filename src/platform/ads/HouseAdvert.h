#pragma once

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace orbrace {

class GameObject;
class Image;
class VideoPlayer;

// The full-screen house advert while it is shown: a video over a black backdrop that takes
// every pointer press, and a "Skip" hint once the player may skip. Runs on real time, so it
// plays while the game stands at time scale 0. It only reports; whoever built it destroys it.
class HouseAdvert final : public Component {
public:
    // Seconds of playback before a click, Escape or a gamepad button skips the advert.
    static constexpr double SKIP_AFTER_SECONDS = 5.0;
    // Real seconds the video may take to open before the show counts as failed.
    static constexpr double PREPARE_TIMEOUT_SECONDS = 5.0;
    static constexpr int SORT_ORDER = 32000;  // above every canvas of the game

    enum class Outcome { Started, Completed, Skipped, FailedToPlay };

    // Builds the advert among the objects that outlive scene loads and starts preparing `video`
    // (a path in the raw data folder); `report` hears every outcome, Started first.
    static HouseAdvert& Create(const std::string& video, std::function<void(Outcome)> report);

    bool CanSkip() const { return playing_ && playedSeconds_ >= SKIP_AFTER_SECONDS; }
    double PlayedSeconds() const { return playedSeconds_; }
    bool Ended() const { return ended_; }

    void Update() override;

private:
    static bool SkipPressed();
    void BeginPlaying();
    void FitPicture();
    void End(Outcome outcome);

    Ref<VideoPlayer> player_;
    Ref<Image> picture_;
    Ref<GameObject> skipHint_;
    std::function<void(Outcome)> report_;
    double waitedSeconds_ = 0.0;
    double playedSeconds_ = 0.0;
    bool playing_ = false;
    bool ended_ = false;
};

}  // namespace orbrace
