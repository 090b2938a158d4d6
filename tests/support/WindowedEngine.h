#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/input/InputManager.h"
#include "platform/input/ScriptedInput.h"
#include "support/TestEngine.h"

namespace orbrace::test {

// The game in a window of its own (under the test's X server), its input scripted.
struct WindowedEngine {
    WindowedEngine(int width, int height) : engine(AssetPaths(GameAssets()), false) {
        installed = InstallWindowedGame(engine, width, height).Ok();
        if (installed) {
            script =
                &engine.GetSystem<InputManager>()->SetBackend(std::make_unique<ScriptedInput>());
        }
    }

    Engine engine;
    bool installed = false;
    ScriptedInput* script = nullptr;
};

// Where a windowed test puts its pictures: the folder that `keepVariable` names, so that
// they can be looked at, else a scratch folder of this process (kept is false).
inline std::filesystem::path PictureFolder(const char* keepVariable, const std::string& name,
                                           bool& kept) {
    const char* keep = std::getenv(keepVariable);
    kept = keep != nullptr;
    const std::filesystem::path dir =
        kept ? std::filesystem::path(keep)
             : std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace orbrace::test
