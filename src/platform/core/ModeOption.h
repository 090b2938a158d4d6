#pragma once

// The race mode asked for at start: the app reads it from the command line, the game applies it.

#include <string>

namespace orbrace {

struct ModeOption {
    enum class Kind { Quick, Marathon };
    // The highest marathon level: a run stops rising there, so every level it reaches can be
    // stored and read back as a score.
    static constexpr int MAX_MARATHON_LEVEL = 9999;

    Kind kind = Kind::Quick;
    int level = 1;
    // Element name ("Fire", "Water", "Earth", "Air"); empty when not given.
    std::string element;
};

}  // namespace orbrace
