/*
 * Takes over a template's parsed JSON; the destructor sits here because unique_ptr can delete only
 * a complete type.
 */
#include "platform/core/ObjectTemplate.h"

#include <nlohmann/json.hpp>

namespace orbrace {

ObjectTemplate::ObjectTemplate(std::string name, std::string file, nlohmann::json root)
    : name_(std::move(name)),
      file_(std::move(file)),
      root_(std::make_unique<nlohmann::json>(std::move(root))) {}

ObjectTemplate::~ObjectTemplate() = default;

}  // namespace orbrace
