#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ads/BaseCaller.h"

namespace orbrace::AdvertisementCaller {

// Builds the advert caller for this platform.
class Factory {
public:
    // No caller without an identifier or where the advertising service is not supported;
    // otherwise an AdServiceCaller that has already asked the service to initialize.
    // Shared, as the service holds its listener (the caller) weakly.
    static std::shared_ptr<BaseCaller> Create(const std::optional<std::string>& id, bool testMode);
};

}  // namespace orbrace::AdvertisementCaller
