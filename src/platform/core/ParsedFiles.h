#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/AssetPaths.h"
#include "platform/core/Result.h"

namespace orbrace {

// JSON files parsed once and kept, shared read-only by every engine that is handed the same
// store: a run of simulated races builds each fresh engine's race scene, templates and
// materials from the documents the first race parsed, and checks each template once; assets
// that never change once loaded (meshes, sound headers) are loaded once for all of them. A
// file changed on disk meanwhile is not read again, so only engines with the same components
// and assets that stand still share one.
class ParsedFiles {
public:
    using Document = std::shared_ptr<const nlohmann::json>;

    Result<Document> Parse(const std::filesystem::path& file);
    size_t Count() const;

    // The objects a copy of the template in `file` builds, once one engine checked it.
    std::optional<long long> CheckedTemplate(const std::string& file) const;
    void NoteCheckedTemplate(const std::string& file, long long objectCount);

    // What one engine found of a scene built from `document`, which later engines trust;
    // only for a document of this store (kept as long as the store, so its address names it).
    enum class SceneCheck : uint8_t { ObjectsCounted = 1, NeedsMet = 2 };
    bool Passed(const nlohmann::json& document, SceneCheck check) const;
    void NotePassed(const nlohmann::json& document, SceneCheck check);

    // `relative` inside `paths` as AssetPaths::Resolve finds it, looked for once: a file
    // found stays found.
    std::optional<std::filesystem::path> Resolve(const AssetPaths& paths,
                                                 std::string_view relative);

    // The asset kept under `key`, or nullptr.
    std::shared_ptr<void> KeptAsset(const std::string& key) const;
    // Keeps `asset` under `key` unless another engine kept one first; returns the kept one.
    std::shared_ptr<void> KeepAsset(const std::string& key, std::shared_ptr<void> asset);

private:
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Document> documents_;
    std::unordered_map<std::string, long long> checkedTemplates_;
    std::unordered_map<std::string, std::shared_ptr<void>> assets_;
    std::unordered_map<const nlohmann::json*, uint8_t> passedSceneChecks_;
    std::unordered_map<std::string, std::filesystem::path> resolved_;
};

}  // namespace orbrace
