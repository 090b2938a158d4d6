#pragma once

#include "platform/core/Result.h"

namespace orbrace {

class ComponentRegistry;
class Engine;

// Registers this subsystem's scene components.
void RegisterAudioComponents(ComponentRegistry& registry);
// Adds this subsystem's services to the engine (null backends when headless), playing at
// `volumePercent` (0 to 100) of full volume.
Status InstallAudio(Engine& engine, bool headless, int volumePercent);

}  // namespace orbrace
