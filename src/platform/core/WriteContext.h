#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orbrace {

class Component;
class GameObject;

// State while a scene is written: where in the file we are (a JSON pointer) and the first
// value that cannot be written in a form the reader takes back.
class WriteContext {
public:
    const std::string& Pointer() const { return pointer_; }

    // Enters a member or an element of the value being written for error messages.
    class Scope {
    public:
        Scope(WriteContext& context, std::string_view key);
        Scope(WriteContext& context, size_t index);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        WriteContext& context_;
        size_t previousLength_;
    };

    // Records the error (the first one wins) and returns false, for `return ctx.Fail(...)`.
    bool Fail(std::string_view message);
    bool Failed() const { return !error_.empty(); }
    // "/json/pointer: message"
    const std::string& Error() const { return error_; }

    // The path the reader resolves back to `object` ("Track/Segment3", from the scene's top
    // level), or nullopt after Fail when none does: a name holding '/', or an earlier object
    // of the same path.
    std::optional<std::string> PathOf(const GameObject& object);

private:
    std::string pointer_;
    std::string error_;
};

}  // namespace orbrace
