#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/input/InputManager.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Renderer.h"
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
// they can be looked at, else a scratch folder of this process, gone with the object.
class PictureFolder {
public:
    PictureFolder(const char* keepVariable, const std::string& name) {
        const char* keep = std::getenv(keepVariable);
        kept_ = keep != nullptr;
        path_ = kept_ ? std::filesystem::path(keep)
                      : std::filesystem::temp_directory_path() /
                            (name + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path_);
    }
    ~PictureFolder() {
        if (!kept_) {
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
        }
    }
    PictureFolder(const PictureFolder&) = delete;
    PictureFolder& operator=(const PictureFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Asks for the next frame as NAME.png and draws that frame.
    std::filesystem::path Shoot(Engine& engine, const std::string& name) const {
        const std::filesystem::path file = path_ / (name + ".png");
        Renderer::Current()->RequestScreenshot(file.string());
        engine.Step(1.0 / 60.0);
        return file;
    }

private:
    std::filesystem::path path_;
    bool kept_ = false;
};

}  // namespace orbrace::test
