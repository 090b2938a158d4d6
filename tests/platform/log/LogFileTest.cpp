#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "platform/log/Log.h"

namespace orbrace {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A game left running for days, or run by a script again and again, must not fill the disk:
// the file rolls over at its size and only a few old ones are kept.
TEST(LogFile, RollsOverAtItsSizeAndKeepsAFewOldFiles) {
    std::string pattern = (fs::temp_directory_path() / "orbrace-log-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    constexpr size_t MAX_BYTES = 4096;
    const std::string filler(100, 'x');

    Log::OpenFile(dir / "game.log", MAX_BYTES);
    for (int i = 0; i < 200; ++i) {
        Log::Warning("line {} {}", i, filler);
    }
    Log::Error("the last line");
    Log::CloseFile();
    Log::Warning("after closing");

    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        ++files;
        EXPECT_LE(fs::file_size(entry.path()), MAX_BYTES) << entry.path();
    }
    EXPECT_EQ(files, 1u + Log::KEPT_OLD_FILES);
    EXPECT_TRUE(fs::exists(dir / "game.1.log"));
    const std::string current = ReadAll(dir / "game.log");
    EXPECT_NE(current.find("the last line"), std::string::npos);
    EXPECT_EQ(current.find("after closing"), std::string::npos);

    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

}  // namespace
}  // namespace orbrace
