#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace orbrace::test {

// An assets folder of the test's own under the temp folder, for files written at run time
// (too large or too hostile to commit); removed with the object.
class TempAssets {
public:
    TempAssets() : TempAssets(FolderName()) {}
    // A folder named `name` and the process, for what a whole test suite shares.
    explicit TempAssets(const std::string& name)
        : root_(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()))) {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    ~TempAssets() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    // Writes `text` to `relative` (e.g. "scenes/Deep.json"), making its folders.
    void Write(const std::string& relative, const std::string& text) const {
        const std::filesystem::path file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    const std::filesystem::path& Root() const { return root_; }

private:
    // One folder per test and process, so that tests run in parallel never share one.
    static std::string FolderName() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name =
            std::string("orbrace_assets_") + test->test_suite_name() + "_" + test->name();
        for (char& c : name) {
            if (c == '/') {
                c = '_';
            }
        }
        return name;
    }

    std::filesystem::path root_;
};

}  // namespace orbrace::test
