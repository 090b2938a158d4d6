#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace orbrace {

// The game's log: information, warning and error lines, to stderr and to the log file.
class Log {
public:
    enum class Level { Info, Warning, Error };

    // The file rolls over to NAME.1.EXT when a line would take it past this size, and the
    // oldest of the kept files goes, so the log never holds more than a few megabytes.
    static constexpr std::size_t MAX_FILE_BYTES = 1024 * 1024;
    static constexpr std::size_t KEPT_OLD_FILES = 2;

    // $XDG_STATE_HOME/orbrace/orbrace.log (or ~/.local/state/orbrace/orbrace.log); empty when
    // neither is set.
    static std::filesystem::path DefaultFile();
    // Writes the log to `file` (its folder made when missing) in addition to stderr, in place
    // of any file opened before; without a call, lines go to stderr only. A file that cannot
    // be opened is a warning on stderr.
    static void OpenFile(const std::filesystem::path& file, std::size_t maxBytes = MAX_FILE_BYTES);
    // Back to stderr only.
    static void CloseFile();
    // Writes out what the file has buffered if a second has passed since it last was, so a
    // game that is killed leaves its log; the frame loop calls it. Warnings and errors are
    // written out at once.
    static void FlushIfDue();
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
