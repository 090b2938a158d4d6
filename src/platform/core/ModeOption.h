#pragma once

// The race mode asked for at start: the app reads it from the command line, the game applies it.

#include <string>

namespace orbrace {

struct ModeOption {
    enum class Kind { Quick, Marathon };
    Kind kind = Kind::Quick;
    int level = 1;
    // Element name ("Fire", "Water", "Earth", "Air"); empty when not given.
    std::string element;
};

}  // namespace orbrace
