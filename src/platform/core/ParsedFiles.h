#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Result.h"

namespace orbrace {

// JSON files parsed once and kept, shared read-only by every engine that is handed the same
// store: a run of simulated races builds each fresh engine's race scene, templates and
// materials from the documents the first race parsed. A file changed on disk meanwhile is
// not read again, so only runs whose assets stand still share one.
class ParsedFiles {
public:
    using Document = std::shared_ptr<const nlohmann::json>;

    Result<Document> Parse(const std::filesystem::path& file);
    size_t Count() const;

private:
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Document> documents_;
};

}  // namespace orbrace
