/*
 * Turns the advertising service's events into a `loaded` flag and one result per show. Initialize
 * registers this object as a weak listener; the completion event calls Load, and OnAdLoaded then
 * sets the flag that IsReady tests. Show parks its callback in showCallback until a failed or
 * completed event passes a Result to CallShowCallback. The current service is looked up anew on
 * every call and may be null.
 */
#include "ads/AdServiceCaller.h"

#include "platform/ads/AdvertisingService.h"
#include "platform/log/Log.h"

namespace orbrace::AdvertisementCaller {

AdServiceCaller::AdServiceCaller(const std::string& pId, bool pTestMode)
    : BaseCaller(pId, pTestMode), gameId(pId), testMode(pTestMode) {}

bool AdServiceCaller::IsReady() const {
    const AdvertisingService* service = AdvertisingService::Current();
    return service != nullptr && service->IsSupported() && IsLoaded();
}

void AdServiceCaller::Initialize() {
    if (AdvertisingService* service = AdvertisingService::Current()) {
        // weak_from_this gives an empty pointer until a shared_ptr owns this object, so the
        // constructor could not make this call.
        service->Initialize(gameId, testMode, weak_from_this());
    }
}

void AdServiceCaller::Load() {
    AdvertisingService* service = AdvertisingService::Current();
    if (service == nullptr) {
        return;
    }
    if (service->IsInitialized()) {
        service->Load(std::string(AdId));
    } else {
        // The load follows from the initialization-complete event.
        Initialize();
    }
}

void AdServiceCaller::Show(ResultCallback callback) {
    // Stored before the service is asked, so that a failure reported from inside the call still
    // finds it.
    showCallback = std::move(callback);
    if (AdvertisingService* service = AdvertisingService::Current()) {
        service->Show(std::string(AdId));
    } else {
        CallShowCallback(Result::Failed);
    }
}

void AdServiceCaller::OnInitializationComplete() {
    Load();
}

void AdServiceCaller::OnInitializationFailed(AdvertisingInitializationError /*error*/,
                                             const std::string& message) {
    Log::Warning("{}", message);
}

void AdServiceCaller::OnAdLoaded(const std::string& /*placementId*/) {
    loaded = true;
}

void AdServiceCaller::OnAdFailedToLoad(const std::string& /*placementId*/,
                                       AdvertisingLoadError /*error*/, const std::string& message) {
    loaded = false;
    Log::Warning("{}", message);
}

void AdServiceCaller::OnShowFailed(const std::string& /*placementId*/,
                                   AdvertisingShowError /*error*/, const std::string& message) {
    // No new load starts here; AdvertisementHandler::TryToPlay asks for one when it next finds
    // nothing loaded.
    loaded = false;
    Log::Warning("{}", message);
    CallShowCallback(Result::Failed);
}

void AdServiceCaller::OnShowStarted(const std::string& /*placementId*/) {
    // A show uses up its advert, so IsReady stays false until the next OnAdLoaded.
    loaded = false;
}

void AdServiceCaller::OnShowClicked(const std::string& /*placementId*/) {}

void AdServiceCaller::OnShowComplete(const std::string& /*placementId*/,
                                     AdvertisingShowCompletionState state) {
    switch (state) {
        case AdvertisingShowCompletionState::Skipped:
            CallShowCallback(Result::Skipped);
            break;
        case AdvertisingShowCompletionState::Completed:
            CallShowCallback(Result::Finished);
            break;
        case AdvertisingShowCompletionState::Unknown:
            CallShowCallback(Result::Failed);
            break;
    }
    // Reached for every state, so a skipped advert is replaced just as a finished one is.
    Load();
}

}  // namespace orbrace::AdvertisementCaller
