#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace orbrace {

// What the online commands' parsers share.
class OnlineCommandLine {
public:
    // Parses `arguments` with `app`, then runs `check`, which throws a CLI error for a value it
    // refuses. Empty when the command is to run; otherwise the exit code after the help (0)
    // or one usage error line (2).
    static std::optional<int> Parse(CLI::App& app, const std::vector<std::string>& arguments,
                                    const std::function<void()>& check);
    // A password a client can send: at most the codec's limit, of plain text.
    static void CheckPassword(const std::string& password);
};

}  // namespace orbrace
