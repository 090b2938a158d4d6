#include "platform/input/InputModule.h"

#include "platform/core/Engine.h"
#include "platform/input/InputBackend.h"
#include "platform/input/InputConfig.h"
#include "platform/input/InputManager.h"
#include "platform/log/Log.h"

namespace orbrace {

void RegisterInputComponents(ComponentRegistry& /*registry*/) {}

Status InstallInput(Engine& engine, const AppOptions& options) {
    InputConfig config = InputConfig::LoadOrDefaults(engine.GetAssets().Paths());
    if (!options.headless) {
        // The window's devices arrive with the SDL backend; until then the game hears nothing.
        Log::Warning("No input device backend; keyboard, mouse and joysticks are not read");
    }
    engine.AddSystem(std::make_unique<InputManager>(std::make_unique<NullInputBackend>(),
                                                    std::move(config)));
    return {};
}

}  // namespace orbrace
