/*
 * Sends log lines to stderr, and to a file when one is open, through a single spdlog logger shared
 * by the whole process. State() builds that logger on first use, so logging needs no setup call.
 * Write first records the line if a Capture is alive, then passes it to the logger. Warnings and
 * errors are flushed at once, while info lines may wait in the file's buffer for FlushIfDue, which
 * has to be called regularly.
 */
#include "platform/log/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "platform/log/LogFileSink.h"

namespace orbrace {

namespace {

struct CapturedLine {
    Log::Level level;
    std::string message;
};

constexpr std::chrono::seconds FLUSH_INTERVAL{1};

// The logger is the process's one log, as the game's diagnostics are process-wide.
struct LogState {
    std::shared_ptr<spdlog::logger> logger;
    std::chrono::steady_clock::time_point lastFlush;
    // The same sink is also in the logger's list; this copy lets CloseFile find it there. Null
    // means no file is open.
    std::shared_ptr<spdlog::sinks::sink> fileSink;
    // Guards captureDepth and captured, not the logger or the file sink.
    std::mutex captureMutex;
    int captureDepth = 0;
    std::vector<CapturedLine> captured;
};

LogState& State() {
    static LogState state;
    if (!state.logger) {
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        state.logger = std::make_shared<spdlog::logger>("orbrace", sink);
        // A logger's set_pattern reaches only the sinks it has at that moment, so a file sink
        // added later needs its own pattern.
        state.logger->set_pattern("%^%l%$: %v");
        state.logger->set_level(spdlog::level::info);
    }
    return state;
}

spdlog::level::level_enum ToSpd(Log::Level level) {
    switch (level) {
        case Log::Level::Info:
            return spdlog::level::info;
        case Log::Level::Warning:
            return spdlog::level::warn;
        case Log::Level::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

const char* LevelName(Log::Level level) {
    switch (level) {
        case Log::Level::Info:
            return "info";
        case Log::Level::Warning:
            return "warning";
        case Log::Level::Error:
            return "error";
    }
    return "info";
}

}  // namespace

std::filesystem::path Log::DefaultFile() {
    std::filesystem::path dir;
    // A relative XDG_STATE_HOME is ignored and HOME is tried instead. HOME=/home/u gives
    // /home/u/.local/state/orbrace/orbrace.log; with neither usable the result is an empty path.
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg != nullptr && xdg[0] == '/') {
        dir = std::filesystem::path(xdg) / "orbrace";
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        dir = std::filesystem::path(home) / ".local" / "state" / "orbrace";
    } else {
        return {};
    }
    return dir / "orbrace.log";
}

void Log::OpenFile(const std::filesystem::path& file, std::size_t maxBytes) {
    // Closing the previous file first keeps the logger at one file sink at most.
    CloseFile();
    std::error_code ec;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    try {
        auto sink = std::make_shared<LogFileSink>(file, maxBytes, KEPT_OLD_FILES);
        sink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] %l: %v");
        LogState& state = State();
        state.fileSink = sink;
        state.logger->sinks().push_back(std::move(sink));
    } catch (const spdlog::spdlog_ex& e) {
        // No file sink is attached at this point, so the warning goes to stderr.
        Warning("Cannot open the log file {}: {}", file.string(), e.what());
    }
}

void Log::CloseFile() {
    LogState& state = State();
    if (!state.fileSink) {
        return;
    }
    state.fileSink->flush();
    auto& sinks = state.logger->sinks();
    // Matches by pointer, so the stderr sink stays. fileSink is reset only afterwards because the
    // comparison needs it.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), state.fileSink), sinks.end());
    state.fileSink.reset();
}

void Log::SetLevel(Level level) {
    State().logger->set_level(ToSpd(level));
}

// Names must match exactly, in lower case. For an unknown name `level` is left untouched, so the
// caller's default survives.
bool Log::ParseLevel(std::string_view name, Level& level) {
    if (name == "info") {
        level = Level::Info;
    } else if (name == "warning") {
        level = Level::Warning;
    } else if (name == "error") {
        level = Level::Error;
    } else {
        return false;
    }
    return true;
}

void Log::Write(Level level, const std::string& message) {
    LogState& state = State();
    {
        std::lock_guard lock(state.captureMutex);
        // Recorded before the logger filters by level, so a capture also sees info lines that
        // SetLevel hides. The lock ends before the logger is called.
        if (state.captureDepth > 0) {
            state.captured.push_back({level, message});
        }
    }
    state.logger->log(ToSpd(level), message);
    if (level != Level::Info) {
        state.logger->flush();
        state.lastFlush = std::chrono::steady_clock::now();
    }
}

void Log::FlushIfDue() {
    LogState& state = State();
    const auto now = std::chrono::steady_clock::now();
    // With the last flush at 10.0 s, a call at 10.4 s does nothing and one at 11.0 s flushes.
    if (state.fileSink && now - state.lastFlush >= FLUSH_INTERVAL) {
        state.fileSink->flush();
        state.lastFlush = now;
    }
}

Log::Capture::Capture() {
    LogState& state = State();
    std::lock_guard lock(state.captureMutex);
    // Only the outermost capture clears the list. A nested one shares it and so also sees lines
    // logged before it began.
    if (state.captureDepth++ == 0) {
        state.captured.clear();
    }
}

Log::Capture::~Capture() {
    LogState& state = State();
    std::lock_guard lock(state.captureMutex);
    // Recording stops at depth 0, but the lines stay in memory until the next outermost capture.
    --state.captureDepth;
}

std::string Log::Capture::Text() const {
    LogState& state = State();
    std::lock_guard lock(state.captureMutex);
    std::string text;
    for (const auto& line : state.captured) {
        text += LevelName(line.level);
        text += ": ";
        text += line.message;
        text += '\n';
    }
    return text;
}

bool Log::Capture::Contains(std::string_view text) const {
    // Searches the rendered text, so a match may include the level, as in "error: disk". Text()
    // takes the mutex itself, so it must not be held here.
    return Text().find(text) != std::string::npos;
}

int Log::Capture::Count(Level level) const {
    LogState& state = State();
    std::lock_guard lock(state.captureMutex);
    int n = 0;
    for (const auto& line : state.captured) {
        n += line.level == level ? 1 : 0;
    }
    return n;
}

}  // namespace orbrace
