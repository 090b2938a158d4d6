#pragma once

// The game's own advertising service: house adverts played from the raw data folder.
//   ORBRACE_ADS=unsupported|fail-init|fail-load|fail-show   (environment, read at start-up)
// makes it unsupported on this device, or makes initialization, loading or showing fail, so
// that every branch of a caller can be run. Otherwise it initializes with any non-empty
// game identifier, loads the placement "video" after a short simulated latency, and shows
// it full screen over everything (HouseAdvert), skippable after 5 s of playback. Latencies
// and playback run on real time; headless runs use the virtual clock, so the advert ends
// after the video's length.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/AdvertisingService.h"
#include "platform/ads/HouseAdvert.h"
#include "platform/core/Ref.h"

namespace orbrace {

class LocalAdvertisingService final : public AdvertisingService {
public:
    enum class Mode { Normal, Unsupported, FailInit, FailLoad, FailShow };

    static constexpr const char* MODE_VARIABLE = "ORBRACE_ADS";
    static constexpr std::string_view PLACEMENT = "video";
    static constexpr const char* HOUSE_ADVERT_VIDEO = "Videos/HouseAdvert.mp4";
    // Simulated latencies, real seconds.
    static constexpr double INITIALIZE_SECONDS = 0.25;
    static constexpr double LOAD_SECONDS = 0.5;

    explicit LocalAdvertisingService(Mode mode = Mode::Normal,
                                     std::string video = HOUSE_ADVERT_VIDEO);

    // The mode named by `value` ("" or "normal", "unsupported", "fail-init", "fail-load",
    // "fail-show"); an unknown name is logged and gives the normal mode.
    static Mode ParseMode(std::string_view value);
    // The mode set by ORBRACE_ADS.
    static Mode ModeFromEnvironment();

    Mode GetMode() const { return mode_; }
    bool IsSupported() const override { return mode_ != Mode::Unsupported; }
    void Initialize(const std::string& gameId, bool testMode,
                    std::weak_ptr<AdvertisingListener> listener) override;
    bool IsInitialized() const override { return initialized_; }
    void Load(const std::string& placementId) override;
    void Show(const std::string& placementId) override;

    bool IsShowing() const { return showing_; }
    // The advert on screen, while one is shown.
    HouseAdvert* CurrentAdvert() const { return advert_.Get(); }

    void AfterUpdate() override;
    void SceneUnloading(Scene& scene) override;

private:
    struct Pending {
        double due = 0.0;  // on clock_
        std::function<void()> fire;
    };

    void After(double seconds, std::function<void()> fire);
    // Runs `event` on the listener, if it is still there.
    void Tell(const std::function<void(AdvertisingListener&)>& event) const;
    void FinishLoad(const std::string& placementId);
    void OnAdvert(HouseAdvert::Outcome outcome);

    Mode mode_;
    std::string video_;
    std::weak_ptr<AdvertisingListener> listener_;
    std::string gameId_;
    bool initializing_ = false;
    bool initialized_ = false;
    bool loading_ = false;
    bool loaded_ = false;
    bool showing_ = false;
    bool shuttingDown_ = false;
    Ref<HouseAdvert> advert_;
    double clock_ = 0.0;  // real seconds seen by AfterUpdate
    std::vector<Pending> pending_;
};

}  // namespace orbrace
