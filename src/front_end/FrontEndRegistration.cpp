#include "front_end/FrontEndRegistration.h"

#include "front_end/Fader.h"
#include "front_end/MusicController.h"
#include "platform/core/ComponentRegistry.h"

namespace orbrace {

void RegisterFrontEndComponents(ComponentRegistry& registry) {
    registry.Register<Fader>("Fader");
    registry.Register<MusicController>("MusicController");
}

}  // namespace orbrace
