/*
 * Builds a template around a parsed document held through a shared pointer to const: one
 * constructor moves a document in, the other shares one that further holders may keep too.
 */
#include "platform/core/ObjectTemplate.h"

#include <nlohmann/json.hpp>

namespace orbrace {

ObjectTemplate::ObjectTemplate(std::string name, std::string file, nlohmann::json root)
    : name_(std::move(name)),
      file_(std::move(file)),
      root_(std::make_shared<const nlohmann::json>(std::move(root))) {}

ObjectTemplate::ObjectTemplate(std::string name, std::string file,
                               std::shared_ptr<const nlohmann::json> root)
    : name_(std::move(name)), file_(std::move(file)), root_(std::move(root)) {}

ObjectTemplate::~ObjectTemplate() = default;

}  // namespace orbrace
