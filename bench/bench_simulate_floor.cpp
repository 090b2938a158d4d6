// How near `orbrace simulate --races 20 --seed 1 --jobs 1` comes to the physics floor: the
// speed of stepping only the physics of the same 20 races (the same race scene, built and
// started the same way, then nothing but fixed physics steps for each race's length: no
// game logic, no frames). Both in one run; floor_ratio = simulate speed / floor speed.
// Speeds are seconds of race time per second of wall time.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "ads/AdvertisementHandler.h"
#include "game/GameSetup.h"
#include "modes/QuickRaceData.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/setup/Platform.h"
#include "platform/ui/Button.h"
#include "race/GameManager.h"
#include "race_ui/CanvasController.h"
#include "race_ui/PlayerSelectScreen.h"
#include "simulate/RaceSimulator.h"

namespace orbrace {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int RACES = 20;
// Both benchmarks derive their races from this seed and the numbers 1 to RACES, so race n of the
// floor is seeded to match race n of the simulation.
constexpr uint64_t SEED = 1;

// Each call makes a new ParsedFiles, so the races of one pass share parsed files but nothing
// parsed carries over from one benchmark to the other.
RaceSetup Setup() {
    return {{PlayerType::CPUEasy, PlayerType::CPUNormal, PlayerType::CPUHard, PlayerType::CPUHard},
            0,
            "/proc/self/exe",
            std::make_shared<ParsedFiles>()};
}

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Race lengths left by BM_Simulate for BM_PhysicsFloor, with race n at index n - 1.
std::vector<double> raceSeconds;
double simulateSpeed = 0.0;

void BM_Simulate(benchmark::State& state) {
    Log::SetLevel(Log::Level::Warning);
    for (auto _ : state) {
        const RaceSetup setup = Setup();
        raceSeconds.clear();
        const auto start = Clock::now();
        for (int race = 1; race <= RACES; ++race) {
            raceSeconds.push_back(RaceSimulator::Run(setup, race, SEED).raceSeconds);
        }
        // Read before the summing below, so the wall time covers just the Run calls, including
        // whatever set-up each one does.
        const double wall = Seconds(start);
        double total = 0.0;
        for (double s : raceSeconds) {
            total += s;
        }
        simulateSpeed = total / wall;
        state.SetIterationTime(wall);
    }
    state.counters["real_time_x"] = simulateSpeed;
}

// The race scene set up as a simulated race sets it up, run until the race is under way.
class StartedRace {
public:
    // The order matters: component types are registered before the scene that uses them loads, and
    // the seed, the player choices and the mode data are in place before the first frame runs.
    StartedRace(const RaceSetup& setup, int race)
        : engine_(AssetPaths::Discover(setup.executable), true) {
        RegisterPlatformComponents(engine_.Registry());
        GameSetup::RegisterComponents(engine_.Registry());
        engine_.GetAssets().ShareParsedFiles(setup.parsedFiles);
        PlatformOptions options;
        options.headless = true;
        (void)InstallPlatform(engine_, options);
        Random::Seed(RaceSimulator::RaceSeed(SEED, race));
        PlayerPrefs::Close();
        AdvertisementHandler::Reset();
        // Panels count from 0 but players from 1, so panels[0] is saved for player 1.
        for (size_t i = 0; i < setup.panels.size(); ++i) {
            PlayerSelectScreen::Save(static_cast<int>(i) + 1, setup.panels[i]);
        }
        GameManager::modeData = std::make_unique<QuickRaceData>();
        (void)engine_.Scenes().LoadScene(GameManager::GAME_SCENE);
        engine_.ApplySceneSwitch();
        // Started() is tested before each step, so no further frame runs once the race is under
        // way. The cap of 1000 frames keeps the loop finite.
        for (int frame = 0; frame < 1000 && !Started(); ++frame) {
            PressConfirm();
            engine_.Step(RaceSimulator::FRAME_SECONDS);
        }
    }
    // modeData is static and would outlive this race, so it is cleared by hand, after the engine
    // has shut down.
    ~StartedRace() {
        engine_.Shutdown();
        GameManager::modeData.reset();
    }
    StartedRace(const StartedRace&) = delete;
    StartedRace& operator=(const StartedRace&) = delete;

    PhysicsWorld& Physics() { return *engine_.GetSystem<PhysicsWorld>(); }

private:
    static bool Started() {
        const GameManager* manager = GameManager::I();
        return manager != nullptr && manager->state == GameState::Ocurring;
    }
    // Called before every frame while waiting; it does nothing until the selection screen exists
    // and its button is visible and interactable.
    static void PressConfirm() {
        GameManager* manager = GameManager::I();
        if (manager == nullptr || manager->state != GameState::SelectPlayer ||
            !manager->canvasController || !manager->canvasController->playerSelectScreen) {
            return;
        }
        const Ref<Button>& confirm = manager->canvasController->playerSelectScreen->confirmButton;
        if (confirm && confirm->GetGameObject().ActiveInHierarchy() && confirm->IsInteractable()) {
            confirm->Press();
        }
    }

    Engine engine_;
};

void BM_PhysicsFloor(benchmark::State& state) {
    if (raceSeconds.size() != RACES) {
        state.SkipWithError("needs BM_Simulate first");
        return;
    }
    double speed = 0.0;
    for (auto _ : state) {
        const RaceSetup setup = Setup();
        double stepping = 0.0;
        double total = 0.0;
        for (int race = 1; race <= RACES; ++race) {
            StartedRace started(setup, race);
            PhysicsWorld& physics = started.Physics();
            // The cast drops a partial step: at 0.02 s a step, a race of 60.01 s gives 3000.5, so
            // 3000 steps.
            const auto steps = static_cast<long>(raceSeconds[static_cast<size_t>(race - 1)] /
                                                 Time::FIXED_DELTA_TIME);
            // The clock starts after the race is built and started, so the floor holds stepping
            // time alone.
            const auto start = Clock::now();
            for (long i = 0; i < steps; ++i) {
                physics.FixedStep(Time::FIXED_DELTA_TIME);
            }
            stepping += Seconds(start);
            total += raceSeconds[static_cast<size_t>(race - 1)];
        }
        speed = total / stepping;
        state.SetIterationTime(stepping);
    }
    state.counters["real_time_x"] = speed;
    // With simulate at 400 and the floor at 500, the ratio is 0.8; nearer 1 means less time spent
    // outside physics.
    state.counters["floor_ratio"] = simulateSpeed / speed;
}

// Registration order is run order, so this must stay ahead of BM_PhysicsFloor, which skips without
// the race lengths. Manual time makes the reported figure the one passed to SetIterationTime.
BENCHMARK(BM_Simulate)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhysicsFloor)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orbrace

BENCHMARK_MAIN();
