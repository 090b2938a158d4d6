/*
 * Answers each request at once with a "not supported" failure. Initialize has to come first,
 * because it alone stores the listener that Load and Show report to.
 */
#include "platform/ads/NullAdvertisingService.h"

namespace orbrace {

namespace {
constexpr const char* NOT_SUPPORTED = "Adverts are not supported on this device";
}  // namespace

void NullAdvertisingService::Initialize(const std::string& /*gameId*/, bool /*testMode*/,
                                        std::weak_ptr<AdvertisingListener> listener) {
    listener_ = std::move(listener);
    // The listener is held weakly, so if its owner has gone, or Initialize never ran, lock gives
    // null and nothing is sent.
    if (auto l = listener_.lock()) {
        l->OnInitializationFailed(AdvertisingInitializationError::NotSupported, NOT_SUPPORTED);
    }
}

void NullAdvertisingService::Load(const std::string& placementId) {
    if (auto l = listener_.lock()) {
        l->OnAdFailedToLoad(placementId, AdvertisingLoadError::InitializeFailed, NOT_SUPPORTED);
    }
}

void NullAdvertisingService::Show(const std::string& placementId) {
    if (auto l = listener_.lock()) {
        l->OnShowFailed(placementId, AdvertisingShowError::NotInitialized, NOT_SUPPORTED);
    }
}

}  // namespace orbrace
