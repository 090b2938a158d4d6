// A store file that is damaged or of another shape is moved aside, said once, and replaced,
// so that the player's next writes last.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/PreferenceStoreTest.h"

namespace orbrace {
namespace {

using test::Garbage;
using test::PreferenceStoreTest;
using test::RunSql;
namespace fs = std::filesystem;

struct CorruptCase {
    const char* name;
    std::string bytes;
};

class CorruptFile : public PreferenceStoreTest,
                    public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptFile, IsMovedAsideLoggedAndReplaced) {
    WriteAll(file, GetParam().bytes);
    {
        Log::Capture log;
        PreferenceStore store(file);
        EXPECT_FALSE(store.InMemory());
        EXPECT_EQ(log.Count(Log::Level::Error), 1) << log.Text();
        EXPECT_TRUE(log.Contains("is unreadable")) << log.Text();
        EXPECT_TRUE(log.Contains("started a fresh store")) << log.Text();
        EXPECT_FALSE(store.HasKey("anything"));
        store.SetInt("after", 5);
    }
    const std::vector<fs::path> aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadAll(aside[0]), GetParam().bytes);  // kept untouched for a look later

    Log::Capture log;
    PreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetInt("after", -1), 5);
    EXPECT_EQ(log.Count(Log::Level::Error), 0) << log.Text();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CorruptFile,
    ::testing::Values(CorruptCase{"Garbage", Garbage(8192)},
                      CorruptCase{"Text", "player=1\nvolume=0.5\n"},
                      CorruptCase{"HeaderOnly",
                                  Garbage(8192, std::string("SQLite format 3\0", 16))}),
    [](const auto& info) { return std::string(info.param.name); });

// A real store whose header survived but whose table pages did not.
TEST_F(PreferenceStoreTest, DamagedPagesAreFoundAndMovedAside) {
    {
        PreferenceStore store(file);
        for (int i = 0; i < 50; ++i) {
            store.SetInt("key-" + std::to_string(i), i);
        }
    }
    std::string bytes = ReadAll(file);
    ASSERT_GE(bytes.size(), 8192u);
    const std::string garbage = Garbage(bytes.size() - 4096);
    bytes.replace(4096, garbage.size(), garbage);
    WriteAll(file, bytes);

    Log::Capture log;
    PreferenceStore store(file);
    EXPECT_FALSE(store.InMemory());
    EXPECT_TRUE(log.Contains("is unreadable")) << log.Text();
    EXPECT_EQ(AsideFiles().size(), 1u);
    EXPECT_FALSE(store.HasKey("key-1"));
    store.SetInt("after", 1);
    EXPECT_EQ(store.GetInt("after"), 1);
}

struct ShapeCase {
    const char* name;
    const char* sql;
};

// A sound database whose `prefs` is not a table the store can keep its values in (another
// program's file, or a store from a build that laid it out differently).
class OtherShape : public PreferenceStoreTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(OtherShape, IsMovedAsideLoggedAndReplacedSoWritesLast) {
    ASSERT_EQ(RunSql(file, GetParam().sql), "");
    const std::string before = ReadAll(file);
    {
        Log::Capture log;
        PreferenceStore store(file);
        EXPECT_FALSE(store.InMemory());
        EXPECT_EQ(log.Count(Log::Level::Error), 1) << log.Text();
        EXPECT_TRUE(log.Contains("another shape")) << log.Text();
        EXPECT_TRUE(log.Contains("started a fresh store")) << log.Text();
        store.SetInt("count", 7);
        store.SetFloat("best", 1.5f);
    }
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("prefs.sqlite3.other-shape-", 0) == 0 && name.find("-wal") == name.npos) {
            aside.push_back(entry.path());
        }
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(ReadAll(aside[0]) == before) << "the file moved aside was changed";

    Log::Capture log;
    PreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetInt("count", -1), 7);
    EXPECT_EQ(reopened.GetFloat("best", -1.0f), 1.5f);
    EXPECT_EQ(log.Count(Log::Level::Error), 0) << log.Text();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OtherShape,
    ::testing::Values(
        ShapeCase{"OtherColumns", "CREATE TABLE prefs (name TEXT, number INTEGER)"},
        // Without a unique key a write cannot replace the earlier value.
        ShapeCase{"NoUniqueKey", "CREATE TABLE prefs (key TEXT, value)"},
        // Every insert fails at run time, though the statements prepare.
        ShapeCase{"ExtraRequiredColumn",
                  "CREATE TABLE prefs (key TEXT PRIMARY KEY, value, note TEXT NOT NULL)"},
        // A declared type converts values, so an int would read back as a float.
        ShapeCase{"TypedValue", "CREATE TABLE prefs (key TEXT PRIMARY KEY, value REAL)"},
        ShapeCase{"View", "CREATE VIEW prefs AS SELECT 'count' AS key, 1 AS value"}),
    [](const auto& info) { return std::string(info.param.name); });

// Tables of its own kind are used as they are, whatever else the file holds.
TEST_F(PreferenceStoreTest, AFittingTableIsUsedAsItIs) {
    ASSERT_EQ(RunSql(file,
                     "CREATE TABLE notes (text); CREATE TABLE prefs (key TEXT PRIMARY KEY, value); "
                     "INSERT INTO prefs VALUES ('count', 4), ('best', 2.5)"),
              "");
    Log::Capture log;
    PreferenceStore store(file);
    EXPECT_FALSE(store.InMemory());
    EXPECT_EQ(log.Count(Log::Level::Error), 0) << log.Text();
    EXPECT_EQ(store.GetInt("count", -1), 4);
    EXPECT_EQ(store.GetFloat("best", -1.0f), 2.5f);
    for (const auto& entry : fs::directory_iterator(dir)) {
        EXPECT_EQ(entry.path().filename().string().find(".other-shape-"), std::string::npos);
    }
}

}  // namespace
}  // namespace orbrace
