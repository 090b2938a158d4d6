/*
 * Acts as the advertising service with one placement and one video from the raw data folder.
 * Initialize and Load normally answer after a delay queued through After, Show builds a
 * HouseAdvert whose outcomes come back to OnAdvert, and AfterUpdate advances the clock and fires
 * what is due. Events pass through Tell, which reaches the listener only while it still exists.
 * The state flags change before the listener is told, so it can call back into the service from
 * within an event. The mode can force a failure at each stage.
 */
#include "platform/ads/LocalAdvertisingService.h"

#include <cstdlib>
#include <filesystem>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/video/RawDataPath.h"

namespace orbrace {

LocalAdvertisingService::LocalAdvertisingService(Mode mode, std::string video)
    : mode_(mode), video_(std::move(video)) {}

// Matches the whole name exactly, capitals included. An unknown name only logs a warning and gives
// Normal, so a typing mistake does not stop the adverts.
LocalAdvertisingService::Mode LocalAdvertisingService::ParseMode(std::string_view value) {
    struct Name {
        std::string_view name;
        Mode mode;
    };
    static constexpr Name NAMES[] = {{"", Mode::Normal},
                                     {"normal", Mode::Normal},
                                     {"unsupported", Mode::Unsupported},
                                     {"fail-init", Mode::FailInit},
                                     {"fail-load", Mode::FailLoad},
                                     {"fail-show", Mode::FailShow}};
    for (const Name& n : NAMES) {
        if (n.name == value) {
            return n.mode;
        }
    }
    Log::Warning(
        "{}={} is not one of unsupported, fail-init, fail-load, fail-show; adverts work "
        "normally",
        MODE_VARIABLE, value);
    return Mode::Normal;
}

LocalAdvertisingService::Mode LocalAdvertisingService::ModeFromEnvironment() {
    // getenv gives null for an unset variable, and a string_view must not be built from null.
    const char* value = std::getenv(MODE_VARIABLE);
    return ParseMode(value != nullptr ? value : "");
}

void LocalAdvertisingService::Initialize(const std::string& gameId, bool testMode,
                                         std::weak_ptr<AdvertisingListener> listener) {
    // Replaced before anything can fail, so even a refusal goes to the new listener.
    listener_ = std::move(listener);
    if (!IsSupported()) {
        Tell([](AdvertisingListener& l) {
            l.OnInitializationFailed(AdvertisingInitializationError::NotSupported,
                                     "Adverts are not supported on this device");
        });
        return;
    }
    if (gameId.empty()) {
        Tell([](AdvertisingListener& l) {
            l.OnInitializationFailed(AdvertisingInitializationError::InvalidArgument,
                                     "Advertising service: no game identifier given");
        });
        return;
    }
    if (initialized_) {
        Tell([](AdvertisingListener& l) { l.OnInitializationComplete(); });
        return;
    }
    if (initializing_) {
        return;  // the pending answer goes to the listener of the latest call
    }
    initializing_ = true;
    gameId_ = gameId;
    // The answer comes from a later AfterUpdate. A forced failure leaves both flags false, so
    // another Initialize starts again from the beginning.
    After(INITIALIZE_SECONDS, [this, testMode] {
        initializing_ = false;
        if (mode_ == Mode::FailInit) {
            Tell([](AdvertisingListener& l) {
                l.OnInitializationFailed(AdvertisingInitializationError::InternalError,
                                         "Advertising service failed to initialize (forced by "
                                         "ORBRACE_ADS=fail-init)");
            });
            return;
        }
        initialized_ = true;
        Log::Info("Advertising service initialized for game \"{}\"{}", gameId_,
                  testMode ? " in test mode" : "");
        Tell([](AdvertisingListener& l) { l.OnInitializationComplete(); });
    });
}

void LocalAdvertisingService::Load(const std::string& placementId) {
    if (!initialized_) {
        Tell([placementId](AdvertisingListener& l) {
            l.OnAdFailedToLoad(placementId, AdvertisingLoadError::InitializeFailed,
                               "Advertising service is not initialized");
        });
        return;
    }
    if (placementId != PLACEMENT) {
        Tell([placementId](AdvertisingListener& l) {
            l.OnAdFailedToLoad(placementId, AdvertisingLoadError::InvalidArgument,
                               "No advert for placement \"" + placementId + "\"");
        });
        return;
    }
    // An advert stays loaded until Show uses it, so a repeated Load answers straight away, inside
    // the call.
    if (loaded_) {
        Tell([placementId](AdvertisingListener& l) { l.OnAdLoaded(placementId); });
        return;
    }
    // The load under way answers once for both calls.
    if (loading_) {
        return;
    }
    loading_ = true;
    // The identifier is captured by value, since the caller's string may be gone when the delay
    // ends.
    After(LOAD_SECONDS, [this, placementId] { FinishLoad(placementId); });
}

void LocalAdvertisingService::FinishLoad(const std::string& placementId) {
    // Cleared first, so a listener told of a failure can ask for another load from within the
    // event.
    loading_ = false;
    if (mode_ == Mode::FailLoad) {
        Tell([placementId](AdvertisingListener& l) {
            l.OnAdFailedToLoad(placementId, AdvertisingLoadError::NoFill,
                               "No advert to load for placement \"" + placementId +
                                   "\" (forced by ORBRACE_ADS=fail-load)");
        });
        return;
    }
    const auto file = ResolveRawDataPath(video_);
    // With an error_code, is_regular_file returns false instead of throwing when the path cannot
    // be examined.
    std::error_code error;
    if (!file || !std::filesystem::is_regular_file(*file, error)) {
        // A broken install rather than a lack of adverts: the caller logs the message, which
        // names the folder so the install can be mended.
        const std::string message =
            "Advert video " + video_ + " is missing in " + RawDataPath().string();
        Tell([placementId, message](AdvertisingListener& l) {
            l.OnAdFailedToLoad(placementId, AdvertisingLoadError::InternalError, message);
        });
        return;
    }
    loaded_ = true;
    Tell([placementId](AdvertisingListener& l) { l.OnAdLoaded(placementId); });
}

void LocalAdvertisingService::Show(const std::string& placementId) {
    const auto fail = [this, placementId](AdvertisingShowError error, std::string message) {
        Tell([placementId, error, message](AdvertisingListener& l) {
            l.OnShowFailed(placementId, error, message);
        });
    };
    // Checked first because the advert on screen has already used up loaded_; tested later, a
    // second Show could be reported as NotReady instead.
    if (showing_) {
        fail(AdvertisingShowError::AlreadyShowing, "An advert is already being shown");
        return;
    }
    if (!initialized_) {
        fail(AdvertisingShowError::NotInitialized, "Advertising service is not initialized");
        return;
    }
    if (placementId != PLACEMENT || !loaded_) {
        fail(AdvertisingShowError::NotReady,
             "No advert loaded for placement \"" + placementId + "\"");
        return;
    }
    loaded_ = false;  // an advert is shown once
    // Tested after loaded_ is cleared, so a forced failure uses up the advert too and the next
    // Show needs a new Load.
    if (mode_ == Mode::FailShow) {
        fail(AdvertisingShowError::InternalError,
             "The advert could not be shown (forced by ORBRACE_ADS=fail-show)");
        return;
    }
    showing_ = true;
    advert_ = HouseAdvert::Create(video_, [this](HouseAdvert::Outcome o) { OnAdvert(o); });
}

// Runs from inside the advert's own Update or its video callback. Started leaves the show open;
// the other outcomes close it, destroy the advert and only then tell the listener, which can
// therefore ask for a new load at once.
void LocalAdvertisingService::OnAdvert(HouseAdvert::Outcome outcome) {
    const std::string placement(PLACEMENT);
    if (outcome == HouseAdvert::Outcome::Started) {
        Tell([placement](AdvertisingListener& l) { l.OnShowStarted(placement); });
        return;
    }
    showing_ = false;
    if (advert_) {
        Destroy(&advert_->GetGameObject());
    }
    advert_ = nullptr;
    switch (outcome) {
        case HouseAdvert::Outcome::Completed:
            Tell([placement](AdvertisingListener& l) {
                l.OnShowComplete(placement, AdvertisingShowCompletionState::Completed);
            });
            break;
        case HouseAdvert::Outcome::Skipped:
            Tell([placement](AdvertisingListener& l) {
                l.OnShowComplete(placement, AdvertisingShowCompletionState::Skipped);
            });
            break;
        case HouseAdvert::Outcome::FailedToPlay:
            Log::Warning("Advert video {} could not be played", video_);
            Tell([placement, this](AdvertisingListener& l) {
                l.OnShowFailed(placement, AdvertisingShowError::VideoPlayerError,
                               "Advert video " + video_ + " could not be played");
            });
            break;
        case HouseAdvert::Outcome::Started:
            break;
    }
}

void LocalAdvertisingService::AfterUpdate() {
    // Real time, so that the delays also run out while the game stands at time scale 0.
    clock_ += Time::unscaledDeltaTime();
    if (showing_ && !advert_) {
        // Destroyed by someone else: the show still ends, so that its caller goes on.
        showing_ = false;
        const std::string placement(PLACEMENT);
        Tell([placement](AdvertisingListener& l) {
            l.OnShowComplete(placement, AdvertisingShowCompletionState::Unknown);
        });
    }
    // Due events in the order they were asked for; one may ask for more.
    std::vector<Pending> due;
    // Due events leave the queue before any is fired, because firing one may call After and change
    // pending_. Such an addition waits for a later AfterUpdate, even with a delay of zero. With
    // the clock at 2.0, a delay of 0.5 is due at 2.5: an update at 2.49 keeps it and one at 2.51
    // fires it.
    std::erase_if(pending_, [&](Pending& p) {
        if (p.due > clock_) {
            return false;
        }
        due.push_back(std::move(p));
        return true;
    });
    for (Pending& p : due) {
        p.fire();
    }
}

void LocalAdvertisingService::SceneUnloading(Scene& scene) {
    // The advert lives in the persistent scene, so the unloading of another scene passes by here
    // without effect.
    if (advert_ && &advert_->GetGameObject().GetScene() == &scene) {
        // The engine is shutting down: nobody is left to hear how the show ended.
        shuttingDown_ = true;
        // Cleared together with advert_, or AfterUpdate would take the missing advert for one
        // destroyed during its show.
        showing_ = false;
        advert_ = nullptr;
    }
}

// The delay counts from the clock as the last AfterUpdate left it, not from the exact moment of
// the call.
void LocalAdvertisingService::After(double seconds, std::function<void()> fire) {
    pending_.push_back({clock_ + seconds, std::move(fire)});
}

void LocalAdvertisingService::Tell(const std::function<void(AdvertisingListener&)>& event) const {
    if (shuttingDown_) {
        return;
    }
    // The lock keeps the listener alive for the length of the event, even if its last other owner
    // lets go of it meanwhile.
    if (auto listener = listener_.lock()) {
        event(*listener);
    }
}

}  // namespace orbrace
