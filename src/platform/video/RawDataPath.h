#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace orbrace {

// The folder of raw data files shipped with the game (videos): assets/raw.
std::filesystem::path RawDataPath();

// The file a video source path names: a path relative to the raw data folder
// ("Videos/QuiroLogo.mp4"), or an absolute path inside that folder (the raw data folder
// joined with a relative path). Anything else (another absolute path, "..", an empty path)
// is refused, so scene data can never name a file outside the game's raw data. The file
// need not exist.
std::optional<std::filesystem::path> ResolveRawDataPath(std::string_view sourcePath);

}  // namespace orbrace
