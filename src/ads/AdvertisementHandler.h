#pragma once

// Advert pacing: one full-screen advert at a race start once MAX_RUN_COUNT_WITHOUT_ADS races
// have ended since the last one. The race manager calls, on the race scene's first frame,
//   AdvertisementHandler::I().TryToPlay([this] { /* start the camera's opening spin */ });
// (the callback runs at once, or when the advert ends however it ends) and, at every race
// that ends with a winner,
//   AdvertisementHandler::I().AddRunCountWithoutADS(1);
// The intro calls AdvertisementHandler::I().Initialize() once.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace orbrace {

namespace AdvertisementCaller {
class BaseCaller;
}  // namespace AdvertisementCaller

// One per process; the count lives in the preference store.
class AdvertisementHandler {
public:
    static constexpr std::string_view ADS_RUN_COUNT_KEY = "ADS Count";
    static constexpr int MAX_RUN_COUNT_WITHOUT_ADS = 10;

    ~AdvertisementHandler();

    // The single handler, made on first use.
    static AdvertisementHandler& I();

    // Builds the caller of the advertising service unless there is one already (a later
    // call retries where an earlier one found no service).
    void Initialize();
    // Shows an advert when one is due and loaded, then runs `callback` when it ends;
    // otherwise asks for a load if none is loaded and runs `callback` at once. `callback`
    // may be empty.
    void TryToPlay(std::function<void()> callback = nullptr);
    bool CanPlayADS() const;
    // Resets the count, then shows an advert; `callback` runs when the show ends.
    void Show(std::function<void()> callback);

    int GetRunCountWithoutADS() const;
    void SetRunCountWithoutADS(int value);
    void AddRunCountWithoutADS(int value);

    // Drops the handler and its caller, so that a test (or an engine started again) begins
    // as a new process would.
    static void Reset();

private:
    AdvertisementHandler() = default;

    // The build's game identifier; none when the build sets an empty one.
    std::optional<std::string> GameId() const;

    static std::unique_ptr<AdvertisementHandler> instance;
    // Shared only because the service holds the caller weakly as its listener.
    std::shared_ptr<AdvertisementCaller::BaseCaller> caller;
};

}  // namespace orbrace
