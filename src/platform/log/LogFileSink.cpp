/*
 * Passes log lines to a rotating spdlog file sink and drops that sink the first time it throws.
 * Logging, flushing and the last flush in the destructor go through one guard, which resets the
 * file pointer on failure; later calls find it null and return.
 */
#include "platform/log/LogFileSink.h"

#include <cstdio>
#include <exception>

#include <fmt/format.h>

namespace orbrace {

LogFileSink::LogFileSink(const std::filesystem::path& file, std::size_t maxBytes,
                         std::size_t keptFiles)
    : fileName_(file.string()),
      file_(
          std::make_unique<spdlog::sinks::rotating_file_sink_st>(fileName_, maxBytes, keptFiles)) {}

LogFileSink::~LogFileSink() {
    // The inner sink is the single-threaded kind, so this mutex is its lock too. The base class
    // takes it before calling the overrides below; the destructor has to take it itself.
    std::lock_guard lock(mutex_);
    Attempt([this] { file_->flush(); });
}

void LogFileSink::sink_it_(const spdlog::details::log_msg& message) {
    Attempt([this, &message] { file_->log(message); });
}

void LogFileSink::flush_() {
    Attempt([this] { file_->flush(); });
}

void LogFileSink::set_pattern_(const std::string& pattern) {
    if (file_) {
        file_->set_pattern(pattern);
    }
}

void LogFileSink::set_formatter_(std::unique_ptr<spdlog::formatter> formatter) {
    if (file_) {
        file_->set_formatter(std::move(formatter));
    }
}

// The warning goes straight to stderr: the log itself is busy with this very line.
template <class Action>
void LogFileSink::Attempt(Action&& action) {
    if (!file_) {
        return;
    }
    try {
        action();
    } catch (const std::exception& e) {
        file_.reset();
        fmt::print(stderr,
                   "warning: The log file {} cannot be written ({}); the log goes on on "
                   "stderr only\n",
                   fileName_, e.what());
        std::fflush(stderr);
    }
}

}  // namespace orbrace
