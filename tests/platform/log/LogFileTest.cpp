#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "support/TextSearch.h"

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

// What the process writes to stderr while it lives, read back when it goes.
class StderrCapture {
public:
    StderrCapture() : file_(std::tmpfile()), saved_(dup(STDERR_FILENO)) {
        std::fflush(stderr);
        dup2(fileno(file_), STDERR_FILENO);
    }
    ~StderrCapture() {
        Restore();
        std::fclose(file_);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    std::string Text() {
        Restore();
        std::rewind(file_);
        std::string text;
        for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_)) {
            text += static_cast<char>(c);
        }
        return text;
    }

private:
    void Restore() {
        if (saved_ >= 0) {
            std::fflush(stderr);
            dup2(saved_, STDERR_FILENO);
            close(saved_);
            saved_ = -1;
        }
    }
    std::FILE* file_;
    int saved_;
};

// A log file on a full disk: the player learns once that the log is not kept, and the lines
// still reach stderr. Few lines fail only when the file is closed, many while they are written.
TEST(LogFile, ThatCannotBeWrittenIsOneWarningOnStderr) {
    struct Case {
        int lines;
        bool error;  // an error line flushes the file at once
    };
    for (const Case c : {Case{1, false}, Case{1, true}, Case{5000, false}}) {
        StderrCapture stderrText;
        Log::OpenFile("/dev/full");
        for (int i = 0; i < c.lines; ++i) {
            if (c.error) {
                Log::Error("line {} of a full disk", i);
            } else {
                Log::Info("line {} of a full disk", i);
            }
        }
        Log::Info("the last line");
        Log::CloseFile();
        const std::string text = stderrText.Text();
        EXPECT_EQ(test::Occurrences(text, "The log file /dev/full cannot be written"), 1u)
            << c.lines << " lines:\n"
            << text.substr(0, 2000);
        EXPECT_EQ(test::Occurrences(text, "the last line"), 1u) << c.lines;
    }
}

}  // namespace
}  // namespace orbrace
