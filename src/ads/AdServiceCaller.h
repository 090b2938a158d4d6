#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "ads/BaseCaller.h"
#include "platform/ads/AdvertisingListener.h"

namespace orbrace::AdvertisementCaller {

// The caller of the engine's advertising service, and the listener of its events. It keeps
// one advert of the placement "video" loaded: it loads after initializing and again after
// every show that ended.
class AdServiceCaller final : public BaseCaller,
                              public AdvertisingListener,
                              public std::enable_shared_from_this<AdServiceCaller> {
public:
    static constexpr std::string_view AdId = "video";

    // Call Initialize() once the caller is owned by a shared_ptr (Factory does).
    AdServiceCaller(const std::string& pId, bool pTestMode);

    bool IsReady() const override;
    bool IsLoaded() const override { return loaded; }
    void Load() override;
    using BaseCaller::Show;
    void Show(ResultCallback callback) override;

    void OnInitializationComplete() override;
    void OnInitializationFailed(AdvertisingInitializationError error,
                                const std::string& message) override;
    void OnAdLoaded(const std::string& placementId) override;
    void OnAdFailedToLoad(const std::string& placementId, AdvertisingLoadError error,
                          const std::string& message) override;
    void OnShowFailed(const std::string& placementId, AdvertisingShowError error,
                      const std::string& message) override;
    void OnShowStarted(const std::string& placementId) override;
    void OnShowClicked(const std::string& placementId) override;
    void OnShowComplete(const std::string& placementId,
                        AdvertisingShowCompletionState state) override;

private:
    friend class Factory;

    void Initialize();

    std::string gameId;
    bool testMode;
    bool loaded = false;
};

}  // namespace orbrace::AdvertisementCaller
