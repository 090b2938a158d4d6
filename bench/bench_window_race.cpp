// CPU per frame of the race in a real window at 1280x720 (run under Xvfb with Mesa's
// software driver, LP_NUM_THREADS=4), against a plain SDL2 + GL program of our own drawing
// the same number of triangles in as many draw calls, textured and lit per vertex, measured
// in the same run. CPU is the
// whole process's (the driver's rasteriser threads included), per frame, over 300 frames;
// each side runs in a child process of its own, with a fresh window and GL context.
//   BM_WindowedRace/0..2: the race at quality Low, Medium, High
//   BM_PlainGl: the plain program with the counts of the Low race; cpu_ratio = race / plain
// With ORBRACE_BENCH_SHOTS=DIR each race saves the frame after the measured ones as
// DIR/race-low.png (-medium, -high), to see what was measured.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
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

template <class Step>
void SaveScreenshot(RenderQuality quality, Step step) {
    const char* dir = std::getenv("ORBRACE_BENCH_SHOTS");
    if (dir == nullptr || dir[0] == '\0') {
        return;
    }
    const std::string name = "race-" + std::string(EnumName(quality)) + ".png";
    Renderer::Current()->RequestScreenshot((std::filesystem::path(dir) / name).string());
    step();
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
    SaveScreenshot(quality, step);
    engine.Shutdown();
    GameManager::modeData.reset();
    return m;
}

// What a plain program drawing a scene like the race's would do: a texture (mipmapped,
// filtered as the game's are) under simple lighting, a diffuse light worked out per vertex.
constexpr const char* PLAIN_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform vec3 uLightDirection;
out vec2 vUv;
out vec3 vLight;
void main() {
    vUv = aUv;
    float diffuse = max(dot(normalize(aNormal), -uLightDirection), 0.0);
    vLight = vec3(0.35) + vec3(0.65) * diffuse;
    gl_Position = vec4(aPosition, 1.0);
}
)";
constexpr const char* PLAIN_FRAGMENT = R"(#version 330 core
in vec2 vUv;
in vec3 vLight;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uTexture, vUv).rgb * vLight, 1.0); }
)";

GLuint Compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

struct PlainVertex {
    float position[3];
    float normal[3];
    float uv[2];
};

// A screen-filling grid of `triangles` triangles (two per cell), each cell tilted a little
// towards the light or away from it, the texture repeating every eight cells.
std::vector<PlainVertex> PlainGrid(long triangles) {
    const int side = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(triangles) / 2.0)));
    std::vector<PlainVertex> vertices;
    vertices.reserve(static_cast<size_t>(triangles) * 3);
    for (long t = 0; t < triangles; ++t) {
        const long cell = (t / 2) % (static_cast<long>(side) * side);
        const int x = static_cast<int>(cell % side);
        const int y = static_cast<int>(cell / side);
        const float z = 0.5f - 0.4f * static_cast<float>(t) / static_cast<float>(triangles);
        const float normal[3] = {0.3f * std::sin(0.7f * static_cast<float>(x)),
                                 0.3f * std::cos(0.5f * static_cast<float>(y)), -1.0f};
        const auto corner = [&](int cx, int cy) {
            PlainVertex v{{-1.0f + 2.0f * static_cast<float>(cx) / static_cast<float>(side),
                           -1.0f + 2.0f * static_cast<float>(cy) / static_cast<float>(side), z},
                          {normal[0], normal[1], normal[2]},
                          {static_cast<float>(cx) / 8.0f, static_cast<float>(cy) / 8.0f}};
            vertices.push_back(v);
        };
        if (t % 2 == 0) {
            corner(x, y), corner(x + 1, y), corner(x + 1, y + 1);
        } else {
            corner(x, y), corner(x + 1, y + 1), corner(x, y + 1);
        }
    }
    return vertices;
}

// A 256x256 checker of two greys with a darker seam, mipmapped and filtered trilinearly.
GLuint PlainTexture() {
    constexpr int SIZE = 256;
    std::vector<uint8_t> pixels(SIZE * SIZE * 4);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            const bool light = ((x / 32) + (y / 32)) % 2 == 0;
            const bool seam = x % 32 == 0 || y % 32 == 0;
            const uint8_t value = seam ? 90 : (light ? 220 : 170);
            uint8_t* p = &pixels[static_cast<size_t>(y * SIZE + x) * 4];
            p[0] = value, p[1] = static_cast<uint8_t>(value - 10),
            p[2] = static_cast<uint8_t>(value - 30), p[3] = 255;
        }
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, SIZE, SIZE, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return texture;
}

// The grid, textured and lit, drawn in `draws` calls of about equal size, with depth
// testing, into a vsynced 1280x720 window.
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

    const std::vector<PlainVertex> vertices = PlainGrid(triangles);
    GLuint vao = 0;
    GLuint vbo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(PlainVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    const auto attribute = [](GLuint index, GLint size, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(PlainVertex),
                              reinterpret_cast<const void*>(offset));
    };
    attribute(0, 3, offsetof(PlainVertex, position));
    attribute(1, 3, offsetof(PlainVertex, normal));
    attribute(2, 2, offsetof(PlainVertex, uv));
    const GLuint texture = PlainTexture();
    glEnable(GL_DEPTH_TEST);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
    const float light[3] = {0.3f, -0.4f, 0.87f};
    glUniform3fv(glGetUniformLocation(program, "uLightDirection"), 1, light);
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
    glDeleteTextures(1, &texture);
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
