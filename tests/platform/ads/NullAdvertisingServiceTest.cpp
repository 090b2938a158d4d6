/*
 * Checks the advertising service that supports nothing: each request is answered with a failure
 * and none is left without an answer. The requests are made on the service alone, with no engine
 * and no frames stepped, so the answers must arrive during the calls themselves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdvertisingService.h"
#include "platform/ads/NullAdvertisingService.h"
#include "platform/ads/RecordingListener.h"

namespace orbrace {
namespace {

using test::RecordingListener;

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
    // The test holds a shared pointer to the listener and gives it up here. The service must not
    // keep the listener alive or call it afterwards; the test passes when both calls below return.
    listener.reset();
    service.Load("video");  // must not reach the destroyed listener
    service.Show("video");
    SUCCEED();
}

}  // namespace
}  // namespace orbrace
