/*
 * Tracks the place in the JSON document being written and keeps the first error together with that
 * place. Scopes add a key or an index to the shared pointer and cut it back when they end, so they
 * must end in reverse order.
 */
#include "platform/core/WriteContext.h"

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace orbrace {

namespace {
// A JSON pointer escapes '~' and '/' in keys.
std::string EscapeKey(std::string_view key) {
    std::string escaped;
    for (const char c : key) {
        if (c == '~') {
            escaped += "~0";
        } else if (c == '/') {
            escaped += "~1";
        } else {
            escaped += c;
        }
    }
    return escaped;
}
}  // namespace

WriteContext::Scope::Scope(WriteContext& context, std::string_view key)
    : context_(context), previousLength_(context.pointer_.size()) {
    // The key "a/b" is appended as "/a~1b", which keeps it one segment.
    context_.pointer_.append("/").append(EscapeKey(key));
}

WriteContext::Scope::Scope(WriteContext& context, size_t index)
    : context_(context), previousLength_(context.pointer_.size()) {
    context_.pointer_.append("/").append(std::to_string(index));
}

WriteContext::Scope::~Scope() {
    context_.pointer_.resize(previousLength_);
}

bool WriteContext::Fail(std::string_view message) {
    // Later failures leave the first message in place.
    if (error_.empty()) {
        error_ = fmt::format("{}: {}", pointer_.empty() ? "/" : pointer_, message);
    }
    return false;
}

std::optional<std::string> WriteContext::PathOf(const GameObject& object) {
    std::string path;
    for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
        // Transform::Find skips empty and "." segments and splits at '/', so such a name could not
        // be matched, be it the object's or an ancestor's.
        if (o->Name().empty() || o->Name() == "." || o->Name().find('/') != std::string::npos) {
            Fail(fmt::format("an object named \"{}\" cannot be referred to by path", o->Name()));
            return std::nullopt;
        }
        path = path.empty() ? o->Name() : o->Name() + "/" + path;
    }
    // Looks the finished path up again, since names need not be unique: only a path that leads
    // back to this very object is returned.
    if (object.GetScene().Find(path) != &object) {
        Fail(fmt::format("the path \"{}\" leads to an earlier object of the same name", path));
        return std::nullopt;
    }
    return path;
}

}  // namespace orbrace
