#pragma once

#include <cstdint>

namespace orbrace {

// Whether the player has the game in front of them. The window reports here when it loses
// or regains the input focus and when it is minimised or restored; the game asks. Headless
// runs have the focus unless a test reports otherwise, as the window would.
class AppFocus {
public:
    // Focused and not minimised.
    static bool HasFocus() { return focused_ && !minimised_; }
    static bool Minimised() { return minimised_; }
    // Rises each time the game goes out of the player's hands (focus lost or window
    // minimised), so a reader that asks once a frame also sees a loss that was over before
    // it asked (the focus went and came back between two frames).
    static uint64_t LossCount() { return losses_; }

    static void ReportFocus(bool focused);
    static void ReportMinimised(bool minimised);
    // Focused, not minimised, no losses: a new engine starts from here.
    static void Reset();

private:
    static inline bool focused_ = true;
    static inline bool minimised_ = false;
    static inline uint64_t losses_ = 0;
};

}  // namespace orbrace
