#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace orbrace {

// Where the game's assets are: ORBRACE_ASSETS, next to the executable (a build run in place
// has a link to the source tree's assets there), then the prefix's share/orbrace, the prefix
// being the executable's folder's parent.
class AssetPaths {
public:
    explicit AssetPaths(std::filesystem::path root) : root_(std::move(root)) {}
    // The first candidate folder that holds a scenes/ folder.
    static AssetPaths Discover(const std::filesystem::path& executable);
    static std::vector<std::filesystem::path> Candidates(const std::filesystem::path& executable);

    const std::filesystem::path& Root() const { return root_; }
    // The file at a relative asset path, if it exists. Absolute paths and paths that climb
    // out of the asset folder ("..") are refused, so data can never name another file.
    std::optional<std::filesystem::path> Resolve(std::string_view relative) const;
    static bool IsSafeRelativePath(std::string_view relative);
    // A name usable as a scene or template name: letters, digits, '_', '-' and '/' between
    // such names.
    static bool IsValidAssetName(std::string_view name);

private:
    std::filesystem::path root_;
};

}  // namespace orbrace
