/*
 * Tracks the reader's position in a JSON document, keeps the first error and postpones work until
 * RunFixups. Each scope sets a file, pointer or field and puts the previous one back on
 * destruction, so scopes must end in reverse order. Defer saves the current position with each
 * fixup and RunFixups restores it, so late errors and lookups still refer to the place that asked.
 */
#include "platform/core/ReadContext.h"

#include <fmt/format.h>

#include "platform/core/Scene.h"

namespace orbrace {

namespace {
// JSON pointer escaping of a member name.
std::string EscapePointerToken(std::string_view key) {
    std::string out;
    for (char c : key) {
        // Escapes in one pass, so an added '~' is not escaped again: "a/b~c" becomes "a~1b~0c".
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}
}  // namespace

ReadContext::ReadContext(std::string file, Scene& scene, Assets& assets,
                         const ComponentRegistry& registry)
    : file_(std::move(file)), scene_(&scene), assets_(&assets), registry_(&registry) {}

ReadContext::Scope::Scope(ReadContext& context, std::string_view key)
    : context_(context), previousLength_(context.pointer_.size()) {
    context_.pointer_ += '/';
    context_.pointer_ += EscapePointerToken(key);
}

ReadContext::Scope::Scope(ReadContext& context, size_t index)
    : context_(context), previousLength_(context.pointer_.size()) {
    context_.pointer_ += '/';
    context_.pointer_ += std::to_string(index);
}

ReadContext::Scope::~Scope() {
    // Cutting to the saved length drops the token whatever its size: "/a/12" goes back to "/a".
    context_.pointer_.resize(previousLength_);
}

ReadContext::FileScope::FileScope(ReadContext& context, std::string file, GameObject* referenceBase)
    : context_(context),
      previousFile_(std::move(context.file_)),
      previousPointer_(std::move(context.pointer_)),
      previousBase_(context.referenceBase_) {
    context_.file_ = std::move(file);
    context_.pointer_.clear();
    context_.referenceBase_ = referenceBase;
}

ReadContext::FileScope::~FileScope() {
    context_.file_ = std::move(previousFile_);
    context_.pointer_ = std::move(previousPointer_);
    context_.referenceBase_ = previousBase_;
}

bool ReadContext::Fail(std::string_view message) {
    // The first message wins, so a caller that fails in turn cannot replace the more exact one.
    if (error_.empty()) {
        error_ = fmt::format("{}: {}: {}", file_, pointer_.empty() ? "/" : pointer_, message);
    }
    return false;
}

GameObject* ReadContext::ResolveObject(std::string_view path) const {
    if (referenceBase_ != nullptr) {
        Transform* found = referenceBase_->GetTransform().Find(path);
        return found != nullptr ? &found->GetGameObject() : nullptr;
    }
    return scene_->Find(path);
}

void ReadContext::Defer(std::function<bool(ReadContext&)> fixup) {
    fixups_.push_back({file_, pointer_, referenceBase_, field_, std::move(fixup)});
    if (field_ != nullptr) {
        fieldsWithFixups_.insert(field_);
    }
}

ReadContext::FieldScope::FieldScope(ReadContext& context, const void* field)
    : context_(context), previousField_(context.field_) {
    context_.field_ = field;
    // Reading a field again drops the fixups of its earlier read, which would otherwise overwrite
    // the new value. The set spares the list scan when there are none.
    if (context_.fieldsWithFixups_.erase(field) > 0) {
        std::erase_if(context_.fixups_, [field](const Fixup& f) { return f.field == field; });
    }
}

ReadContext::FieldScope::~FieldScope() {
    context_.field_ = previousField_;
}

bool ReadContext::RunFixups() {
    // Fixups may not add more fixups; take the list so that this is safe either way.
    std::vector<Fixup> fixups = std::move(fixups_);
    fixups_.clear();
    fieldsWithFixups_.clear();
    for (auto& f : fixups) {
        FileScope scope(*this, f.file, f.base);
        // Must follow the FileScope, whose constructor clears the pointer.
        pointer_ = f.pointer;
        if (!f.run(*this)) {
            // A fixup may return false without calling Fail; the caller still gets a message.
            if (error_.empty()) {
                Fail("cannot resolve this value");
            }
            return false;
        }
    }
    return true;
}

}  // namespace orbrace
