#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/PointerEventData.h"

namespace orbrace {

// Lets code attach pointer handlers to an object without a component class of its own (a
// menu option's hover, say). The handlers run when the object, or one of its children,
// receives the event, in the order they were added.
class PointerEventTrigger final : public Component {
public:
    using Handler = std::function<void(const PointerEventData&)>;

    void AddEnterListener(Handler handler) { enter_.push_back(std::move(handler)); }
    void AddExitListener(Handler handler) { exit_.push_back(std::move(handler)); }
    void AddDownListener(Handler handler) { down_.push_back(std::move(handler)); }
    void AddClickListener(Handler handler) { click_.push_back(std::move(handler)); }

    void OnPointerEnter(const PointerEventData& event) override { Run(enter_, event); }
    void OnPointerExit(const PointerEventData& event) override { Run(exit_, event); }
    void OnPointerDown(const PointerEventData& event) override { Run(down_, event); }
    void OnClick(const PointerEventData& event) override { Run(click_, event); }

private:
    static void Run(const std::vector<Handler>& handlers, const PointerEventData& event) {
        // A handler may add handlers; they run from the next event on.
        const auto copy = handlers;
        for (const Handler& handler : copy) {
            handler(event);
        }
    }

    std::vector<Handler> enter_;
    std::vector<Handler> exit_;
    std::vector<Handler> down_;
    std::vector<Handler> click_;
};

}  // namespace orbrace
