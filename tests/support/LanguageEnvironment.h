#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/i18n/Translation.h"

namespace orbrace::test {

// Sets the locale variables as a player's session would have them (LANG alone, say) and
// puts them and the English texts back when it goes; the game's own language setting
// writes LANGUAGE, which must not reach the tests that follow.
class LanguageEnvironment {
public:
    LanguageEnvironment() {
        for (const char* name : NAMES) {
            const char* current = std::getenv(name);
            saved_.emplace_back(
                name, current != nullptr ? std::optional<std::string>(current) : std::nullopt);
        }
    }
    // `variable`=`value` alone of the four.
    LanguageEnvironment(const std::string& variable, const std::string& value)
        : LanguageEnvironment() {
        for (const char* name : NAMES) {
            ::unsetenv(name);
        }
        ::setenv(variable.c_str(), value.c_str(), 1);
    }
    ~LanguageEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
        Translation::SetLanguage("C");
    }
    LanguageEnvironment(const LanguageEnvironment&) = delete;
    LanguageEnvironment& operator=(const LanguageEnvironment&) = delete;

private:
    static constexpr const char* NAMES[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace orbrace::test
