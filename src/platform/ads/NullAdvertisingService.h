#pragma once

#include "platform/ads/AdvertisingService.h"

namespace orbrace {

// A device without adverts: not supported, never initialized; every request fails at once
// with a "not supported" event, so a caller that asks anyway still hears back.
class NullAdvertisingService final : public AdvertisingService {
public:
    bool IsSupported() const override { return false; }
    void Initialize(const std::string& gameId, bool testMode,
                    std::weak_ptr<AdvertisingListener> listener) override;
    bool IsInitialized() const override { return false; }
    void Load(const std::string& placementId) override;
    void Show(const std::string& placementId) override;

private:
    std::weak_ptr<AdvertisingListener> listener_;
};

}  // namespace orbrace
