#pragma once

// Whole-number values of command-line options, shared by the game's and its tools' parsers so
// that every bad number reads the same.

#include <charconv>
#include <string>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

namespace orbrace {

// A whole number from `low` to `high` written in plain digits; a sign where none may be, a
// fraction, trailing text or a value past either end is a usage error that names the range.
template <class T>
T ParseWholeOption(const std::string& option, const std::string& text, T low, T high) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || value < low || value > high) {
        throw CLI::ValidationError(option,
                                   fmt::format("expected a whole number from {} to {}", low, high));
    }
    return value;
}

}  // namespace orbrace
