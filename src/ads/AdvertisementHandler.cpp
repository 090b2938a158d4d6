#include "ads/AdvertisementHandler.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "ads/BaseCaller.h"
#include "ads/Factory.h"
#include "platform/prefs/PlayerPrefs.h"

#ifndef ORBRACE_ADS_GAME_ID
#define ORBRACE_ADS_GAME_ID ""
#endif

namespace orbrace {

std::unique_ptr<AdvertisementHandler> AdvertisementHandler::instance;

AdvertisementHandler::~AdvertisementHandler() = default;

AdvertisementHandler& AdvertisementHandler::I() {
    if (!instance) {
        instance.reset(new AdvertisementHandler());
    }
    return *instance;
}

void AdvertisementHandler::Reset() {
    instance.reset();
}

std::optional<std::string> AdvertisementHandler::GameId() const {
    const std::string id = ORBRACE_ADS_GAME_ID;
    if (id.empty()) {
        return std::nullopt;
    }
    return id;
}

void AdvertisementHandler::Initialize() {
    if (!caller) {
        caller = AdvertisementCaller::Factory::Create(GameId(), false);
    }
}

bool AdvertisementHandler::CanPlayADS() const {
    // A count of 9 gives false; from 10 on the caller must also be ready. While it is not, the
    // count stays as it is, so the next race start tries again.
    return caller && GetRunCountWithoutADS() >= MAX_RUN_COUNT_WITHOUT_ADS && caller->IsReady();
}

void AdvertisementHandler::TryToPlay(std::function<void()> callback) {
    if (CanPlayADS()) {
        Show(std::move(callback));
        return;
    }
    if (caller && !caller->IsLoaded()) {
        caller->Load();
    }
    if (callback) {
        callback();
    }
}

void AdvertisementHandler::Show(std::function<void()> callback) {
    SetRunCountWithoutADS(0);
    if (!caller) {
        // Nothing can show an advert: the caller's race must still go on.
        if (callback) {
            callback();
        }
        return;
    }
    // Held while the show runs: a Reset meanwhile must not free the caller under it.
    auto keep = caller;
    // Picks the overload that drops the Result, so `callback` runs alike after a finished, skipped
    // or failed advert.
    keep->Show(std::move(callback));
}

// A count of races: never below 0, and it stops at the largest int rather than wrapping
// round to a negative count that would hold adverts back for two billion races.
int AdvertisementHandler::GetRunCountWithoutADS() const {
    return PlayerPrefs::GetIntInRange(ADS_RUN_COUNT_KEY, 0, 0, std::numeric_limits<int>::max(),
                                      PlayerPrefs::OutOfRange::Clamp, ADS_RUN_COUNT_KEY);
}

void AdvertisementHandler::SetRunCountWithoutADS(int value) {
    PlayerPrefs::SetInt(ADS_RUN_COUNT_KEY, std::max(value, 0));
}

void AdvertisementHandler::AddRunCountWithoutADS(int value) {
    const int64_t sum = int64_t{GetRunCountWithoutADS()} + value;
    SetRunCountWithoutADS(
        static_cast<int>(std::min<int64_t>(sum, std::numeric_limits<int>::max())));
}

}  // namespace orbrace
