#pragma once

#include <functional>
#include <string>

#include "ads/AdvertisementCaller.h"

namespace orbrace::AdvertisementCaller {

// A caller of an advertising service. This base shows nothing: it is never ready nor
// loaded, and a show only keeps its callback.
class BaseCaller {
public:
    using ResultCallback = std::function<void(Result)>;

    // The base keeps neither the game identifier nor the test mode.
    BaseCaller(const std::string& id, bool testMode);
    virtual ~BaseCaller() = default;
    BaseCaller(const BaseCaller&) = delete;
    BaseCaller& operator=(const BaseCaller&) = delete;

    virtual bool IsReady() const { return false; }
    virtual bool IsLoaded() const { return false; }
    virtual void Load() {}
    // Shows an advert; `callback` (may be empty) hears how the show ended.
    virtual void Show(ResultCallback callback) { showCallback = std::move(callback); }
    // The same for a callback that runs whatever the result (may be empty).
    void Show(std::function<void()> callback);

protected:
    // Calls showCallback with `result` unless it is empty, and forgets it: a show ends once.
    void CallShowCallback(Result result);

    ResultCallback showCallback;
};

}  // namespace orbrace::AdvertisementCaller
