#pragma once

#include <cstdint>

#include "platform/core/EnumTraits.h"

namespace orbrace {

// The panels of the main menu; the numbers are set in scene files.
enum class MenuPanelType : int32_t {
    None = 0,
    Title = 1,
    Info = 2,
    Loading = 3,
    Menu = 4,
    LocalHighScores = 5,
    // The desktop's settings: sound, window, graphics, the keyboard racer's keys.
    Settings = 6,
    // Online race: Host, Join, Back; the join form; the lobby.
    Online = 7,
    Join = 8,
    Lobby = 9,
};

ORBRACE_ENUM_NAMES(MenuPanelType, {"None", MenuPanelType::None}, {"Title", MenuPanelType::Title},
                   {"Info", MenuPanelType::Info}, {"Loading", MenuPanelType::Loading},
                   {"Menu", MenuPanelType::Menu},
                   {"LocalHighScores", MenuPanelType::LocalHighScores},
                   {"Settings", MenuPanelType::Settings}, {"Online", MenuPanelType::Online},
                   {"Join", MenuPanelType::Join}, {"Lobby", MenuPanelType::Lobby});

}  // namespace orbrace
