// CPU per frame of the race in a real window at 1280x720 (run under Xvfb with Mesa's
// software driver, LP_NUM_THREADS=4), against a plain SDL2 + GL program of our own drawing
// the same number of triangles in as many draw calls, measured in the same run. CPU is the
// whole process's (the driver's rasteriser threads included), per frame, over 300 frames;
// each side runs in a child process of its own, with a fresh window and GL context.
//   BM_WindowedRace/0..2: the race at quality Low, Medium, High
//   BM_PlainGl: the plain program with the counts of the Low race; cpu_ratio = race / plain

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>

#include "game/GameSetup.h"
#include "modes/QuickRaceData.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Renderer.h"
#include "platform/setup/Platform.h"
#include "platform/ui/Button.h"
#include "race/GameManager.h"
#include "race_ui/CanvasController.h"
#include "race_ui/PlayerSelectScreen.h"

namespace orbrace {
namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
constexpr int FRAMES = 300;

struct Measured {
    bool ok = false;
    double cpuMsPerFrame = 0.0;
    double fps = 0.0;
    long triangles = 0;
    int drawCalls = 0;
};

double ProcessCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Runs `work` in a child process and hands back what it measured.
template <class Work>
Measured InChild(Work work) {
    int fds[2];
    if (pipe(fds) != 0) {
        return {};
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const Measured m = work();
        const ssize_t written = write(fds[1], &m, sizeof m);
        _exit(written == static_cast<ssize_t>(sizeof m) ? 0 : 1);
    }
    close(fds[1]);
    Measured m;
    if (pid < 0 || read(fds[0], &m, sizeof m) != static_cast<ssize_t>(sizeof m)) {
        m = {};
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return m;
}

template <class Frame>
Measured MeasureFrames(Frame frame) {
    using Clock = std::chrono::steady_clock;
    const double cpu = ProcessCpuMs();
    const auto start = Clock::now();
    for (int i = 0; i < FRAMES; ++i) {
        frame();
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    Measured m;
    m.ok = true;
    m.cpuMsPerFrame = (ProcessCpuMs() - cpu) / FRAMES;
    m.fps = FRAMES / wall;
    return m;
}

// A quick race of four computer players, from the player selection's confirm button on.
Measured RunRace(RenderQuality quality) {
    Engine engine(AssetPaths::Discover("/proc/self/exe"), false);
    RegisterPlatformComponents(engine.Registry());
    GameSetup::RegisterComponents(engine.Registry());
    PlatformOptions options;
    options.render.windowWidth = WIDTH;
    options.render.windowHeight = HEIGHT;
    options.render.quality = quality;
    options.volume = 0;
    if (!InstallPlatform(engine, options)) {
        return {};
    }
    PlayerPrefs::Close();
    for (int panel = 1; panel <= 4; ++panel) {
        PlayerSelectScreen::Save(panel, PlayerType::CPUHard);
    }
    GameManager::modeData = std::make_unique<QuickRaceData>();
    if (!engine.Scenes().LoadScene(GameManager::GAME_SCENE)) {
        return {};
    }
    engine.ApplySceneSwitch();
    const auto step = [&engine] { engine.Step(1.0 / 60.0); };
    for (int i = 0; i < 2000; ++i) {
        GameManager* manager = GameManager::I();
        if (manager != nullptr && manager->state == GameState::Ocurring) {
            break;
        }
        if (manager != nullptr && manager->state == GameState::SelectPlayer &&
            manager->canvasController && manager->canvasController->playerSelectScreen) {
            const Ref<Button>& confirm =
                manager->canvasController->playerSelectScreen->confirmButton;
            if (confirm && confirm->GetGameObject().ActiveInHierarchy() &&
                confirm->IsInteractable()) {
                confirm->Press();
            }
        }
        step();
    }
    for (int i = 0; i < 60; ++i) {  // the orbs under way, uploads and shader caches done
        step();
    }
    Measured m = MeasureFrames(step);
    const RenderStats& stats = Renderer::Current()->Stats();
    m.triangles = stats.trianglesDrawn;
    m.drawCalls = stats.drawCalls;
    engine.Shutdown();
    GameManager::modeData.reset();
    return m;
}

constexpr const char* PLAIN_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
out float vShade;
void main() {
    vShade = 0.6 + 0.4 * fract(float(gl_VertexID / 3) * 0.618);
    gl_Position = vec4(aPosition, 1.0);
}
)";
constexpr const char* PLAIN_FRAGMENT = R"(#version 330 core
in float vShade;
out vec4 fragColor;
void main() { fragColor = vec4(vec3(0.8, 0.7, 0.6) * vShade, 1.0); }
)";

GLuint Compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// A screen-filling grid of `triangles` triangles (two per cell), drawn in `draws` calls of
// about equal size, with depth testing, into a vsynced 1280x720 window.
Measured RunPlain(long triangles, int draws) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return {};
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("plain", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          WIDTH, HEIGHT, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
        return {};
    }
    const bool vsync = SDL_GL_SetSwapInterval(1) == 0;
    const GLuint program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, PLAIN_VERTEX));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, PLAIN_FRAGMENT));
    glLinkProgram(program);

    const int side = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(triangles) / 2.0)));
    std::vector<float> vertices;
    const auto corner = [side](int i) { return -1.0f + 2.0f * static_cast<float>(i) / side; };
    for (long t = 0; t < triangles; ++t) {
        const long cell = (t / 2) % (static_cast<long>(side) * side);
        const int x = static_cast<int>(cell % side);
        const int y = static_cast<int>(cell / side);
        const float x0 = corner(x), x1 = corner(x + 1), y0 = corner(y), y1 = corner(y + 1);
        const float z = 0.5f - 0.4f * static_cast<float>(t) / static_cast<float>(triangles);
        const float lower[] = {x0, y0, z, x1, y0, z, x1, y1, z};
        const float upper[] = {x0, y0, z, x1, y1, z, x0, y1, z};
        const float* tri = t % 2 == 0 ? lower : upper;
        vertices.insert(vertices.end(), tri, tri + 9);
    }
    GLuint vao = 0;
    GLuint vbo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glEnable(GL_DEPTH_TEST);
    glUseProgram(program);
    const long perDraw = std::max(1L, triangles / std::max(1, draws));
    auto nextFrame = std::chrono::steady_clock::now();
    const auto frame = [&] {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
        }
        glViewport(0, 0, WIDTH, HEIGHT);
        glClearColor(0.2f, 0.3f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (long first = 0; first < triangles; first += perDraw) {
            const long count = std::min(perDraw, triangles - first);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first * 3),
                         static_cast<GLsizei>(count * 3));
        }
        SDL_GL_SwapWindow(window);
        if (!vsync) {  // as the game paces itself without vsync
            nextFrame += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(nextFrame);
        }
    };
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    Measured m = MeasureFrames(frame);
    m.triangles = triangles;
    m.drawCalls = draws;
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return m;
}

Measured lowRace;

void Report(benchmark::State& state, const Measured& m) {
    state.counters["cpu_ms_per_frame"] = m.cpuMsPerFrame;
    state.counters["fps"] = m.fps;
    state.counters["triangles"] = static_cast<double>(m.triangles);
    state.counters["draw_calls"] = m.drawCalls;
}

void BM_WindowedRace(benchmark::State& state) {
    const auto quality = static_cast<RenderQuality>(state.range(0));
    Measured m;
    for (auto _ : state) {
        m = InChild([quality] { return RunRace(quality); });
    }
    if (!m.ok) {
        state.SkipWithError("no window or no race (run under xvfb-run)");
        return;
    }
    if (quality == RenderQuality::Low) {
        lowRace = m;
    }
    Report(state, m);
}

void BM_PlainGl(benchmark::State& state) {
    if (!lowRace.ok) {
        state.SkipWithError("needs BM_WindowedRace/0 first");
        return;
    }
    Measured m;
    for (auto _ : state) {
        m = InChild([] { return RunPlain(lowRace.triangles, lowRace.drawCalls); });
    }
    if (!m.ok) {
        state.SkipWithError("no window");
        return;
    }
    Report(state, m);
    state.counters["cpu_ratio"] = lowRace.cpuMsPerFrame / m.cpuMsPerFrame;
}

BENCHMARK(BM_WindowedRace)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainGl)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orbrace

BENCHMARK_MAIN();
