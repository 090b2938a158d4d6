#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace orbrace::test {

namespace fs = std::filesystem;

// Bytes that are no SQLite file, the same every run.
inline std::string Garbage(size_t size, std::string prefix = "") {
    std::string bytes = std::move(prefix);
    uint32_t x = 12345;
    while (bytes.size() < size) {
        // Unsigned arithmetic wraps by definition, so every platform gets the same bytes. The top
        // byte is taken because the low bits of such a generator repeat after a few steps.
        x = x * 1103515245u + 12345u;
        bytes += static_cast<char>(x >> 24);
    }
    return bytes;
}

// Runs `sql` on the SQLite file `file`; the error text, empty when it ran.
inline std::string RunSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    char* message = nullptr;
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    std::string error = message != nullptr ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    return error;
}

// A store file in a scratch folder of its own, and the files moved aside beside it.
class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the six X's, so this must be a mutable string.
        std::string pattern = (fs::temp_directory_path() / "orbrace-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir / "prefs.sqlite3";
    }
    void TearDown() override {
        std::error_code ignored;
        // A folder without owner permissions could not be emptied, so they come back before the
        // removal.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(dir, ignored);
    }

    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            // rfind from position 0 matches a prefix only. Skipping "-wal" counts a store moved
            // aside with its write-ahead log once.
            if (name.rfind("prefs.sqlite3.corrupt-", 0) == 0 &&
                name.find("-wal") == std::string::npos) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    static std::string ReadAll(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void WriteAll(const fs::path& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    fs::path dir;
    fs::path file;
};

}  // namespace orbrace::test
