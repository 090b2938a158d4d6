/*
 * Parses JSON assets, limits warnings to one per path and clears unheld assets from the cache.
 */
#include "platform/core/Assets.h"

#include <nlohmann/json.hpp>

#include "platform/core/SceneReader.h"
#include "platform/log/Log.h"

namespace orbrace {

Result<ParsedFiles::Document> Assets::ParseJson(const std::filesystem::path& file) {
    if (parsedFiles_) {
        return parsedFiles_->Parse(file);
    }
    auto parsed = SceneReader::ParseFile(file);
    if (!parsed) {
        return Result<ParsedFiles::Document>::Failure(parsed.ErrorMessage());
    }
    return ParsedFiles::Document(std::make_shared<const nlohmann::json>(std::move(parsed.Value())));
}

void Assets::WarnMissing(const std::string& relativePath, const std::string& message) {
    // The path alone decides: a later, different message for the same path is not logged.
    if (warnedMissing_.insert(relativePath).second) {
        Log::Warning("{}", message);
    }
}

int Assets::DropUnused() {
    int dropped = 0;
    // Dropping one asset can release the last holder of another (a material's texture), so
    // repeat until nothing more goes.
    bool changed = true;
    while (changed) {
        changed = false;
        for (auto it = cache_.begin(); it != cache_.end();) {
            // A count of 1 means the cache is the sole holder. If a texture is visited before the
            // material using it, the first pass drops just the material, the second the texture,
            // and a third finds nothing, giving 2.
            if (it->second.use_count() == 1) {
                it = cache_.erase(it);
                ++dropped;
                changed = true;
            } else {
                ++it;
            }
        }
    }
    return dropped;
}

}  // namespace orbrace
