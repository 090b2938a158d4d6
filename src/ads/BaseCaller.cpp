#include "ads/BaseCaller.h"

namespace orbrace::AdvertisementCaller {

BaseCaller::BaseCaller(const std::string& /*id*/, bool /*testMode*/) {}

void BaseCaller::Show(std::function<void()> callback) {
    Show(ResultCallback([callback = std::move(callback)](Result /*result*/) {
        if (callback) {
            callback();
        }
    }));
}

void BaseCaller::CallShowCallback(Result result) {
    if (showCallback) {
        // Moved out first: a show ends once, and the callback may start a new show.
        auto callback = std::move(showCallback);
        showCallback = nullptr;
        callback(result);
    }
}

}  // namespace orbrace::AdvertisementCaller
