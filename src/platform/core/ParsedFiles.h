#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Result.h"

namespace orbrace {

// JSON files parsed once and kept, shared read-only by every engine that is handed the same
// store: a run of simulated races builds each fresh engine's race scene, templates and
// materials from the documents the first race parsed, and checks each template once. A file
// changed on disk meanwhile is not read again, so only engines with the same components
// and assets that stand still share one.
class ParsedFiles {
public:
    using Document = std::shared_ptr<const nlohmann::json>;

    Result<Document> Parse(const std::filesystem::path& file);
    size_t Count() const;

    // The objects a copy of the template in `file` builds, once one engine checked it.
    std::optional<long long> CheckedTemplate(const std::string& file) const;
    void NoteCheckedTemplate(const std::string& file, long long objectCount);

private:
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Document> documents_;
    std::unordered_map<std::string, long long> checkedTemplates_;
};

}  // namespace orbrace
