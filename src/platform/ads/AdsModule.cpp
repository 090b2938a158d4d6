#include "platform/ads/AdsModule.h"

#include "platform/ads/NullAdvertisingService.h"
#include "platform/core/Engine.h"

namespace orbrace {

void RegisterAdsComponents(ComponentRegistry& /*registry*/) {}

Status InstallAds(Engine& engine, const AppOptions& /*options*/) {
    // The local house-advert service takes this place when it arrives; until then adverts are
    // unsupported everywhere, which the game handles by never showing one.
    engine.AddSystem(std::make_unique<NullAdvertisingService>());
    return {};
}

}  // namespace orbrace
