// What a lobby panel shows for each kind of panel, as its viewer reads it.
#include "front_end/LobbyScreen.h"

#include <gtest/gtest.h>

namespace orbrace {
namespace {

using lobby::Panel;
using lobby::PanelKind;

TEST(LobbyScreen, APanelShowsItsPlayerOrItsComputerLevelAndAPlayersState) {
    const struct {
        Panel panel;
        bool own;
        bool leader;
        const char* name;
        const char* state;
    } cases[] = {
        {{PanelKind::Player, "Ann", true}, true, true, "Ann (you)", "Ready\nLeader"},
        {{PanelKind::Player, "Bob", false}, false, false, "Bob", "Not ready"},
        // A name is text, never markup for the label.
        {{PanelKind::Player, "<color=#000000>Eve", false}, false, false, "Eve", "Not ready"},
        {{PanelKind::Open, "", false}, false, false, "Open", ""},
        {{PanelKind::ComputerEasy, "", true}, false, false, "CPU\nEasy", ""},
        {{PanelKind::ComputerNormal, "", true}, false, false, "CPU\nNormal", ""},
        {{PanelKind::ComputerHard, "", true}, false, false, "CPU\nHard", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LobbyScreen::NameShown(c.panel, c.own), c.name) << c.name;
        EXPECT_EQ(LobbyScreen::StateShown(c.panel, c.leader), c.state) << c.name;
    }
}

}  // namespace
}  // namespace orbrace
