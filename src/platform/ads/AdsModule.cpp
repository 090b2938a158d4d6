#include "platform/ads/AdsModule.h"

#include "platform/core/Engine.h"

namespace orbrace {

void RegisterAdsComponents(ComponentRegistry& /*registry*/) {}

Status InstallAds(Engine& /*engine*/, const AppOptions& /*options*/) { return {}; }

}  // namespace orbrace
