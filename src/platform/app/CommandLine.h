#pragma once

#include <string>
#include <variant>

#include "platform/app/AppOptions.h"

namespace orbrace {

// Parses the command line. Returns the options, or an exit code after printing help, the
// version or a usage error (exit 2).
class CommandLine {
public:
    struct Exit {
        int code;
    };
    static std::variant<AppOptions, Exit> Parse(int argc, char** argv);
    // "quick", "marathon", "marathon:3", "marathon:3:Water"; false with a message otherwise.
    static bool ParseMode(const std::string& text, ModeOption& mode, std::string& error);
};

}  // namespace orbrace
