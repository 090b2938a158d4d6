// Where the game looks for its assets and its video module: only beside the executable and in
// its prefix (the executable's folder's parent), never in a folder fixed when it was built.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/AssetPaths.h"
#include "platform/video/VideoDecoderLibrary.h"
#include "support/ScopedEnv.h"

namespace orbrace::test {
namespace {

namespace fs = std::filesystem;

bool IsUnder(const fs::path& path, const fs::path& folder) {
    const fs::path relative = path.lexically_normal().lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

TEST(SearchPaths, AssetsAndVideoModuleAreLookedForInTheExecutablesPrefixAlone) {
    const ScopedEnv noOverride("ORBRACE_ASSETS", nullptr);
    const fs::path prefix = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
    const struct {
        const char* what;
        std::vector<fs::path> candidates;
    } searches[] = {
        {"assets", AssetPaths::Candidates("/proc/self/exe")},
        {"video module", VideoDecoderLibrary::Candidates()},
    };
    for (const auto& search : searches) {
        ASSERT_FALSE(search.candidates.empty()) << search.what;
        for (const fs::path& candidate : search.candidates) {
            EXPECT_TRUE(IsUnder(candidate, prefix)) << search.what << ": " << candidate;
        }
    }
}

}  // namespace
}  // namespace orbrace::test
