/*
 * Plays whole races with no window, each in an engine of its own, and returns their results and,
 * if asked, their replays. Run derives the seed, loads the scene, steps it with a bot playing the
 * cards of orbs that are not computer players, and then reads the outcome. RunReplay takes the
 * same path, but a replay supplies the confirm, the inputs and the frame lengths. Results and
 * recordings are read while the scene still exists. The mode data and the current track are
 * static, so two races in one process would overwrite each other's.
 */
#include "simulate/RaceSimulator.h"

#include <map>
#include <memory>
#include <optional>

#include <fmt/format.h>

#include "ads/AdvertisementHandler.h"
#include "cards/Card.h"
#include "cards/CardZone.h"
#include "game/GameSetup.h"
#include "modes/MarathonData.h"
#include "modes/QuickRaceData.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/setup/Platform.h"
#include "platform/ui/Button.h"
#include "race/GameManager.h"
#include "race/Goal.h"
#include "race/GoalWatcher.h"
#include "race/ReplayFeed.h"
#include "race_types/Element.h"
#include "race_types/Tracks.h"
#include "race_ui/CanvasController.h"
#include "race_ui/PlayerSelectScreen.h"
#include "replay/ReplayFormat.h"
#include "replay/ReplayInputSource.h"
#include "simulate/TrackCheck.h"
#include "track/AI.h"
#include "track/Orb.h"

namespace orbrace {

namespace {

constexpr Element BOT_ELEMENTS[] = {Element::Fire, Element::Water, Element::Earth, Element::Air};

// splitmix64: neighbouring race numbers give unrelated seeds.
uint64_t Mix(uint64_t x) {
    // The sums and products wrap at 64 bits, as the mixing needs. Each step can be undone, so
    // different inputs give different outputs.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

std::string KindOf(const Orb& orb, bool marathon) {
    if (!orb.IsCPU()) {
        return "Bot";
    }
    const int level = orb.ai->level;
    // In a marathon the level number is kept even if it equals one of the quick race levels, whose
    // names would mislead there.
    if (!marathon) {
        static const std::map<int, std::string> QUICK_RACE_KINDS = {
            {GameManager::GetCPULevelPerType(PlayerType::CPUEasy), "CPU Easy"},
            {GameManager::GetCPULevelPerType(PlayerType::CPUNormal), "CPU Normal"},
            {GameManager::GetCPULevelPerType(PlayerType::CPUHard), "CPU Hard"}};
        if (const auto kind = QUICK_RACE_KINDS.find(level); kind != QUICK_RACE_KINDS.end()) {
            return kind->second;
        }
    }
    return "CPU level " + std::to_string(level);
}

// The race as the frame loop drives it; one per race.
class SimulatedRace {
public:
    // Keeps a reference to `setup`, which must outlive this object. If the platform cannot be
    // installed, installed_ stays false and Load and LoadsScene report failure. The seed is set
    // after installation, so random numbers drawn during it cannot shift those of the race.
    SimulatedRace(const RaceSetup& setup, uint64_t seed)
        : setup_(setup), seed_(seed), engine_(AssetPaths::Discover(setup.executable), true) {
        // Only the results are read.
        engine_.SetUnwatched(true);
        RegisterPlatformComponents(engine_.Registry());
        GameSetup::RegisterComponents(engine_.Registry());
        engine_.GetAssets().ShareParsedFiles(setup.parsedFiles);
        PlatformOptions options;
        options.headless = true;
        if (Status installed = InstallPlatform(engine_, options); !installed) {
            Log::Error("{}", installed.ErrorMessage());
            return;
        }
        installed_ = true;
        Random::Seed(seed);
        // A fresh store and advert count: no advert is ever due, and nothing of an earlier
        // race (or of the player's own store) leaks in.
        PlayerPrefs::Close();
        AdvertisementHandler::Reset();
    }

    ~SimulatedRace() { engine_.Shutdown(); }
    SimulatedRace(const SimulatedRace&) = delete;
    SimulatedRace& operator=(const SimulatedRace&) = delete;

    // A marathon level above 0 selects the marathon; otherwise the panels are saved as the player
    // choices and the element goes unused. Choices, mode data and seed are set before the scene
    // loads so that its objects find them.
    bool Load(Element marathonElement) {
        if (!installed_) {
            return false;
        }
        if (setup_.marathonLevel > 0) {
            auto marathon = std::make_unique<MarathonData>();
            marathon->level = setup_.marathonLevel;
            marathon->element = marathonElement;
            GameManager::modeData = std::move(marathon);
        } else {
            for (size_t i = 0; i < setup_.panels.size(); ++i) {
                PlayerSelectScreen::Save(static_cast<int>(i) + 1, setup_.panels[i]);
            }
            GameManager::modeData = std::make_unique<QuickRaceData>();
        }
        GameManager::modeData->raceSeed = seed_;
        if (!engine_.Scenes().LoadScene(TrackScene())) {
            return false;
        }
        // Loading alone does not wake the scene. Play needs the switch done, because it starts
        // from the active scene.
        engine_.ApplySceneSwitch();
        return true;
    }

    // The race scene built and shut down unplayed: nothing of it has woken.
    bool LoadsScene() { return installed_ && engine_.Scenes().LoadScene(TrackScene()); }

    // The race of `replay`: its frames, its confirm and its inputs in place of the bot's.
    void Feed(const Replay& replay) {
        feed_.emplace(replay);
        // Play measures its stuck limit with this length, and Record writes it out again.
        frameSeconds_ = replay.frameSeconds;
    }

    // Frames until the winner is in or the race is given up; a race held in one state longer
    // than MaxSecondsIn allows is stuck, which `failure` then says.
    void Play(int race) {
        // Needs a successful Load, since the active scene is used unchecked. The id lets the loop
        // notice when the game moves on to another scene.
        const int sceneId = engine_.Scenes().ActiveScene()->Id();
        GameState lastState = GameState::None;
        long framesInState = 0;
        while (!engine_.QuitRequested() && engine_.Scenes().ActiveScene() != nullptr &&
               engine_.Scenes().ActiveScene()->Id() == sceneId) {
            // Done ahead of the step, so the goal is already watched when the step moves the orbs.
            WatchGoal();
            GameManager* manager = Manager();
            if (manager == nullptr) {
                return;
            }
            if (feed_) {
                feed_->Start(*manager);
            }
            if (manager->state == GameState::End) {
                return;
            }
            // The first turn in a state counts as 0. With frames of 0.25 s and a limit of 10 s,
            // for example, the count must reach 41 (10.25 s), which is the 42nd turn in that
            // state.
            framesInState = manager->state == lastState ? framesInState + 1 : 0;
            lastState = manager->state;
            const double limit = RaceSimulator::MaxSecondsIn(lastState);
            if (static_cast<double>(framesInState) * frameSeconds_ > limit) {
                failure_ =
                    fmt::format("Race {} stuck in {} for {} s", race, EnumName(lastState), limit);
                return;
            }
            if (manager->state == GameState::SelectPlayer) {
                Confirm(*manager);
            } else if (manager->state == GameState::Ocurring) {
                // Running out of time is no failure: failure_ stays empty and Result reports
                // winner 0.
                if (Time::time() > RaceSimulator::MAX_RACE_SECONDS) {
                    return;
                }
                // The track is observed before this frame's cards are played, and the hands are
                // counted after it.
                trackCheck_.Observe(manager->nonNullOrbArray, manager->CurrentTime());
                if (feed_) {
                    feed_->PlayInputs(*manager);
                } else {
                    PlayBotCards(*manager);
                }
                CountCards(*manager);
            }
            // Presses made above take effect in this step. A replay sets the length of each frame
            // itself, while a bot's race uses a fixed one.
            engine_.Step(feed_ ? feed_->NextFrameLength() : frameSeconds_);
            // Equals the number of steps done, so a confirm pressed on the first turn is recorded
            // as frame 0.
            ++frame_;
        }
    }

    // The replay of the race as it ran: the setup as the caller filled it, the rest from here.
    void Record(Replay& replay) const {
        // Overwrites only what the run itself produced. Without a manager the inputs, checkpoints
        // and outcome stay as the caller left them, and without a winner so do the winner and the
        // time.
        replay.frameSeconds = frameSeconds_;
        replay.confirmFrame = confirmFrame_.value_or(0);
        // Uses the reference as Play left it, with no new lookup; it is empty when the scene did
        // not load or has gone.
        const GameManager* manager = manager_.Get();
        if (manager == nullptr) {
            return;
        }
        if (const ReplayInputSource* inputs = manager->replayInputs.Get()) {
            replay.inputs = inputs->Recorded();
            replay.checkpoints = inputs->Checkpoints();
            replay.lastStep = inputs->Steps();
        }
        if (manager->state == GameState::End && watcher_ && watcher_->winner) {
            replay.winner = static_cast<uint8_t>(watcher_->winner->number);
            replay.raceSeconds = manager->CurrentTime();
        }
    }

    // If the manager is gone, the result still carries the race number, seed, failure and track
    // figures, but no racers.
    RaceResult Result(int race, uint64_t seed) const {
        RaceResult result;
        result.race = race;
        result.seed = seed;
        result.failure = failure_;
        result.track = trackCheck_.Figures();
        const GameManager* manager = manager_.Get();
        if (manager == nullptr) {
            return result;
        }
        // Both conditions count: a race given up before the End state keeps winner 0 and a time of
        // 0.
        if (manager->state == GameState::End && watcher_ && watcher_->winner) {
            result.winner = watcher_->winner->number;
            result.raceSeconds = manager->CurrentTime();
        }
        for (const Ref<Orb>& orb : manager->nonNullOrbArray) {
            if (!orb) {
                continue;
            }
            RacerResult racer;
            racer.number = orb->number;
            racer.element = std::string(EnumName(orb->element));
            racer.kind = KindOf(*orb, setup_.marathonLevel > 0);
            const auto held = cardSums_.find(orb->number);
            // The average covers the frames of the running race only: 30 cards summed over 12
            // frames give 2.5. A race that never got that far has no counted frames, and the check
            // avoids dividing by zero.
            racer.meanCards = countedFrames_ > 0 && held != cardSums_.end()
                                  ? held->second / static_cast<double>(countedFrames_)
                                  : 0.0;
            result.racers.push_back(racer);
        }
        return result;
    }

private:
    // The race scene's manager, looked up once per race like the goal.
    GameManager* Manager() {
        if (!manager_) {
            manager_ = Ref<GameManager>(engine_.Scenes().FindObjectOfType<GameManager>());
        }
        return manager_.Get();
    }

    // The setup's track whatever the mode, which becomes the current track.
    std::string TrackScene() const {
        const Tracks::Track* track = Tracks::Find(setup_.track);
        if (track == nullptr) {
            track = &Tracks::Default();
        }
        Tracks::current = std::string(track->name);
        return std::string(track->scene);
    }

    // Tried on each turn until a goal is found, then skipped, so the goal gets one watcher and the
    // track check is attached once.
    void WatchGoal() {
        if (watcher_) {
            return;
        }
        if (Goal* goal = engine_.Scenes().FindObjectOfType<Goal>(true)) {
            watcher_ = Ref<GoalWatcher>(&goal->GetGameObject().AddComponent<GoalWatcher>());
            watcher_->race = Ref<GameManager>(Manager());
            trackCheck_.Attach(goal->GetGameObject().GetScene());
        }
    }

    // The confirm button of the player selection, as a player would; a replay's not before
    // the frame it was.
    void Confirm(GameManager& manager) {
        const bool pressed =
            feed_ ? feed_->Confirm(manager, frame_) : ReplayFeed::PressConfirm(manager);
        // Only the first press is kept, because the selection may still be open on the next turn
        // and be pressed again.
        if (pressed && !confirmFrame_) {
            confirmFrame_ = static_cast<uint32_t>(frame_);
        }
    }

    // The bot presses the oldest card of the human's hand at once; a refused play (its
    // orb off the track) is tried again next frame. Each press is an input of the replay.
    void PlayBotCards(GameManager& manager) {
        for (const Ref<Orb>& orb : manager.nonNullOrbArray) {
            if (!orb || orb->IsCPU() || !orb->cardZone) {
                continue;
            }
            // A reference to the live hand, which a press may change; the loop therefore stops
            // after one card, and an orb plays at most one per frame.
            const std::vector<Ref<Card>>& hand = orb->cardZone->cardList;
            for (size_t i = 0; i < hand.size(); ++i) {
                if (hand[i] && hand[i]->Valid()) {
                    // Noted before the press, while the index still names the card's place in the
                    // hand.
                    if (manager.replayInputs) {
                        manager.replayInputs->Note(ReplayInput::Kind::PlayCard, orb->number,
                                                   static_cast<int>(i));
                    }
                    ReplayFeed::PressCard(*hand[i]);
                    break;
                }
            }
        }
    }

    void CountCards(const GameManager& manager) {
        for (const Ref<Orb>& orb : manager.nonNullOrbArray) {
            if (orb) {
                // Keyed by orb number, as Result looks it up; a new entry starts at 0.
                cardSums_[orb->number] += orb->CardCount();
            }
        }
        ++countedFrames_;
    }

    const RaceSetup& setup_;
    uint64_t seed_ = 0;
    Engine engine_;
    bool installed_ = false;
    Ref<GoalWatcher> watcher_;
    Ref<GameManager> manager_;
    std::optional<ReplayFeed> feed_;
    double frameSeconds_ = RaceSimulator::FRAME_SECONDS;
    // Frames since the scene was loaded.
    long frame_ = 0;
    std::optional<uint32_t> confirmFrame_;
    TrackCheck trackCheck_;
    std::map<int, double> cardSums_;
    long countedFrames_ = 0;
    std::string failure_;
};

}  // namespace

uint64_t RaceSimulator::RaceSeed(uint64_t runSeed, int race) {
    // The run seed is mixed before the race number goes in, so runs with neighbouring seeds do not
    // share race seeds in a simple pattern. Within one run, different race numbers give different
    // seeds.
    return Mix(Mix(runSeed) ^ static_cast<uint64_t>(race));
}

double RaceSimulator::MaxSecondsIn(GameState state) {
    return state == GameState::Ocurring ? MAX_SECONDS_OF_THE_RACE : MAX_SECONDS_BEFORE_THE_RACE;
}

bool RaceSimulator::CheckScene(const RaceSetup& setup) {
    // No frame is played, so the seed does not matter.
    SimulatedRace probe(setup, 0);
    return probe.LoadsScene();
}

std::string RaceSimulator::BotElement(int race) {
    // Races count from 1 and take the elements in turn: race 1 gets Fire, race 4 Air and race 5
    // Fire again. Run picks by the same formula, and the two must stay alike. A race number below
    // 1 could index outside the array.
    return std::string(EnumName(BOT_ELEMENTS[(race - 1) % 4]));
}

RaceResult RaceSimulator::Run(const RaceSetup& setup, int race, uint64_t runSeed, Replay* record) {
    const uint64_t seed = RaceSeed(runSeed, race);
    const Element element = BOT_ELEMENTS[(race - 1) % 4];
    SimulatedRace simulated(setup, seed);
    if (simulated.Load(element)) {
        simulated.Play(race);
    }
    RaceResult result = simulated.Result(race, seed);
    // ReplayOf builds a whole new replay from the setup, so Record has to add the run's own data
    // afterwards.
    if (record != nullptr) {
        *record = ReplayOf(setup, seed, element);
        simulated.Record(*record);
    }
    // Cleared only once the result and the recording are read, so the next race does not start
    // with this one's mode data.
    GameManager::modeData.reset();
    return result;
}

RaceResult RaceSimulator::RunReplay(const RaceSetup& setup, const Replay& replay, Replay& record) {
    SimulatedRace simulated(setup, replay.seed);
    simulated.Feed(replay);
    if (simulated.Load(replay.marathonElement)) {
        // A replay counts as race 1, both in its result and in the text of a failure.
        simulated.Play(1);
    }
    RaceResult result = simulated.Result(1, replay.seed);
    // Starting from a copy keeps what Record does not write, such as the seed, the mode and the
    // racers.
    record = replay;
    simulated.Record(record);
    GameManager::modeData.reset();
    return result;
}

RaceSetup RaceSimulator::SetupOf(const Replay& replay, const std::string& executable) {
    RaceSetup setup;
    setup.executable = executable;
    // Replays name the scene, setups the track. If no track has that scene, the setup keeps its
    // initial track; if several do, the last one is taken.
    for (const Tracks::Track& track : Tracks::All()) {
        if (track.scene == replay.scene) {
            setup.track = std::string(track.name);
        }
    }
    // Only the fields of the replay's mode are set. A marathon level above 0 is what later makes
    // Load choose the marathon.
    if (replay.mode == Replay::Mode::Marathon) {
        setup.marathonLevel = replay.marathonLevel;
    } else {
        setup.panels = replay.racers;
    }
    return setup;
}

Replay RaceSimulator::ReplayOf(const RaceSetup& setup, uint64_t seed, Element element) {
    Replay replay;
    replay.gameVersion = ORBRACE_VERSION;
    const Tracks::Track* track = Tracks::Find(setup.track);
    // Falls back to the default just as TrackScene does, so the replay names the scene that was
    // really run.
    replay.scene = std::string(track != nullptr ? track->scene : Tracks::Default().scene);
    replay.seed = seed;
    replay.formatVersion = ReplayFormat::CURRENT_VERSION;
    if (setup.marathonLevel > 0) {
        replay.mode = Replay::Mode::Marathon;
        replay.marathonLevel = setup.marathonLevel;
        replay.marathonElement = element;
        // The bot on the human's orb; its presses are the replay's inputs.
        replay.racers = {PlayerType::Keyboard};
        replay.pressedBetweenFrames = true;
    } else {
        replay.racers = setup.panels;
    }
    return replay;
}

}  // namespace orbrace
