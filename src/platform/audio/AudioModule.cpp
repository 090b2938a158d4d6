#include "platform/audio/AudioModule.h"

#include "platform/core/Engine.h"

namespace orbrace {

void RegisterAudioComponents(ComponentRegistry& /*registry*/) {}

Status InstallAudio(Engine& /*engine*/, const AppOptions& /*options*/) { return {}; }

}  // namespace orbrace
