#include "platform/ads/AdsModule.h"

#include "platform/ads/LocalAdvertisingService.h"
#include "platform/core/Engine.h"

namespace orbrace {

void RegisterAdsComponents(ComponentRegistry& /*registry*/) {}

Status InstallAds(Engine& engine) {
    // The house-advert service everywhere, headless runs included (their video backend only
    // reads the video's length, so an advert there ends after it on the virtual clock).
    engine.AddSystem(
        std::make_unique<LocalAdvertisingService>(LocalAdvertisingService::ModeFromEnvironment()));
    return {};
}

}  // namespace orbrace
