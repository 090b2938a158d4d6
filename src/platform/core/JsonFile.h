#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Result.h"

namespace orbrace {

// A JSON file read whole, its errors naming the file and the line and column: scenes,
// templates, materials and the other asset files share it.
class JsonFile {
public:
    static Result<nlohmann::json> Parse(const std::filesystem::path& file);
    // `fileLabel` names the text in errors. Nesting deeper than the scene reader's limit is
    // refused before parsing, since the readers of the parsed value recurse.
    static Result<nlohmann::json> ParseText(const std::string& text, const std::string& fileLabel);
};

}  // namespace orbrace
