#include "platform/app/Platform.h"

#include "platform/ads/AdsModule.h"
#include "platform/audio/AudioModule.h"
#include "platform/input/InputModule.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/RenderModule.h"
#include "platform/routine/RoutineModule.h"
#include "platform/tween/TweenModule.h"
#include "platform/ui/UiModule.h"
#include "platform/video/VideoModule.h"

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

Status InstallPlatform(Engine& engine, const AppOptions& options) {
    // The order is the frame order of the services' hooks: input is read before the
    // pointer events it causes, routines resume before tweens advance, drawing comes last.
    using Installer = Status (*)(Engine&, const AppOptions&);
    const Installer installers[] = {InstallInput,   InstallUi,     InstallPhysics,
                                    InstallRoutine, InstallTween,  InstallVideo,
                                    InstallAudio,   InstallAds,    InstallRender};
    for (Installer install : installers) {
        if (Status s = install(engine, options); !s) {
            return s;
        }
    }
    return {};
}

}  // namespace orbrace
