/*
 * Keeps the focus and minimised flags and counts each change from having the game in front to not
 * having it.
 */
#include "platform/core/AppFocus.h"

#include "platform/log/Log.h"

namespace orbrace {

void AppFocus::ReportFocus(bool focused) {
    if (focused == focused_) {
        return;
    }
    const bool had = HasFocus();
    focused_ = focused;
    Log::Info("{}", focused ? "The game window has the input focus again"
                            : "The game window lost the input focus");
    // Losing the focus and then being minimised counts once, since HasFocus was already false at
    // the second report.
    if (had && !HasFocus()) {
        ++losses_;
    }
}

void AppFocus::ReportMinimised(bool minimised) {
    if (minimised == minimised_) {
        return;
    }
    const bool had = HasFocus();
    minimised_ = minimised;
    Log::Info("{}", minimised ? "The game window was minimised" : "The game window was restored");
    if (had && !HasFocus()) {
        ++losses_;
    }
}

void AppFocus::Reset() {
    focused_ = true;
    minimised_ = false;
    losses_ = 0;
}

}  // namespace orbrace
