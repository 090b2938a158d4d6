#pragma once

// Log-private: the log file behind the game's log.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>

namespace orbrace {

// A rotating log file whose first failure to write (a full disk, a file gone read-only) is one
// warning on stderr; the file is then left alone, and the log goes on on stderr only.
class LogFileSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    // Throws spdlog::spdlog_ex when the file cannot be opened.
    LogFileSink(const std::filesystem::path& file, std::size_t maxBytes, std::size_t keptFiles);
    // Writes out what is still buffered, with the warning when that fails.
    ~LogFileSink() override;
    LogFileSink(const LogFileSink&) = delete;
    LogFileSink& operator=(const LogFileSink&) = delete;

protected:
    void sink_it_(const spdlog::details::log_msg& message) override;
    void flush_() override;
    void set_pattern_(const std::string& pattern) override;
    void set_formatter_(std::unique_ptr<spdlog::formatter> formatter) override;

private:
    template <class Action>
    void Attempt(Action&& action);

    std::string fileName_;
    // Empty once a write has failed.
    std::unique_ptr<spdlog::sinks::rotating_file_sink_st> file_;
};

}  // namespace orbrace
