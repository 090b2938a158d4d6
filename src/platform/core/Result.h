#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace orbrace {

// The outcome of an operation that can fail for reasons outside the program (a file, the
// store, a device): a value, or a message saying what went wrong.
template <class T>
class Result {
public:
    Result(T value) : value_(std::move(value)) {}
    static Result Failure(std::string message) { return Result(Error{std::move(message)}); }

    bool Ok() const { return std::holds_alternative<T>(value_); }
    explicit operator bool() const { return Ok(); }
    T& Value() { return std::get<T>(value_); }
    const T& Value() const { return std::get<T>(value_); }
    T* operator->() { return &Value(); }
    const std::string& ErrorMessage() const { return std::get<Error>(value_).message; }

private:
    struct Error {
        std::string message;
    };
    explicit Result(Error error) : value_(std::move(error)) {}
    std::variant<T, Error> value_;
};

// A Result without a value.
class Status {
public:
    Status() = default;
    static Status Failure(std::string message) {
        Status s;
        s.error_ = std::move(message);
        return s;
    }
    bool Ok() const { return !error_.has_value(); }
    explicit operator bool() const { return Ok(); }
    const std::string& ErrorMessage() const { return *error_; }

private:
    std::optional<std::string> error_;
};

}  // namespace orbrace
