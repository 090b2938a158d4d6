#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/AssetPaths.h"
#include "platform/core/ParsedFiles.h"
#include "platform/core/Result.h"

namespace orbrace {

class Assets;

// Loads one kind of asset from its relative path. Specialise next to the asset type:
//   static Result<std::shared_ptr<T>> Load(Assets& assets, const std::string& relativePath);
// A kind that nothing changes once loaded may add
//   static constexpr bool SHARED_BETWEEN_ENGINES = true;
// so that engines sharing a store of parsed files load each such file once between them.
template <class T>
struct AssetLoader;

template <class T>
concept SharedBetweenEngines = requires {
    requires AssetLoader<T>::SHARED_BETWEEN_ENGINES;
};

// A cache of loaded assets, shared by everything that names the same file.
class Assets {
public:
    explicit Assets(AssetPaths paths) : paths_(std::move(paths)) {}

    const AssetPaths& Paths() const { return paths_; }

    // A JSON asset file, parsed afresh unless a store of parsed files is shared in.
    Result<ParsedFiles::Document> ParseJson(const std::filesystem::path& file);
    void ShareParsedFiles(std::shared_ptr<ParsedFiles> files) { parsedFiles_ = std::move(files); }
    // The shared store, or nullptr.
    ParsedFiles* SharedParsedFiles() const { return parsedFiles_.get(); }
    // A file inside the asset folder as AssetPaths::Resolve finds it; through the shared
    // store when there is one, which looks for each file once.
    std::optional<std::filesystem::path> Resolve(std::string_view relative) const {
        return parsedFiles_ ? parsedFiles_->Resolve(paths_, relative) : paths_.Resolve(relative);
    }

    template <class T>
    Result<std::shared_ptr<T>> Load(const std::string& relativePath) {
        const std::string key = std::string(typeid(T).name()) + '|' + relativePath;
        if (auto it = cache_.find(key); it != cache_.end()) {
            return std::static_pointer_cast<T>(it->second);
        }
        if constexpr (SharedBetweenEngines<T>) {
            if (parsedFiles_) {
                return LoadShared<T>(key, relativePath);
            }
        }
        Result<std::shared_ptr<T>> loaded = AssetLoader<T>::Load(*this, relativePath);
        if (loaded.Ok()) {
            cache_[key] = loaded.Value();
        }
        return loaded;
    }

    // Logs a warning that the file at `relativePath` cannot be used, the first time only: a
    // template is read again at every copy (a card at every deal), and the stand-in it gets
    // instead needs saying once.
    void WarnMissing(const std::string& relativePath, const std::string& message);

    // Drops every cached asset that nothing else holds; returns how many were dropped.
    int DropUnused();
    size_t CachedCount() const { return cache_.size(); }

private:
    template <class T>
    Result<std::shared_ptr<T>> LoadShared(const std::string& key, const std::string& relativePath) {
        std::shared_ptr<void> kept = parsedFiles_->KeptAsset(key);
        if (!kept) {
            Result<std::shared_ptr<T>> loaded = AssetLoader<T>::Load(*this, relativePath);
            if (!loaded.Ok()) {
                return loaded;
            }
            kept = parsedFiles_->KeepAsset(key, loaded.Value());
        }
        cache_[key] = kept;
        return std::static_pointer_cast<T>(kept);
    }

    AssetPaths paths_;
    std::shared_ptr<ParsedFiles> parsedFiles_;
    std::unordered_map<std::string, std::shared_ptr<void>> cache_;
    std::unordered_set<std::string> warnedMissing_;
};

}  // namespace orbrace
