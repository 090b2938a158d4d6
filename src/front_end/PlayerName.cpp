/*
 * Passes the USER environment variable through a name-type TextEntry and falls back to "Player"
 * when nothing is left.
 */
#include "front_end/PlayerName.h"

#include <cstdlib>

#include "front_end/TextEntry.h"
#include "online/LobbyMessages.h"

namespace orbrace {

std::string PlayerName::Default() {
    TextEntry name(TextEntry::Kind::Name, lobby::MAX_NAME_BYTES);
    if (const char* user = std::getenv("USER")) {
        name.SetText(user);
    }
    return name.Text().empty() ? "Player" : name.Text();
}

}  // namespace orbrace
