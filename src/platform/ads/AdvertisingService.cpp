/*
 * Looks up the advertising service, giving null when no engine is running too.
 */
#include "platform/ads/AdvertisingService.h"

#include "platform/core/Engine.h"

namespace orbrace {

AdvertisingService* AdvertisingService::Current() {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<AdvertisingService>() : nullptr;
}

}  // namespace orbrace
