#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modes/ModeData.h"
#include "platform/core/FrameDriver.h"
#include "platform/core/Ref.h"
#include "platform/core/Result.h"
#include "platform/input/InputBackend.h"
#include "race/ReplayFeed.h"
#include "replay/Replay.h"

namespace orbrace {

class GameManager;

// A recorded race played in the window through the ordinary frame loop: the recorded frames
// at their recorded lengths, the recorded inputs in place of the devices (which steer nothing
// while it plays), under a bar that pauses, speeds up and restarts it. A faster speed plays
// more recorded frames per shown frame, never other frame lengths, so the race stays the
// recorded one; a pause shows the race as it stands without running a frame of it. The log
// says at its end whether it was the recorded race.
class ReplayPlayback final : public FrameDriver {
public:
    static constexpr int SPEEDS[] = {1, 2, 4};
    // Real seconds the verdict stays on screen before `orbrace --replay FILE` quits.
    static constexpr double VERDICT_SECONDS = 2.0;
    // Real seconds after the race's end before a replay watched in the game goes on by itself.
    static constexpr double WATCHED_END_SECONDS = 6.0;

    // Where a replay watched at the end of a race goes on to: the race's mode and next scene.
    struct After {
        std::unique_ptr<ModeData> mode;
        std::string scene;
    };

    // Without `after`: the command line's playback, which quits at the end with exit code 0
    // on a match and 1 otherwise, and leaves to the main menu when asked.
    ReplayPlayback(Replay recorded, std::string file, std::optional<After> after);
    ~ReplayPlayback() override;
    ReplayPlayback(const ReplayPlayback&) = delete;
    ReplayPlayback& operator=(const ReplayPlayback&) = delete;

    // "Watch replay" at the end of `race`: its last replay, read back from its file.
    static Status Watch(GameManager& race);

    bool Frame(Engine& engine, double measuredSeconds) override;

private:
    struct Controls {
        bool pause = false;
        bool restart = false;
        bool leave = false;
        // +1 faster, -1 slower.
        int speedStep = 0;
        std::optional<int> speed;
    };
    // The keys and buttons that pressed down since the last shown frame.
    Controls ReadControls();
    bool Pressed(KeyCode key) const;
    bool PadPressed(int button) const;
    void Apply(const Controls& controls);

    // Sets the recorded race up and loads its scene; false when it cannot.
    bool Begin(Engine& engine);
    void PlayFrames(Engine& engine);
    void JudgeTheEnd();
    void ShowBar();
    // Gives the devices back and goes on: to the race's next scene, or the main menu.
    void Leave(Engine& engine);
    bool Quitting(Engine& engine, double measuredSeconds);
    void PutBackTheStoredValues() const;

    Replay recorded_;
    std::string file_;
    std::optional<After> after_;
    std::unique_ptr<InputBackend> devices_;
    RawInputState now_;
    RawInputState before_;
    std::optional<ReplayFeed> feed_;
    Ref<GameManager> race_;
    // Scene frames run since the scene's load.
    long frame_ = 0;
    bool begun_ = false;
    bool paused_ = false;
    bool restartAsked_ = false;
    size_t speedIndex_ = 0;
    std::optional<bool> matched_;
    std::string verdict_;
    double secondsSinceTheEnd_ = 0.0;
    bool done_ = false;
    // The player's stored values the playback sets aside (choices, track, advert count), and
    // the track, to be put back.
    std::vector<std::pair<std::string, std::optional<int>>> setAside_;
    std::string track_;
};

}  // namespace orbrace
