#pragma once

#include <string>

namespace orbrace {

// The name an online player goes by unless they type another: the system's user name, kept
// to the characters and length a lobby takes, or "Player".
class PlayerName {
public:
    static std::string Default();
};

}  // namespace orbrace
