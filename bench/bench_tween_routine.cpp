// Cost per frame of running tweens and paused routines, at a few counts to show that it
// grows linearly. Each iteration is one whole headless frame (Engine::Step); the empty
// frame gives the fixed part. "per_item" is the frame time divided by the count.
// The BM_Plain ones are the baselines: the same work written by hand, with no engine.
#include <cmath>
#include <coroutine>
#include <memory>
#include <vector>

#include <glm/gtx/easing.hpp>

#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/routine/Routines.h"
#include "platform/setup/Platform.h"
#include "platform/tween/Tweens.h"
#include "support/EveryFrameCoroutines.h"

namespace orbrace {
namespace {

constexpr double FRAME_SECONDS = 1.0 / 60.0;

class Holder final : public Component {};

// A headless engine with the platform services and one empty live scene.
struct BenchEngine {
    BenchEngine() : engine(AssetPaths("."), true) {
        RegisterPlatformComponents(engine.Registry());
        PlatformOptions options;
        options.headless = true;
        (void)InstallPlatform(engine, options);
        engine.Scenes().LoadEmptyScene("Bench");
        engine.ApplySceneSwitch();
        holder = &engine.Scenes().ActiveScene()->CreateObject("Holder").AddComponent<Holder>();
    }
    Engine engine;
    Holder* holder = nullptr;
};

void PerItem(benchmark::State& state, int64_t count) {
    state.counters["per_item"] =
        benchmark::Counter(static_cast<double>(state.iterations() * count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_EmptyFrame(benchmark::State& state) {
    BenchEngine b;
    for (auto _ : state) {
        b.engine.Step(FRAME_SECONDS);
    }
}
BENCHMARK(BM_EmptyFrame);

void BM_RunningTweens(benchmark::State& state) {
    const int64_t count = state.range(0);
    BenchEngine b;
    std::vector<float> values(static_cast<size_t>(count), 0.0f);
    for (float& v : values) {
        Tweens::To(&v, 1.0f, 1.0f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) {
        b.engine.Step(FRAME_SECONDS);
    }
    benchmark::DoNotOptimize(values.data());
    PerItem(state, count);
}
BENCHMARK(BM_RunningTweens)->Arg(1000)->Arg(10000)->Arg(100000);

// The same tweens through a getter and a setter, as tweens of engine properties are.
void BM_RunningAccessorTweens(benchmark::State& state) {
    const int64_t count = state.range(0);
    BenchEngine b;
    std::vector<float> values(static_cast<size_t>(count), 0.0f);
    for (float& v : values) {
        float* value = &v;
        Tweens::To<float>([value] { return *value; }, [value](const float& x) { *value = x; }, 1.0f,
                          1.0f)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) {
        b.engine.Step(FRAME_SECONDS);
    }
    benchmark::DoNotOptimize(values.data());
    PerItem(state, count);
}
BENCHMARK(BM_RunningAccessorTweens)->Arg(1000)->Arg(10000)->Arg(100000);

// A hand-written endless yoyo tween from 0 to 1 over one second, InOutSine.
struct PlainTween {
    float* value = nullptr;
    float from = 0.0f;
    float to = 1.0f;
    float duration = 1.0f;  // seconds of game time per round
    float elapsed = 0.0f;   // seconds of game time

    void Advance(float dt) {
        elapsed += dt;
        const float round = std::floor(elapsed / duration);
        float t = (elapsed - round * duration) / duration;
        if (static_cast<int64_t>(round) % 2 != 0) {
            t = 1.0f - t;
        }
        *value = from + (to - from) * glm::sineEaseInOut(t);
    }
};

void BM_PlainTweens(benchmark::State& state) {
    const int64_t count = state.range(0);
    std::vector<float> values(static_cast<size_t>(count), 0.0f);
    std::vector<PlainTween> tweens(static_cast<size_t>(count));
    for (size_t i = 0; i < tweens.size(); ++i) {
        tweens[i].value = &values[i];
    }
    for (auto _ : state) {
        for (PlainTween& t : tweens) {
            t.Advance(static_cast<float>(FRAME_SECONDS));
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(values.data());
    PerItem(state, count);
}
BENCHMARK(BM_PlainTweens)->Arg(1000)->Arg(10000)->Arg(100000);

Routine LongWait() {
    co_await Wait::Seconds(1.0e9f);
}

void BM_WaitingRoutines(benchmark::State& state) {
    const int64_t count = state.range(0);
    BenchEngine b;
    for (int64_t i = 0; i < count; ++i) {
        StartRoutine(*b.holder, LongWait());
    }
    for (auto _ : state) {
        b.engine.Step(FRAME_SECONDS);
    }
    PerItem(state, count);
}
BENCHMARK(BM_WaitingRoutines)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_RoutinesResumedEachFrame(benchmark::State& state) {
    const int64_t count = state.range(0);
    BenchEngine b;
    int64_t resumes = 0;
    for (int64_t i = 0; i < count; ++i) {
        StartRoutine(*b.holder, bench::EveryFrame(&resumes));
    }
    for (auto _ : state) {
        b.engine.Step(FRAME_SECONDS);
    }
    benchmark::DoNotOptimize(resumes);
    PerItem(state, count);
}
BENCHMARK(BM_RoutinesResumedEachFrame)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_PlainCoroutinesResumedEachFrame(benchmark::State& state) {
    const int64_t count = state.range(0);
    int64_t resumes = 0;
    std::vector<std::coroutine_handle<>> handles;
    for (int64_t i = 0; i < count; ++i) {
        handles.push_back(bench::PlainEveryFrame(&resumes).handle);
        handles.back().resume();  // to its first await, as a started routine is
    }
    for (auto _ : state) {
        bench::ResumeEach(handles);
    }
    benchmark::DoNotOptimize(resumes);
    for (std::coroutine_handle<> h : handles) {
        h.destroy();
    }
    PerItem(state, count);
}
BENCHMARK(BM_PlainCoroutinesResumedEachFrame)->Arg(1000)->Arg(10000)->Arg(100000);

// Starting a routine (it runs to its first pause) and stopping it again: what a burst of
// short-lived routines costs beyond their frames' steps.
void BM_RoutineStartAndStop(benchmark::State& state) {
    BenchEngine b;
    int64_t resumes = 0;
    for (auto _ : state) {
        StopRoutine(StartRoutine(*b.holder, bench::EveryFrame(&resumes)));
    }
    benchmark::DoNotOptimize(resumes);
}
BENCHMARK(BM_RoutineStartAndStop);

void BM_PlainCoroutineStartAndStop(benchmark::State& state) {
    int64_t resumes = 0;
    for (auto _ : state) {
        std::coroutine_handle<> h = bench::PlainEveryFrame(&resumes).handle;
        h.resume();
        h.destroy();
    }
    benchmark::DoNotOptimize(resumes);
}
BENCHMARK(BM_PlainCoroutineStartAndStop);

}  // namespace
}  // namespace orbrace

BENCHMARK_MAIN();
