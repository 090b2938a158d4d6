// The platform's component list and its services installed in frame order, real or null.

#include "platform/setup/Platform.h"

#include <functional>

#include "platform/ads/AdsModule.h"
#include "platform/audio/AudioModule.h"
#include "platform/input/InputModule.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/RenderModule.h"
#include "platform/routine/RoutineModule.h"
#include "platform/tween/TweenModule.h"
#include "platform/ui/UiModule.h"
#include "platform/video/VideoModule.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"

namespace orbrace {

void RegisterPlatformComponents(ComponentRegistry& registry) {
    RegisterInputComponents(registry);
    RegisterUiComponents(registry);
    RegisterPhysicsComponents(registry);
    RegisterRoutineComponents(registry);
    RegisterTweenComponents(registry);
    RegisterRenderComponents(registry);
    RegisterAudioComponents(registry);
    RegisterVideoComponents(registry);
    RegisterAdsComponents(registry);
}

namespace {

// A press that no interface element takes goes to the collider under the pointer, seen
// from the main camera (pressing an orb). Triggers are looked through.
void ConnectPointerToWorld(Engine& engine) {
    auto* events = engine.GetSystem<EventSystem>();
    auto* physics = engine.GetSystem<PhysicsWorld>();
    if (events == nullptr || physics == nullptr) {
        return;
    }
    events->SetWorldPicker([physics](glm::vec2 screenPoint) -> GameObject* {
        const Camera* camera = Camera::Main();
        if (camera == nullptr) {
            return nullptr;
        }
        const Ray ray = camera->ScreenPointToRay(screenPoint);
        const auto hit = physics->Raycast(ray.origin, ray.direction, camera->farClip, false);
        return hit && hit->collider != nullptr ? &hit->collider->GetGameObject() : nullptr;
    });
}

}  // namespace

Status InstallPlatform(Engine& engine, const PlatformOptions& options) {
    // The order is the frame order of the services' hooks: input is read before the
    // pointer events it causes, routines resume before tweens advance, drawing comes last.
    // Sound opens after the window, so a missing display is the first thing a player reads;
    // its only hook reads keys that the input manager has read already.
    const bool headless = options.headless;
    const std::function<Status()> installers[] = {
        [&] { return InstallInput(engine, headless); },
        [&] { return InstallUi(engine); },
        [&] { return InstallPhysics(engine); },
        [&] { return InstallRoutine(engine); },
        [&] { return InstallTween(engine); },
        [&] { return InstallVideo(engine, headless); },
        [&] { return InstallAds(engine); },
        [&] { return InstallRender(engine, headless, options.render); },
        [&] { return InstallAudio(engine, headless, options.volume); },
    };
    for (const auto& install : installers) {
        if (Status s = install(); !s) {
            return s;
        }
    }
    ConnectPointerToWorld(engine);
    return {};
}

}  // namespace orbrace
