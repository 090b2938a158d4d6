#pragma once

#include <string>

namespace orbrace {

class LobbyClient;

// Why a lobby ended or refused the player, in the player's language: the host's refusal
// naming what did not match, or what became of the connection.
class OnlineEnding {
public:
    static std::string Text(const LobbyClient& client);
    // "Cannot join {0}: {1}" for the address joined and the reason.
    static std::string CannotJoin(const std::string& address, const LobbyClient& client);
};

}  // namespace orbrace
