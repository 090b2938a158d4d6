#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "game/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/InputManager.h"
#include "platform/input/ScriptedInput.h"
#include "platform/setup/Platform.h"

namespace orbrace::test {

inline std::filesystem::path GameAssets() {
    return ORBRACE_SOURCE_ASSETS_DIR_FOR_TESTS;
}
inline std::filesystem::path TestData() {
    return ORBRACE_TEST_DATA_DIR;
}

// Installs the platform services with a window of `width` × `height` and registers the
// game's components, as the windowed game starts.
inline Status InstallWindowedGame(Engine& engine, int width, int height) {
    RegisterPlatformComponents(engine.Registry());
    GameSetup::RegisterComponents(engine.Registry());
    PlatformOptions options;
    options.render.windowWidth = width;
    options.render.windowHeight = height;
    return InstallPlatform(engine, options);
}

// A headless engine with every platform service (null backends) and the game's components,
// stepping 1/60 s frames like `orbrace --headless`.
class TestEngine {
public:
    static constexpr double FRAME_SECONDS = 1.0 / 60.0;

    explicit TestEngine(const std::filesystem::path& assetsRoot = GameAssets())
        : engine(AssetPaths(assetsRoot), true) {
        RegisterPlatformComponents(engine.Registry());
        GameSetup::RegisterComponents(engine.Registry());
        PlatformOptions options;
        options.headless = true;
        const Status installed = InstallPlatform(engine, options);
        EXPECT_TRUE(installed.Ok()) << (installed.Ok() ? "" : installed.ErrorMessage());
        // Fixtures are often part of a scene, the test playing the missing parts.
        engine.Scenes().SetCheckNeeds(false);
    }

    // A new empty active scene, live at once.
    Scene& EmptyScene(const std::string& name = "Test") {
        engine.Scenes().LoadEmptyScene(name);
        engine.ApplySceneSwitch();
        return *engine.Scenes().ActiveScene();
    }

    // Loads a scene file by name and makes it active at once; fails the test if it cannot.
    Scene& LoadScene(const std::string& name) {
        EXPECT_TRUE(engine.Scenes().LoadScene(name)) << "scene " << name;
        engine.ApplySceneSwitch();
        return *engine.Scenes().ActiveScene();
    }

    // Replaces the input devices by a script of presses and clicks; its frame 0 is the next
    // frame.
    ScriptedInput& Script() {
        return engine.GetSystem<InputManager>()->SetBackend(std::make_unique<ScriptedInput>());
    }

    void Frame(double seconds = FRAME_SECONDS) { engine.Step(seconds); }
    // A frame as the game's loop runs it: through the frame driver when one is set.
    void ShownFrame(double seconds = FRAME_SECONDS) { engine.RunFrame(seconds); }
    void Frames(int count, double seconds = FRAME_SECONDS) {
        for (int i = 0; i < count; ++i) {
            engine.Step(seconds);
        }
    }
    // Steps frames until `done` holds or `maxFrames` have passed; true if it held.
    template <class Predicate>
    bool FramesUntil(Predicate done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) {
                return true;
            }
            engine.Step(FRAME_SECONDS);
        }
        return done();
    }

    Engine engine;
};

}  // namespace orbrace::test
