// One frame of the race scene during a race of four computer racers, headless: every
// component's update, the routines, the tweens and the interface layout, with the physics
// step timed on its own. The race is set up as a player would (the stored player choices,
// then the race manager's quick-race start once the camera has landed), then run for a few
// seconds of race time before timing starts, so that cards are in play.
//
//   bench_race --race-report [RACES [LEVEL]]   plays whole seeded races (a marathon race at
//                                              LEVEL when given) and prints the finish times
//                                              instead of benchmarking (for tuning the track).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "game/GameSetup.h"
#include "modes/MarathonData.h"
#include "modes/QuickRaceData.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/setup/Platform.h"
#include "race/GameManager.h"
#include "track/Orb.h"

namespace orbrace {
namespace {

constexpr double FRAME_SECONDS = 1.0 / 60.0;

struct RaceEngine {
    explicit RaceEngine(uint64_t seed) : engine(AssetPaths::Discover("/proc/self/exe"), true) {
        RegisterPlatformComponents(engine.Registry());
        GameSetup::RegisterComponents(engine.Registry());
        PlatformOptions options;
        options.headless = true;
        (void)InstallPlatform(engine, options);
        Random::Seed(seed);
    }

    // A marathon race at `level` with the human on the Fire orb (who plays no cards here).
    bool StartMarathon(int level) {
        auto marathon = std::make_unique<MarathonData>();
        marathon->level = level;
        marathon->element = Element::Fire;
        GameManager::modeData = std::move(marathon);
        if (!engine.Scenes().LoadScene(GameManager::GAME_SCENE)) {
            return false;
        }
        engine.ApplySceneSwitch();
        return WaitForRace();
    }

    // Four computer racers: the stored choices of the player selection, and a quick race.
    bool StartFourComputerRace() {
        const char* types[] = {"CPUHard", "CPUNormal", "CPUEasy", "CPUNormal"};
        for (int i = 0; i < 4; ++i) {
            PlayerPrefs::SetInt(fmt::format("PlayerInput{}", i + 1),
                                static_cast<int>(*EnumFromName<PlayerType>(types[i])));
        }
        GameManager::modeData = std::make_unique<QuickRaceData>();
        if (!engine.Scenes().LoadScene(GameManager::GAME_SCENE)) {
            return false;
        }
        engine.ApplySceneSwitch();
        return WaitForRace();
    }

    bool WaitForRace() {
        for (int i = 0; i < 60 * 30; ++i) {
            GameManager* manager = GameManager::I();
            if (manager != nullptr && manager->state == GameState::Ocurring) {
                return true;
            }
            if (manager != nullptr && manager->state == GameState::SelectPlayer &&
                ModeData::IsQuickRace(GameManager::modeData.get())) {
                manager->StartQuickRace();
                continue;
            }
            engine.Step(FRAME_SECONDS);
        }
        return false;
    }

    Engine engine;
};

// --- Race report ------------------------------------------------------------------------

int RaceReport(int races, int marathonLevel) {
    for (int race = 0; race < races; ++race) {
        RaceEngine r(static_cast<uint64_t>(race + 1));
        if (!(marathonLevel > 0 ? r.StartMarathon(marathonLevel) : r.StartFourComputerRace())) {
            std::printf("race %d: did not start\n", race + 1);
            return 1;
        }
        GameManager* manager = GameManager::I();
        std::map<int, double> finish;
        const int sceneId = r.engine.Scenes().ActiveScene()->Id();
        for (long frame = 0; frame < 60L * 300; ++frame) {
            if (r.engine.Scenes().ActiveScene()->Id() != sceneId || !GameManager::Active()) {
                break;
            }
            for (const Ref<Orb>& orb : manager->nonNullOrbArray) {
                if (orb && orb->reachGoal && !finish.contains(orb->number)) {
                    finish[orb->number] = Time::time();
                }
            }
            if (finish.size() == manager->nonNullOrbArray.size()) {
                break;
            }
            r.engine.Step(FRAME_SECONDS);
        }
        std::string line = fmt::format("race {:2d}:", race + 1);
        for (const auto& [number, time] : finish) {
            line += fmt::format("  #{} {:6.2f}s", number, time);
        }
        if (GameManager::Active()) {
            line += fmt::format("   winner time {:.2f}s", GameManager::I()->CurrentTime());
        }
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
    return 0;
}

// --- Benchmark ---------------------------------------------------------------------------

// What every simulated race pays before its first frame: a fresh engine with its services,
// and the race scene read, checked and built. Runs before the benchmarks below make their
// long-lived race (one engine at a time).
void BM_RaceSceneLoad(benchmark::State& state) {
    for (auto _ : state) {
        RaceEngine r(1);
        GameManager::modeData = std::make_unique<QuickRaceData>();
        if (!r.engine.Scenes().LoadScene(GameManager::GAME_SCENE)) {
            state.SkipWithError("the race scene does not load");
            return;
        }
        r.engine.ApplySceneSwitch();
    }
    GameManager::modeData.reset();
}
BENCHMARK(BM_RaceSceneLoad)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5);

// Set up once: the race, a few seconds in.
RaceEngine& RunningRace() {
    static const std::unique_ptr<RaceEngine> race = [] {
        auto r = std::make_unique<RaceEngine>(5);
        if (r->StartFourComputerRace()) {
            for (int i = 0; i < 60 * 8; ++i) {
                r->engine.Step(FRAME_SECONDS);
            }
        }
        return r;
    }();
    return *race;
}

// A whole frame at 60 frames a second: the physics runs 50 steps a second, so five frames in
// six hold one step.
void BM_RaceFrame(benchmark::State& state) {
    RaceEngine& r = RunningRace();
    if (!GameManager::Active() || GameManager::I()->state != GameState::Ocurring) {
        state.SkipWithError("the race is not running");
        return;
    }
    for (auto _ : state) {
        r.engine.Step(FRAME_SECONDS);
    }
}
BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMicrosecond)->Iterations(300)->Repetitions(5);

// The physics step alone (world sync, Bullet's step, trigger events), in the same race.
void BM_RacePhysicsStep(benchmark::State& state) {
    RaceEngine& r = RunningRace();
    PhysicsWorld* physics = r.engine.GetSystem<PhysicsWorld>();
    if (physics == nullptr || !GameManager::Active()) {
        state.SkipWithError("no race physics");
        return;
    }
    for (auto _ : state) {
        physics->FixedStep(Time::FIXED_DELTA_TIME);
    }
}
BENCHMARK(BM_RacePhysicsStep)->Unit(benchmark::kMicrosecond)->Iterations(300)->Repetitions(5);

}  // namespace
}  // namespace orbrace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--race-report") == 0) {
        // --race-report RACES [MARATHON_LEVEL]
        return orbrace::RaceReport(argc >= 3 ? std::atoi(argv[2]) : 5,
                                   argc >= 4 ? std::atoi(argv[3]) : 0);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
