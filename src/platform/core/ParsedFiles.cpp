/*
 * Remembers parsed documents, check results, resolved paths and assets, so that a repeated request
 * is answered from memory. One mutex guards all the maps, but parsing and path lookup run outside
 * it, so threads may do the same work at once. For documents and assets the first one stored wins
 * and is what every caller gets back. Failures aren't stored, so a later call tries again.
 */
#include "platform/core/ParsedFiles.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/SceneReader.h"

namespace orbrace {

Result<ParsedFiles::Document> ParsedFiles::Parse(const std::filesystem::path& file) {
    // Normalised by text alone: "a/./b.json" and "a/b.json" share one entry, while a relative and
    // an absolute path to one file do not.
    const std::string key = file.lexically_normal().string();
    {
        const std::lock_guard lock(mutex_);
        if (const auto it = documents_.find(key); it != documents_.end()) {
            return it->second;
        }
    }
    auto parsed = SceneReader::ParseFile(file);
    if (!parsed) {
        return Result<Document>::Failure(parsed.ErrorMessage());
    }
    Document document = std::make_shared<const nlohmann::json>(std::move(parsed.Value()));
    const std::lock_guard lock(mutex_);
    return documents_.try_emplace(key, std::move(document)).first->second;
}

std::optional<long long> ParsedFiles::CheckedTemplate(const std::string& file) const {
    const std::lock_guard lock(mutex_);
    const auto it = checkedTemplates_.find(file);
    return it != checkedTemplates_.end() ? std::optional<long long>(it->second) : std::nullopt;
}

void ParsedFiles::NoteCheckedTemplate(const std::string& file, long long objectCount) {
    const std::lock_guard lock(mutex_);
    checkedTemplates_[file] = objectCount;
}

bool ParsedFiles::Passed(const nlohmann::json& document, SceneCheck check) const {
    const std::lock_guard lock(mutex_);
    const auto it = passedSceneChecks_.find(&document);
    return it != passedSceneChecks_.end() && (it->second & static_cast<uint8_t>(check)) != 0;
}

void ParsedFiles::NotePassed(const nlohmann::json& document, SceneCheck check) {
    const std::lock_guard lock(mutex_);
    // The map is keyed by address, so only documents held here are noted: another's address could
    // be reused by a different document once freed, which would then seem to have passed.
    const bool ours = std::any_of(documents_.begin(), documents_.end(), [&](const auto& entry) {
        return entry.second.get() == &document;
    });
    if (ours) {
        passedSceneChecks_[&document] |= static_cast<uint8_t>(check);
    }
}

std::optional<std::filesystem::path> ParsedFiles::Resolve(const AssetPaths& paths,
                                                          std::string_view relative) {
    std::string key = paths.Root().string();
    // The null character keeps root and relative path apart: without it "a" with "bc" and "ab"
    // with "c" would both give "abc".
    key += '\0';
    key += relative;
    {
        const std::lock_guard lock(mutex_);
        if (const auto it = resolved_.find(key); it != resolved_.end()) {
            return it->second;
        }
    }
    std::optional<std::filesystem::path> found = paths.Resolve(relative);
    if (found) {
        const std::lock_guard lock(mutex_);
        resolved_.try_emplace(std::move(key), *found);
    }
    return found;
}

std::shared_ptr<void> ParsedFiles::KeptAsset(const std::string& key) const {
    const std::lock_guard lock(mutex_);
    const auto it = assets_.find(key);
    return it != assets_.end() ? it->second : nullptr;
}

std::shared_ptr<void> ParsedFiles::KeepAsset(const std::string& key, std::shared_ptr<void> asset) {
    const std::lock_guard lock(mutex_);
    // An asset already under the key stays and is returned, so callers must go on with the result,
    // not with what they passed.
    return assets_.try_emplace(key, std::move(asset)).first->second;
}

size_t ParsedFiles::Count() const {
    const std::lock_guard lock(mutex_);
    return documents_.size();
}

}  // namespace orbrace
