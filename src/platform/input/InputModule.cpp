/*
 * Wires input into the engine: loads the input config from the engine's assets, picks the null or
 * the SDL device backend by the headless flag, and hands both to an InputManager whose ownership
 * passes to the engine.
 */
#include "platform/input/InputModule.h"

#include "platform/core/Engine.h"
#include "platform/input/InputBackend.h"
#include "platform/input/InputConfig.h"
#include "platform/input/InputManager.h"
#include "platform/input/sdl/SdlInputBackend.h"
#include "platform/log/Log.h"

namespace orbrace {

void RegisterInputComponents(ComponentRegistry& /*registry*/) {}

Status InstallInput(Engine& engine, bool headless) {
    InputConfig config = InputConfig::LoadOrDefaults(engine.GetAssets());
    std::unique_ptr<InputBackend> backend;
    if (headless) {
        backend = std::make_unique<NullInputBackend>();
    } else {
        backend = std::make_unique<SdlInputBackend>();
    }
    engine.AddSystem(std::make_unique<InputManager>(std::move(backend), std::move(config)));
    return {};
}

}  // namespace orbrace
