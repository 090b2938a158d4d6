#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdvertisingService.h"
#include "platform/ads/NullAdvertisingService.h"
#include "support/TestEngine.h"

namespace orbrace {
namespace {

// Writes down every event as one line.
class RecordingListener final : public AdvertisingListener {
public:
    std::vector<std::string> events;

    void OnInitializationComplete() override { events.push_back("initialized"); }
    void OnInitializationFailed(AdvertisingInitializationError error, const std::string&) override {
        events.push_back("initialization failed " + std::string(EnumName(error)));
    }
    void OnAdLoaded(const std::string& placement) override {
        events.push_back("loaded " + placement);
    }
    void OnAdFailedToLoad(const std::string& placement, AdvertisingLoadError error,
                          const std::string&) override {
        events.push_back("load failed " + placement + " " + std::string(EnumName(error)));
    }
    void OnShowFailed(const std::string& placement, AdvertisingShowError error,
                      const std::string&) override {
        events.push_back("show failed " + placement + " " + std::string(EnumName(error)));
    }
    void OnShowStarted(const std::string& placement) override {
        events.push_back("started " + placement);
    }
    void OnShowClicked(const std::string& placement) override {
        events.push_back("clicked " + placement);
    }
    void OnShowComplete(const std::string& placement,
                        AdvertisingShowCompletionState state) override {
        events.push_back("completed " + placement + " " + std::string(EnumName(state)));
    }
};

TEST(NullAdvertisingService, IsUnsupportedAndAnswersEveryRequestWithAFailure) {
    NullAdvertisingService service;
    auto listener = std::make_shared<RecordingListener>();
    EXPECT_FALSE(service.IsSupported());
    service.Initialize("1234567", false, listener);
    EXPECT_FALSE(service.IsInitialized());
    service.Load("video");
    service.Show("video");
    EXPECT_EQ(listener->events, (std::vector<std::string>{"initialization failed NotSupported",
                                                          "load failed video InitializeFailed",
                                                          "show failed video NotInitialized"}));
}

TEST(NullAdvertisingService, ListenerThatHasGoneHearsNothing) {
    NullAdvertisingService service;
    auto listener = std::make_shared<RecordingListener>();
    service.Initialize("1234567", true, listener);
    listener.reset();
    service.Load("video");  // must not reach the destroyed listener
    service.Show("video");
    SUCCEED();
}

TEST(NullAdvertisingService, IsTheServiceOfAHeadlessEngine) {
    test::TestEngine t;
    AdvertisingService* service = AdvertisingService::Current();
    ASSERT_NE(service, nullptr);
    EXPECT_FALSE(service->IsSupported());
}

}  // namespace
}  // namespace orbrace
