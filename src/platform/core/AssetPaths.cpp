#include "platform/core/AssetPaths.h"

#include <cctype>
#include <cstdlib>
#include <system_error>

namespace orbrace {

#ifndef ORBRACE_DATADIR
#define ORBRACE_DATADIR "share"
#endif

std::vector<std::filesystem::path> AssetPaths::Candidates(const std::filesystem::path& executable) {
    std::vector<std::filesystem::path> candidates;
    // An explicit folder (mods, tests) comes first.
    if (const char* overridden = std::getenv("ORBRACE_ASSETS");
        overridden != nullptr && overridden[0] != '\0') {
        candidates.emplace_back(overridden);
    }
    std::error_code ec;
    // The running program's own file, so that a game started from PATH as plain "orbrace"
    // still finds the assets beside it; argv[0] where the system does not say.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) {
        exe = std::filesystem::weakly_canonical(executable, ec);
    }
    if (ec || exe.empty()) {
        exe = executable;
    }
    const std::filesystem::path dir = exe.parent_path();
    // Only places relative to the program: the game may be installed into any prefix, or
    // unpacked anywhere, and never reaches into the machine it was built on.
    if (!dir.empty()) {
        candidates.push_back(dir / "assets");
        candidates.push_back(dir.parent_path() / ORBRACE_DATADIR / "orbrace");
    }
    return candidates;
}

AssetPaths AssetPaths::Discover(const std::filesystem::path& executable) {
    const auto candidates = Candidates(executable);
    for (const auto& c : candidates) {
        std::error_code ec;
        if (std::filesystem::is_directory(c / "scenes", ec)) {
            return AssetPaths(c);
        }
    }
    // With no match a root is still returned, the lowest-priority candidate, so callers get no
    // failure here; the missing files show up later as empty results from Resolve.
    return AssetPaths(candidates.empty() ? std::filesystem::path("assets") : candidates.back());
}

bool AssetPaths::IsSafeRelativePath(std::string_view relative) {
    if (relative.empty() || relative.front() == '/' || relative.front() == '\\') {
        return false;
    }
    size_t start = 0;
    // The bound is <= so that a trailing slash is caught: in "a/" start becomes 2, equal to the
    // size, and the empty last part is refused. An empty part in the middle, as in "a//b", is
    // refused the same way.
    while (start <= relative.size()) {
        const size_t slash = relative.find('/', start);
        const std::string_view part = relative.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == ".." || part.find('\\') != part.npos ||
            part.find('\0') != part.npos) {
            return false;
        }
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
    return true;
}

bool AssetPaths::IsValidAssetName(std::string_view name) {
    if (!IsSafeRelativePath(name)) {
        return false;
    }
    for (char c : name) {
        // The cast matters because isalnum is undefined for negative char values. A dot is not
        // accepted, so a name carrying a file extension fails.
        const bool ok = std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' ||
                        c == '/' || c == ' ';
        if (!ok) {
            return false;
        }
    }
    return true;
}

std::optional<std::filesystem::path> AssetPaths::Resolve(std::string_view relative) const {
    if (!IsSafeRelativePath(relative)) {
        return std::nullopt;
    }
    // The check above has to come first: joining an absolute path with / would discard root_
    // altogether.
    std::filesystem::path path = root_ / std::filesystem::path(relative);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return std::nullopt;
    }
    return path;
}

}  // namespace orbrace
