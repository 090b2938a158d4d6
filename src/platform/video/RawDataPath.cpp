/*
 * Maps video source paths onto files under one root, which follows the running engine's asset
 * folder or, with no engine, the working directory.
 */
#include "platform/video/RawDataPath.h"

#include <algorithm>
#include <string>

#include "platform/core/AssetPaths.h"
#include "platform/core/Engine.h"

namespace orbrace {

std::filesystem::path RawDataPath() {
    if (!Engine::HasCurrent()) {
        return std::filesystem::path("assets") / "raw";
    }
    return Engine::Current().GetAssets().Paths().Root() / "raw";
}

std::optional<std::filesystem::path> ResolveRawDataPath(std::string_view sourcePath) {
    const std::filesystem::path path{std::string(sourcePath)};
    // Tested before any normalising, so even an absolute path whose ".." would stay inside is
    // refused.
    if (std::any_of(path.begin(), path.end(), [](const auto& part) { return part == ".."; })) {
        return std::nullopt;
    }
    if (!path.is_absolute()) {
        if (!AssetPaths::IsSafeRelativePath(sourcePath)) {
            return std::nullopt;
        }
        return RawDataPath() / path;
    }
    // An absolute path is accepted only below the raw data folder.
    const std::filesystem::path root = std::filesystem::absolute(RawDataPath()).lexically_normal();
    const std::filesystem::path inside = path.lexically_normal().lexically_relative(root);
    // With root /g/raw, /g/raw2/a gives "../raw2/a" and is refused; "." is the folder itself.
    if (inside.empty() || *inside.begin() == ".." || inside == ".") {
        return std::nullopt;
    }
    return root / inside;
}

}  // namespace orbrace
