/*
 * Makes the caller in two steps, as Initialize hands out a weak pointer that exists only once
 * make_shared has returned; a null result means no adverts.
 */
#include "ads/Factory.h"

#include "ads/AdServiceCaller.h"
#include "platform/ads/AdvertisingService.h"

namespace orbrace::AdvertisementCaller {

std::shared_ptr<BaseCaller> Factory::Create(const std::optional<std::string>& id, bool testMode) {
    const AdvertisingService* service = AdvertisingService::Current();
    if (!id || service == nullptr || !service->IsSupported()) {
        return nullptr;
    }
    auto caller = std::make_shared<AdServiceCaller>(*id, testMode);
    caller->Initialize();
    return caller;
}

}  // namespace orbrace::AdvertisementCaller
