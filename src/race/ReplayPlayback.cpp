/*
 * Plays a recorded race as the engine's frame driver and then hands the game back. Watch reads the
 * last replay, works out where the finished race would have led and installs the playback. Each
 * Frame begins the replay if needed, reads the controls, restarts if asked, steps the recorded
 * frames unless paused, and waits out the time after the verdict. Begin sets aside the player's
 * stored values, track and input devices, and Leave restores them before it loads the next scene.
 */
#include "race/ReplayPlayback.h"

#include <algorithm>
#include <utility>

#include "ads/AdvertisementHandler.h"
#include "modes/MarathonData.h"
#include "modes/QuickRaceData.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/i18n/Translation.h"
#include "platform/input/InputManager.h"
#include "platform/log/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "race/GameManager.h"
#include "race_types/Tracks.h"
#include "race_ui/PlayerSelectScreen.h"
#include "race_ui/ReplayBar.h"
#include "race_ui/TrackSelectRow.h"
#include "replay/ReplayCheck.h"
#include "replay/ReplayInputSource.h"
#include "replay/ReplayLibrary.h"
#include "replay/ReplayReader.h"
#include "track/Orb.h"

namespace orbrace {

namespace {

// SDL's gamepad buttons, as the input backends number them.
constexpr int PAD_A = 0;
constexpr int PAD_B = 1;
constexpr int PAD_Y = 3;
constexpr int PAD_LEFT_SHOULDER = 9;
constexpr int PAD_RIGHT_SHOULDER = 10;
constexpr int PANELS = 4;

// The stored values a recorded race is set up with, which are the player's own otherwise.
std::vector<std::string> KeysThePlaybackSets() {
    // Begin saves and clears exactly these keys, so a stored value that the playback changes must
    // be listed here to be given back afterwards.
    std::vector<std::string> keys;
    for (int panel = 1; panel <= PANELS; ++panel) {
        keys.push_back(PlayerSelectScreen::InputKey(panel));
    }
    keys.emplace_back(TrackSelectRow::TRACK_KEY);
    // No advert before a replay, and none counted for it.
    keys.emplace_back(AdvertisementHandler::ADS_RUN_COUNT_KEY);
    return keys;
}

std::unique_ptr<ModeData> ModeOf(const Replay& replay) {
    std::unique_ptr<ModeData> mode;
    if (replay.mode == Replay::Mode::Marathon) {
        auto marathon = std::make_unique<MarathonData>();
        marathon->level = replay.marathonLevel;
        marathon->element = replay.marathonElement;
        mode = std::move(marathon);
    } else {
        mode = std::make_unique<QuickRaceData>();
    }
    // Without the recorded seed the race would draw a fresh one and could not repeat the
    // recording.
    mode->raceSeed = replay.seed;
    return mode;
}

std::string TrackOf(const Replay& replay) {
    for (const Tracks::Track& track : Tracks::All()) {
        if (track.scene == replay.scene) {
            return std::string(track.name);
        }
    }
    // An unknown scene only affects the track name: Begin still loads the recorded scene itself.
    return std::string(Tracks::Default().name);
}

bool Holds(const std::vector<KeyCode>& keys, KeyCode key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

ReplayPlayback::ReplayPlayback(Replay recorded, std::string file, std::optional<After> after)
    : recorded_(std::move(recorded)), file_(std::move(file)), after_(std::move(after)) {}

ReplayPlayback::~ReplayPlayback() {
    // The game closed during the playback: the player's values are put back all the same.
    if (begun_ && !done_) {
        PutBackTheStoredValues();
    }
}

void ReplayPlayback::PutBackTheStoredValues() const {
    // A key that had no value before is deleted again rather than written as 0, so it counts as
    // unset as it did before.
    for (const auto& [key, value] : setAside_) {
        value ? PlayerPrefs::SetInt(key, *value) : PlayerPrefs::DeleteKey(key);
    }
}

Status ReplayPlayback::Watch(GameManager& race) {
    Engine& engine = Engine::Current();
    // A frame driver already in place is kept: the call reports success and changes nothing.
    if (engine.HasFrameDriver()) {
        return {};
    }
    // The file is read before the mode is moved away, so a failed read leaves the current race's
    // mode as it was.
    Result<Replay> read = ReplayReader::Read(ReplayLibrary::LastReplay());
    if (!read.Ok()) {
        return Status::Failure(read.ErrorMessage());
    }
    After after;
    after.mode = std::move(GameManager::modeData);
    // Where the race's end would have gone: a marathon lost to the menu, one won to its next
    // race, a quick race to the next one.
    MarathonData* marathon = after.mode ? after.mode->AsMarathon() : nullptr;
    const Orb* winner = race.winner.Get();
    // A marathon without a winner counts as lost, like one won by a computer racer.
    if (marathon != nullptr && (winner == nullptr || winner->IsCPU())) {
        after.scene = GameManager::MAIN_MENU_SCENE;
    } else {
        // The level is raised before RaceScene is asked, so that call sees the mode as the next
        // race will have it.
        if (marathon != nullptr) {
            marathon->RaiseLevel();
        }
        after.scene = ModeData::RaceScene(after.mode.get());
    }
    Log::Info("The player watches the replay {}", ReplayLibrary::LastReplay().string());
    engine.SetFrameDriver(std::make_unique<ReplayPlayback>(
        std::move(read.Value()), ReplayLibrary::LastReplay().string(), std::move(after)));
    return {};
}

bool ReplayPlayback::Frame(Engine& engine, double measuredSeconds) {
    if (done_) {
        return false;
    }
    if (!begun_ && !Begin(engine)) {
        return false;
    }
    Apply(ReadControls());
    // Leaving has already restored the player's values and asked for another scene, so nothing of
    // the replay may run after it.
    if (done_) {
        return false;
    }
    if (restartAsked_) {
        restartAsked_ = false;
        Log::Info("The replay starts again");
        if (!Begin(engine)) {
            return false;
        }
    }
    ShowBar();
    if (paused_) {
        engine.Redraw();
    } else {
        PlayFrames(engine);
    }
    return !Quitting(engine, measuredSeconds);
}

bool ReplayPlayback::Begin(Engine& engine) {
    // Only the first start saves the player's values and takes the devices. A restart comes here
    // after the replay's own values were written, and saving those would lose the player's.
    if (!begun_) {
        begun_ = true;
        track_ = Tracks::current;
        for (const std::string& key : KeysThePlaybackSets()) {
            setAside_.emplace_back(key, PlayerPrefs::HasKey(key)
                                            ? std::optional<int>(PlayerPrefs::GetInt(key))
                                            : std::nullopt);
        }
        // With the backend taken out of the input manager, the devices steer the playback through
        // ReadControls instead of the race.
        if (InputManager* input = engine.GetSystem<InputManager>()) {
            devices_ = input->TakeBackend();
        }
    }
    // Cleared on each start, so a panel without a recorded racer does not keep the player's own
    // choice.
    for (const auto& [key, value] : setAside_) {
        PlayerPrefs::DeleteKey(key);
    }
    if (recorded_.mode == Replay::Mode::QuickRace) {
        // Racers are in panel order and panels count from 1, so racers[0] is saved for panel 1.
        for (size_t i = 0; i < recorded_.racers.size(); ++i) {
            PlayerSelectScreen::Save(static_cast<int>(i) + 1, recorded_.racers[i]);
        }
    }
    GameManager::modeData = ModeOf(recorded_);
    Tracks::current = TrackOf(recorded_);
    feed_.reset();
    frame_ = 0;
    matched_.reset();
    verdict_.clear();
    secondsSinceTheEnd_ = 0.0;
    // The scene's first frames run before its race stops the clock, at the scale a fresh
    // game starts with, as the headless playback runs them.
    Time::SetTimeScale(1.0f);
    if (!engine.Scenes().LoadScene(recorded_.scene)) {
        Log::Error("Replay {} could not be played: its scene {} does not load", file_,
                   recorded_.scene);
        matched_ = false;
        // Without an after-state the program ends. The quit is requested before Leave, which then
        // loads no further scene.
        if (!after_) {
            engine.RequestQuit(1);
        }
        Leave(engine);
        return false;
    }
    // The switch is applied at once, so that the manager found next is the new scene's and frame 0
    // is its first frame.
    engine.ApplySceneSwitch();
    race_ = Ref<GameManager>(engine.Scenes().FindObjectOfType<GameManager>());
    feed_.emplace(recorded_);
    return true;
}

bool ReplayPlayback::Pressed(KeyCode key) const {
    return Holds(now_.keysHeld, key) && !Holds(before_.keysHeld, key);
}

bool ReplayPlayback::PadPressed(int button) const {
    const auto index = static_cast<size_t>(button);
    for (const RawJoystick& pad : now_.joysticks) {
        // Pads are matched by device id, not by place in the list, which can differ between polls.
        // A pad missing from the last poll counts as not held, so a button already down on it is a
        // press.
        const auto before =
            std::find_if(before_.joysticks.begin(), before_.joysticks.end(),
                         [&](const RawJoystick& b) { return b.deviceId == pad.deviceId; });
        const bool wasHeld = before != before_.joysticks.end() && before->buttons[index];
        if (pad.buttons[index] && !wasHeld) {
            return true;
        }
    }
    return false;
}

ReplayPlayback::Controls ReplayPlayback::ReadControls() {
    // The last poll becomes the one to compare with, so a key held down counts as pressed for one
    // call only. This must therefore run once per Frame.
    before_ = std::move(now_);
    now_ = RawInputState{};
    if (devices_) {
        devices_->Poll(now_);
    }
    Controls controls;
    controls.pause = Pressed(KeyCode::Space) || PadPressed(PAD_A);
    controls.restart = Pressed(KeyCode::R) || PadPressed(PAD_Y);
    controls.leave = Pressed(KeyCode::Escape) || PadPressed(PAD_B);
    if (Pressed(KeyCode::KeypadPlus) || PadPressed(PAD_RIGHT_SHOULDER)) {
        controls.speedStep = 1;
    } else if (Pressed(KeyCode::KeypadMinus) || PadPressed(PAD_LEFT_SHOULDER)) {
        controls.speedStep = -1;
    }
    // If several of these keys go down in one poll the last in the list wins: 1 and 4 together
    // give 4.
    for (const auto& [key, speed] : {std::pair{KeyCode::Alpha1, 1}, std::pair{KeyCode::Alpha2, 2},
                                     std::pair{KeyCode::Alpha4, 4}}) {
        if (Pressed(key)) {
            controls.speed = speed;
        }
    }
    return controls;
}

void ReplayPlayback::Apply(const Controls& controls) {
    if (controls.leave) {
        Log::Info("The replay is left");
        Leave(Engine::Current());
        return;
    }
    if (controls.restart) {
        restartAsked_ = true;
        paused_ = false;
    }
    if (controls.pause) {
        paused_ = !paused_;
    }
    constexpr size_t SPEED_COUNT = std::size(SPEEDS);
    // Steps stop at either end of SPEEDS and do not wrap round.
    if (controls.speedStep > 0 && speedIndex_ + 1 < SPEED_COUNT) {
        ++speedIndex_;
    } else if (controls.speedStep < 0 && speedIndex_ > 0) {
        --speedIndex_;
    }
    // A speed chosen directly overrides a step made in the same poll.
    if (controls.speed) {
        speedIndex_ =
            static_cast<size_t>(std::find(SPEEDS, SPEEDS + SPEED_COUNT, *controls.speed) - SPEEDS);
    }
}

void ReplayPlayback::PlayFrames(Engine& engine) {
    // A higher speed steps more recorded frames per shown frame, not longer ones: at 4, four steps
    // run at their recorded lengths and the first three are not drawn. The race is thus computed
    // alike at each speed.
    const int speed = SPEEDS[speedIndex_];
    for (int i = 0; i < speed && !engine.QuitRequested(); ++i) {
        // The manager is fetched again for each frame, since a step may end the scene it lives in.
        GameManager* race = race_.Get();
        if (race == nullptr || !feed_) {
            return;
        }
        // Inputs are handed over before the step that uses them, and frame_ moves on only after
        // that step.
        feed_->BeforeFrame(*race, frame_);
        // Only the last of the frames shown together is drawn.
        engine.Step(feed_->NextFrameLength(), i == speed - 1);
        ++frame_;
        JudgeTheEnd();
    }
}

void ReplayPlayback::JudgeTheEnd() {
    const GameManager* race = race_.Get();
    // The first verdict stands until a restart clears it.
    if (matched_ || race == nullptr || !race->replayInputs) {
        return;
    }
    // Past the recorded end with no winner yet is another race too.
    const bool overrun =
        race->state == GameState::Ocurring && race->replayInputs->Steps() > recorded_.lastStep;
    // The race is judged when it ends or runs past the recording: with a lastStep of 3000, a race
    // still running at step 3001 is judged, at step 3000 not yet.
    if (race->state != GameState::End && !overrun) {
        return;
    }
    const Replay played =
        race->Recording(race->state == GameState::End ? race->winner.Get() : nullptr);
    if (const auto difference = ReplayCheck::FirstDifference(recorded_, played)) {
        Log::Error("{}", ReplayCheck::DivergedLine(file_, *difference));
        matched_ = false;
        verdict_ = Translate("Not the recorded race");
    } else {
        Log::Info("{}", ReplayCheck::MatchLine(recorded_));
        matched_ = true;
        verdict_ = Translate("The recorded race");
    }
}

void ReplayPlayback::ShowBar() {
    ReplayBar* bar = SceneManager::I().FindObjectOfType<ReplayBar>(true);
    if (bar == nullptr) {
        return;
    }
    // Logged only when the bar comes up, not on each frame that updates it.
    if (!bar->Shown()) {
        Log::Info("The replay bar is shown: {}", ReplayBar::KEYS);
    }
    bar->Show({paused_, SPEEDS[speedIndex_], verdict_});
}

bool ReplayPlayback::Quitting(Engine& engine, double measuredSeconds) {
    // matched_ is empty until the race is judged, so this tests for a verdict, not for a match.
    if (!matched_ || done_) {
        return done_;
    }
    // The wait counts the measured time, not the recorded frame lengths, so it also runs on while
    // the replay is paused.
    secondsSinceTheEnd_ += measuredSeconds;
    if (!after_ && secondsSinceTheEnd_ >= VERDICT_SECONDS) {
        engine.RequestQuit(*matched_ ? 0 : 1);
        Leave(engine);
    } else if (after_ && secondsSinceTheEnd_ >= WATCHED_END_SECONDS) {
        Leave(engine);
    }
    return done_;
}

void ReplayPlayback::Leave(Engine& engine) {
    done_ = true;
    if (InputManager* input = engine.GetSystem<InputManager>(); input && devices_) {
        input->SetBackend(std::move(devices_));
    }
    PutBackTheStoredValues();
    Tracks::current = track_;
    GameManager::modeData = after_ ? std::move(after_->mode) : nullptr;
    // The next scene is asked for only after values, track and mode are back, so it starts with
    // the player's own. A game that is quitting loads none.
    if (engine.QuitRequested()) {
        return;
    }
    const std::string next = after_ ? after_->scene : GameManager::MAIN_MENU_SCENE;
    if (!engine.Scenes().LoadScene(next)) {
        engine.RequestQuit(1);
    }
}

}  // namespace orbrace
