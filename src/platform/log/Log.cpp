#include "platform/log/Log.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace orbrace {

namespace {

struct CapturedLine {
    Log::Level level;
    std::string message;
};

// The logger is the process's one log, as the game's diagnostics are process-wide.
struct LogState {
    std::shared_ptr<spdlog::logger> logger;
    std::mutex captureMutex;
    int captureDepth = 0;
    std::vector<CapturedLine> captured;
};

LogState& State() {
    static LogState state;
    if (!state.logger) {
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        state.logger = std::make_shared<spdlog::logger>("orbrace", sink);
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

std::filesystem::path StateDirectory() {
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::filesystem::path(xdg) / "orbrace";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return std::filesystem::path(home) / ".local" / "state" / "orbrace";
    }
    return {};
}

}  // namespace

void Log::OpenFile() {
    const std::filesystem::path dir = StateDirectory();
    if (dir.empty()) {
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    try {
        auto sink =
            std::make_shared<spdlog::sinks::basic_file_sink_mt>((dir / "orbrace.log").string());
        sink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] %l: %v");
        State().logger->sinks().push_back(sink);
    } catch (const spdlog::spdlog_ex& e) {
        Warning("Cannot open the log file in {}: {}", dir.string(), e.what());
    }
}

void Log::SetLevel(Level level) {
    State().logger->set_level(ToSpd(level));
}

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
        if (state.captureDepth > 0) {
            state.captured.push_back({level, message});
        }
    }
    state.logger->log(ToSpd(level), message);
    if (level == Level::Error) {
        state.logger->flush();
    }
}

Log::Capture::Capture() {
    LogState& state = State();
    std::lock_guard lock(state.captureMutex);
    if (state.captureDepth++ == 0) {
        state.captured.clear();
    }
}

Log::Capture::~Capture() {
    LogState& state = State();
    std::lock_guard lock(state.captureMutex);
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
