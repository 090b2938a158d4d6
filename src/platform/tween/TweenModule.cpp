/*
 * Hands the engine a tween manager built on its scenes; this must happen before
 * `TweenManager::Instance` is first used.
 */
#include "platform/tween/TweenModule.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/tween/TweenManager.h"

namespace orbrace {

void RegisterTweenComponents(ComponentRegistry& /*registry*/) {}

Status InstallTween(Engine& engine) {
    engine.AddSystem(std::make_unique<TweenManager>(engine.Scenes()));
    return {};
}

}  // namespace orbrace
