#pragma once

#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/FieldCodec.h"

namespace orbrace {

// An object template (assets/templates/NAME.json): an object tree that scenes place and the
// game copies with Instantiate. A template is checked once, when first named, by building a
// throw-away copy, so that a broken template stops the scene that names it from loading.
class ObjectTemplate {
public:
    ObjectTemplate(std::string name, std::string file, nlohmann::json root);
    // A parsed document kept elsewhere too (never changed).
    ObjectTemplate(std::string name, std::string file, std::shared_ptr<const nlohmann::json> root);
    ~ObjectTemplate();

    const std::string& Name() const { return name_; }
    const std::string& File() const { return file_; }
    const nlohmann::json& Json() const { return *root_; }
    // True on the first call only. A fault that shows when the template is copied (a card
    // without its card) would come back with every copy: it is logged once per file.
    bool FirstFaultReport() const { return !std::exchange(faultReported_, true); }

private:
    friend class SceneReader;
    std::string name_;
    std::string file_;
    // Held by pointer so that this header needs only the JSON library's declarations.
    std::shared_ptr<const nlohmann::json> root_;
    bool checked_ = false;
    bool checking_ = false;
    mutable bool faultReported_ = false;
    // Objects a copy builds, known once checked.
    long long objectCount_ = 0;
};

using TemplateRef = std::shared_ptr<ObjectTemplate>;

template <>
struct FieldCodec<TemplateRef> {
    static bool Read(const nlohmann::json& j, TemplateRef& out, ReadContext& ctx);
    static bool Write(const TemplateRef& value, nlohmann::json& out, WriteContext& ctx);
};

}  // namespace orbrace
