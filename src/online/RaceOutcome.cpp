/*
 * Words a race's end by looking for the panel whose racer number is the winner's.
 */
#include "online/RaceOutcome.h"

#include <fmt/format.h>

namespace orbrace {

using namespace lobby;

std::string RaceOutcome::Describe(const RaceStart& start, const std::array<Panel, PANELS>& panels,
                                  const RaceEnd& end) {
    for (size_t i = 0; i < PANELS; ++i) {
        // Winner 0 must be skipped explicitly, or it would match a panel whose racer is 0. A
        // winner found on no panel also ends in the no-winner line.
        if (end.winner == 0 || start.racers[i] != end.winner) {
            continue;
        }
        const std::string who = panels[i].kind == PanelKind::Player
                                    ? panels[i].name
                                    : fmt::format("the computer player on panel {}", i + 1);
        return fmt::format("Race {} won by {} (racer {}) in {:.2f} s", start.number, who,
                           end.winner, end.seconds);
    }
    return fmt::format("Race {} ended with no winner after {:.2f} s", start.number, end.seconds);
}

}  // namespace orbrace
