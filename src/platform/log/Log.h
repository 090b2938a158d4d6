#pragma once

#include <string>
#include <string_view>

#include <fmt/format.h>

namespace orbrace {

// The game's log: information, warning and error lines, to stderr and to the log file.
class Log {
public:
    enum class Level { Info, Warning, Error };

    // Opens the log file under $XDG_STATE_HOME/orbrace/ (or ~/.local/state/orbrace/) in
    // addition to stderr; without a call, lines go to stderr only.
    static void OpenFile();
    static void SetLevel(Level level);
    static bool ParseLevel(std::string_view name, Level& level);

    template <class... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Write(Level::Info, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Write(Level::Warning, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(Level::Error, fmt::format(format, std::forward<Args>(args)...));
    }

    static void Write(Level level, const std::string& message);

    // Tests read back what was logged.
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;
        // Every line logged since the capture began, as "level: message".
        std::string Text() const;
        bool Contains(std::string_view text) const;
        int Count(Level level) const;
    };
};

}  // namespace orbrace
