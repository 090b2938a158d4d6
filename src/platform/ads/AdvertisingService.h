#pragma once

#include <memory>
#include <string>

#include "platform/ads/AdvertisingListener.h"
#include "platform/core/EngineSystem.h"

namespace orbrace {

// Full-screen video adverts by placement. The listener given to Initialize receives every
// later event of the service (initialization, loads and shows); it is held weakly, so a
// listener that has gone away simply hears nothing.
class AdvertisingService : public EngineSystem {
public:
    // Whether adverts can be shown on this device at all.
    virtual bool IsSupported() const = 0;
    virtual void Initialize(const std::string& gameId, bool testMode,
                            std::weak_ptr<AdvertisingListener> listener) = 0;
    virtual bool IsInitialized() const = 0;
    // Asynchronous: ends with OnAdLoaded or OnAdFailedToLoad.
    virtual void Load(const std::string& placementId) = 0;
    // Ends with OnShowFailed, or OnShowStarted and later OnShowComplete.
    virtual void Show(const std::string& placementId) = 0;

    // The running engine's service, or nullptr when none is installed.
    static AdvertisingService* Current();
};

}  // namespace orbrace
