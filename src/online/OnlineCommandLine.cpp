/*
 * Runs a command's parser and turns help, parse errors and refused values into one exit code, with
 * the password rule borrowed from the message codec.
 */
#include "online/OnlineCommandLine.h"

#include <fmt/format.h>

#include "online/MessageCodec.h"

namespace orbrace {

std::optional<int> OnlineCommandLine::Parse(CLI::App& app,
                                            const std::vector<std::string>& arguments,
                                            const std::function<void()>& check) {
    app.failure_message([](const CLI::App* failed, const CLI::Error& e) {
        return fmt::format("{} (see {} --help)\n", e.what(), failed->get_name());
    });
    // CLI11 takes a vector of arguments last first and consumes it, hence the reversed copy.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app.parse(reversed);
        // Inside the try, so a refused value is reported like a parse error.
        check();
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return e.get_exit_code() == 0 || code == 0 ? 0 : 2;
    }
    return std::nullopt;
}

void OnlineCommandLine::CheckPassword(const std::string& password) {
    const lobby::Hello probe{"", "-", password};
    // The size is tested separately because Encode cuts the password at the limit, and the cut
    // text could decode well.
    if (password.size() > lobby::MAX_PASSWORD_BYTES ||
        !MessageCodec::Decode(MessageCodec::Encode(probe))) {
        throw CLI::ValidationError("--password",
                                   fmt::format("expected at most {} bytes of text with no control "
                                               "characters",
                                               lobby::MAX_PASSWORD_BYTES));
    }
}

}  // namespace orbrace
