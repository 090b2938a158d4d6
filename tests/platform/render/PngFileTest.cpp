#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Assets.h"
#include "platform/render/PngFile.h"
#include "platform/render/Texture.h"

namespace orbrace {
namespace {

namespace fs = std::filesystem;

constexpr int SIDE = 64;

// Noise, so that the picture does not shrink to a few bytes of PNG.
std::vector<uint8_t> NoisePixels() {
    std::mt19937 random(7);
    std::vector<uint8_t> rgb(static_cast<size_t>(SIDE) * SIDE * 3);
    for (uint8_t& byte : rgb) {
        byte = static_cast<uint8_t>(random() & 0xff);
    }
    return rgb;
}

fs::path FreshFolder() {
    const fs::path dir = fs::temp_directory_path() / ("orbrace-png-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Files of this process may grow to `bytes` while it lives: a disk that fills up part way
// through a picture. The signal that would end the process is ignored, so writes fail instead.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, savedHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*savedHandler_)(int) = nullptr;
};

TEST(PngFile, WrittenPictureReadsBackPixelForPixel) {
    const fs::path dir = FreshFolder();
    const std::vector<uint8_t> rgb = NoisePixels();
    const Status written = PngFile::Write((dir / "noise.png").string(), SIDE, SIDE, 3, rgb.data());
    ASSERT_TRUE(written.Ok()) << written.ErrorMessage();
    Assets assets{AssetPaths(dir)};
    auto read = assets.Load<Texture>("noise.png");
    ASSERT_TRUE(read.Ok()) << read.ErrorMessage();
    ASSERT_EQ(read.Value()->Width(), SIDE);
    ASSERT_EQ(read.Value()->Height(), SIDE);
    const std::vector<uint8_t>& rgba = read.Value()->Pixels();
    for (size_t i = 0; i < rgb.size() / 3; ++i) {
        for (size_t c = 0; c < 3; ++c) {
            ASSERT_EQ(rgba[i * 4 + c], rgb[i * 3 + c]) << "pixel " << i;
        }
    }
    fs::remove_all(dir);
}

// A picture that could not be written all the way is a failure that says why, and no file
// that looks like a picture stays behind (a full disk used to leave an empty one, logged as
// saved).
TEST(PngFile, PictureThatCannotBeWrittenIsAFailureAndLeavesNoFile) {
    struct Case {
        const char* name;
        std::string path;
        rlim_t fileSizeLimit;  // 0: none
        const char* reason;
    };
    const fs::path dir = FreshFolder();
    const Case cases[] = {
        {"a full device", "/dev/full", 0, "No space left on device"},
        {"a disk that fills up", (dir / "partial.png").string(), 1000, "too large"},
        {"a missing folder", (dir / "missing" / "shot.png").string(), 0, "No such file"},
    };
    const std::vector<uint8_t> rgb = NoisePixels();
    for (const Case& c : cases) {
        Status written;
        if (c.fileSizeLimit > 0) {
            const FileSizeLimit limit(c.fileSizeLimit);
            written = PngFile::Write(c.path, SIDE, SIDE, 3, rgb.data());
        } else {
            written = PngFile::Write(c.path, SIDE, SIDE, 3, rgb.data());
        }
        ASSERT_FALSE(written.Ok()) << c.name;
        EXPECT_NE(written.ErrorMessage().find(c.reason), std::string::npos)
            << c.name << ": " << written.ErrorMessage();
        EXPECT_FALSE(fs::is_regular_file(c.path)) << c.name;
    }
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace orbrace
