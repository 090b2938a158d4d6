#include "platform/prefs/PreferenceStore.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PreferenceStoreTest.h"
#include "support/Processes.h"
#include "support/ScopedEnv.h"

namespace orbrace {
namespace {

using test::Garbage;
using test::PreferenceStoreTest;
using test::RunSql;
namespace fs = std::filesystem;

TEST_F(PreferenceStoreTest, ValuesDeletesAndMissingKeysSurviveReopening) {
    {
        PreferenceStore store(file);
        ASSERT_FALSE(store.InMemory());
        store.SetInt("ADS Count", 7);
        store.SetInt("ADS Count", 8);  // an overwrite keeps one value
        store.SetFloat("Best", 12.5f);
        store.SetInt("Impl10", 1);
        store.SetInt("Gone", 3);
        store.DeleteKey("Gone");
    }
    {
        PreferenceStore store(file);
        EXPECT_EQ(store.GetInt("ADS Count", -1), 8);
        EXPECT_EQ(store.GetFloat("Best", -1.0f), 12.5f);
        EXPECT_EQ(store.GetInt("Impl10"), 1);
        EXPECT_FALSE(store.HasKey("Gone"));
        EXPECT_EQ(store.GetInt("Gone", 42), 42);
        EXPECT_EQ(store.GetFloat("Never written", 0.25f), 0.25f);
        // Checked by the third opening below, which shows that the clearing reached the file and
        // not just this object.
        store.DeleteAll();
    }
    PreferenceStore store(file);
    EXPECT_FALSE(store.HasKey("ADS Count"));
    EXPECT_FALSE(store.HasKey("Best"));
}

// A transaction's writes last only when the outermost one commits with every nested one
// committed; otherwise the store reads, then and after reopening, as before it began.
TEST_F(PreferenceStoreTest, TransactionsLastWholeOrNotAtAll) {
    // `lasts` is the expected outcome, true when both commits happen. It also serves as the
    // expected return value of the outer Commit.
    struct Case {
        const char* name;
        bool commitInner;
        bool commitOuter;
        bool lasts;
    };
    const Case cases[] = {
        {"both committed", true, true, true},
        {"inner left open", false, true, false},
        {"outer left open", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            PreferenceStore store(file);
            // The cases share one file, so the values left by the previous case, such as "new" and
            // "after", have to go before this one sets its starting state.
            store.DeleteAll();
            store.SetInt("level", 1);
            store.SetFloat("time", 1.5f);
            {
                PreferenceStore::Transaction outer(store);
                store.SetInt("level", 2);
                {
                    // Nested on the same store. When it goes out of scope uncommitted, it spoils
                    // the outer transaction too, including writes made before and after it.
                    PreferenceStore::Transaction inner(store);
                    store.SetFloat("time", 2.5f);
                    store.SetInt("new", 3);
                    if (c.commitInner) {
                        EXPECT_TRUE(inner.Commit());
                    }
                }
                store.DeleteKey("level");
                EXPECT_FALSE(store.HasKey("level"));  // its own writes read back at once
                if (c.commitOuter) {
                    // With the inner one left open this Commit must return false: the caller
                    // learns here that nothing was kept.
                    EXPECT_EQ(outer.Commit(), c.lasts);
                }
            }
            // Read after the outer transaction has ended but before the store closes, so a
            // rollback must show in the live object as well as in the file.
            EXPECT_EQ(store.HasKey("new"), c.lasts);
        }
        PreferenceStore store(file);
        // When the transaction lasts, "level" was deleted and reads as the default -1. When it is
        // rolled back, the value 1 from before returns, undoing both the write of 2 and the
        // delete.
        EXPECT_EQ(store.GetInt("level", -1), c.lasts ? -1 : 1);
        EXPECT_EQ(store.GetFloat("time", -1.0f), c.lasts ? 2.5f : 1.5f);
        EXPECT_EQ(store.GetInt("new", -1), c.lasts ? 3 : -1);
        // The store goes on writing one value at a time afterwards.
        store.SetInt("after", 4);
        // Opened while `store` is still open, so the write must already be visible to a second
        // connection and cannot be waiting for the first to close.
        PreferenceStore reopened(file);
        EXPECT_EQ(reopened.GetInt("after", -1), 4);
    }

    // The in-memory store rolls back as well.
    PreferenceStore memory;
    memory.SetInt("level", 1);
    {
        PreferenceStore::Transaction open(memory);
        memory.SetInt("level", 2);
    }
    EXPECT_EQ(memory.GetInt("level", -1), 1);
}

// Each row: what was written last under the key, and what each typed read returns.
struct TypingCase {
    const char* name;
    // Selects which of the next two fields is written; the other is ignored and stays 0 in the
    // rows.
    bool writeFloat;
    int intValue;
    float floatValue;
    int expectedInt;      // GetInt(key, -7)
    float expectedFloat;  // GetFloat(key, -7)
};

class PreferenceTyping : public PreferenceStoreTest,
                         public ::testing::WithParamInterface<TypingCase> {};

TEST_P(PreferenceTyping, ReadsBackAfterReopening) {
    const TypingCase& c = GetParam();
    {
        PreferenceStore store(file);
        // An earlier value of the other type is replaced, type and all.
        if (c.writeFloat) {
            // Writing the other type first catches a store that updates the value but keeps the
            // old type. In the row "IntAsFloat", 99.5 is followed by 3, and the int read must give
            // 3, not the default -7.
            store.SetInt("key", 99);
            store.SetFloat("key", c.floatValue);
        } else {
            store.SetFloat("key", 99.5f);
            store.SetInt("key", c.intValue);
        }
    }
    PreferenceStore store(file);
    EXPECT_EQ(store.GetInt("key", -7), c.expectedInt);
    // NaN compares unequal to itself, so an equality check would fail even when the value came
    // back correctly.
    if (std::isnan(c.expectedFloat)) {
        EXPECT_TRUE(std::isnan(store.GetFloat("key", -7.0f)));
    } else {
        EXPECT_EQ(store.GetFloat("key", -7.0f), c.expectedFloat);  // bit for bit
    }
}

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

// 2147483647 has no exact float, so "IntMax" expects the nearest one, 2147483648, while the
// minimum is a power of two and converts exactly. 1.0e-38 lies below the smallest normal float, so
// it also covers subnormal values. Row names become part of the test names, which is why they hold
// letters only.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreferenceTyping,
    ::testing::Values(TypingCase{"IntZero", false, 0, 0, 0, 0.0f},
                      TypingCase{"IntMax", false, std::numeric_limits<int>::max(), 0,
                                 std::numeric_limits<int>::max(), 2147483648.0f},
                      TypingCase{"IntMin", false, std::numeric_limits<int>::min(), 0,
                                 std::numeric_limits<int>::min(), -2147483648.0f},
                      TypingCase{"IntAsFloat", false, 3, 0, 3, 3.0f},
                      // A float read as an int gives the default, even a whole one.
                      TypingCase{"WholeFloat", true, 0, 3.0f, -7, 3.0f},
                      TypingCase{"TenthFloat", true, 0, 0.1f, -7, 0.1f},
                      TypingCase{"TinyFloat", true, 0, 1.0e-38f, -7, 1.0e-38f},
                      TypingCase{"HugeFloat", true, 0, 3.4e38f, -7, 3.4e38f},
                      TypingCase{"Infinity", true, 0, -Inf, -7, -Inf},
                      TypingCase{"NotANumber", true, 0, NaN, -7, NaN}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreTest, KeysAreStoredVerbatim) {
    // The key with an embedded nul is built with an explicit length of 10 (3 + 1 + 6), since
    // constructing it from the bare literal would stop at the nul.
    const std::vector<std::string> keys = {
        "PlayerInput1",
        "playerinput1",  // keys are case-sensitive
        "it's",
        "\"quoted\"",
        "a; DROP TABLE prefs; --",
        "x'); DELETE FROM prefs; --",
        "%",
        "_",
        "",
        "Ключ 鍵",
        std::string("nul\0inside", 10),
        "  padded  ",
    };
    {
        PreferenceStore store(file);
        for (size_t i = 0; i < keys.size(); ++i) {
            // Distinct values expose keys that get merged. If case were ignored, "playerinput1"
            // would overwrite 100 with 101 and the read of "PlayerInput1" would fail.
            store.SetInt(keys[i], static_cast<int>(i) + 100);
        }
    }
    PreferenceStore store(file);
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(store.GetInt(keys[i], -1), static_cast<int>(i) + 100) << "key " << keys[i];
    }
    // These two would exist if a key were cut at its nul byte or trimmed of its spaces.
    EXPECT_FALSE(store.HasKey("nul"));
    EXPECT_FALSE(store.HasKey("padded"));
    // In an SQL LIKE pattern a percent sign matches any text, so a delete built that way would
    // empty the store.
    store.DeleteKey("%");
    EXPECT_TRUE(store.HasKey("PlayerInput1"));  // no pattern matching in deletes
}

// A process that writes and is killed mid-way: every write it saw return is in the file.
TEST_F(PreferenceStoreTest, WritesReportedCompleteSurviveSigkill) {
    const test::ReportingChild child = test::ForkReporting([&](int reports) {
        PreferenceStore store(file);
        for (int i = 0;; ++i) {
            if (i % 2 == 0) {
                store.SetInt("int-" + std::to_string(i), i);
            } else {
                store.SetFloat("float-" + std::to_string(i), static_cast<float>(i) + 0.5f);
            }
            if (write(reports, &i, sizeof i) != sizeof i) {
                _exit(1);
            }
        }
    });
    ASSERT_GE(child.pid, 0);
    // Kill it at an arbitrary point well into the run, while it keeps writing.
    constexpr int KILL_AFTER = 150;
    int last = -1;
    int reported = 0;
    while (last < KILL_AFTER &&
           read(child.reports, &reported, sizeof reported) == sizeof reported) {
        last = reported;
    }
    ASSERT_TRUE(test::KillAndReap(child.pid));
    while (read(child.reports, &reported, sizeof reported) == sizeof reported) {
        last = reported;
    }
    close(child.reports);
    ASSERT_GE(last, KILL_AFTER);

    Log::Capture log;
    PreferenceStore store(file);
    EXPECT_FALSE(store.InMemory());
    EXPECT_EQ(log.Count(Log::Level::Error), 0) << log.Text();
    int missing = 0;
    for (int i = 0; i <= last; ++i) {
        const bool found = i % 2 == 0 ? store.GetInt("int-" + std::to_string(i), -1) == i
                                      : store.GetFloat("float-" + std::to_string(i), -1.0f) ==
                                            static_cast<float>(i) + 0.5f;
        missing += found ? 0 : 1;
    }
    EXPECT_EQ(missing, 0) << "of " << last + 1 << " reported writes";
}

// Copies of the game started at the same moment on a store not made yet: each one opens the
// file itself (none falls back to memory for a lock another holds while setting it up), and
// every write lasts.
TEST_F(PreferenceStoreTest, CopiesOpeningANewStoreTogetherAllUseTheFile) {
    constexpr int COPIES = 8;
    constexpr int ROUNDS = 8;
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const fs::path shared = dir / ("shared-" + std::to_string(round) + ".sqlite3");
        const std::vector<int> codes = test::RunCopiesTogether(COPIES, [&](int copy) {
            PreferenceStore store(shared);
            if (store.InMemory()) {
                return 4;
            }
            store.SetInt("copy-" + std::to_string(copy), copy);
            return 0;
        });
        EXPECT_EQ(codes, std::vector<int>(COPIES, 0));
        PreferenceStore store(shared);
        for (int copy = 0; copy < COPIES; ++copy) {
            EXPECT_EQ(store.GetInt("copy-" + std::to_string(copy), -1), copy);
        }
        if (HasFailure()) {
            return;
        }
    }
}

TEST_F(PreferenceStoreTest, UnusablePlaceFallsBackToMemory) {
    // A regular file stands where the store's folder would have to be, so creating the folder
    // fails for any user, root included.
    WriteAll(dir / "a-file", "x");
    Log::Capture log;
    PreferenceStore store(dir / "a-file" / "prefs.sqlite3");  // its folder cannot exist
    EXPECT_TRUE(store.InMemory());
    EXPECT_TRUE(log.Contains("Could not open the preference store")) << log.Text();
    store.SetInt("k", 4);
    EXPECT_EQ(store.GetInt("k"), 4);
}

// A path naming a device, a FIFO or a folder is no store: SQLite would open a device and write
// a journal beside it. One error, an in-memory store, and nothing made beside the path.
TEST_F(PreferenceStoreTest, OnlyRegularFilesAreOpened) {
    struct Case {
        const char* name;
        // Makes the thing at `path`; false when this machine cannot (a device needs root).
        bool (*make)(const fs::path& path);
    };
    const Case cases[] = {
        {"fifo", [](const fs::path& path) { return mkfifo(path.c_str(), 0600) == 0; }},
        {"folder", [](const fs::path& path) { return fs::create_directory(path); }},
        {"device",
         [](const fs::path& path) {
             return mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;  // like /dev/null
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir / c.name;
        if (!c.make(path)) {
            continue;
        }
        {
            Log::Capture log;
            PreferenceStore store(path);
            EXPECT_TRUE(store.InMemory());
            EXPECT_EQ(log.Count(Log::Level::Error), 1) << log.Text();
            EXPECT_TRUE(log.Contains("is not a regular file")) << log.Text();
            store.SetInt("count", 3);
            EXPECT_EQ(store.GetInt("count", -1), 3);
        }
        std::vector<std::string> beside;
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(c.name, 0) == 0 && name != c.name) {
                beside.push_back(name);
            }
        }
        EXPECT_TRUE(beside.empty()) << beside.front();
    }
}

// Checks of a store that cannot be written, run in a child that cannot write it; the exit
// code names the first check that failed.
int CheckReadOnlyStore(const fs::path& file) {
    // The group goes first, because after giving up the root user the process may no longer change
    // its group.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
        return 10;  // root writes read-only files, so drop to nobody
    }
    Log::Capture log;
    PreferenceStore store(file);
    // A store it cannot write counts as in memory, yet the values from the file must still be
    // readable through it.
    if (!store.InMemory()) {
        return 1;
    }
    if (!log.Contains("read-only")) {
        return 2;
    }
    if (store.GetInt("kept") != 9 || store.GetFloat("kept too") != 2.5f) {
        return 3;
    }
    // New writes must be accepted and read back within this run; the parent then checks that the
    // file itself did not change.
    store.SetInt("new", 1);
    return store.GetInt("new") == 1 ? 0 : 4;
}

// The modes are applied with chmod and also grant read access to others, because the reading child
// may have become another user.
struct ReadOnlyCase {
    const char* name;
    mode_t fileMode;
    mode_t folderMode;
    // The journal the file was left with: the store's own WAL, or SQLite's default.
    const char* journal;
};

// A store that can be read is read, whether the file or only its folder is read-only (SQLite
// needs the folder for its journal and its shared-memory index).
class ReadOnlyStore : public PreferenceStoreTest,
                      public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnlyStore, KeepsItsValuesReadable) {
    {
        PreferenceStore store(file);
        store.SetInt("kept", 9);
        store.SetFloat("kept too", 2.5f);
    }
    // Done before the chmod calls, since switching the journal mode writes to the database.
    ASSERT_EQ(RunSql(file, std::string("PRAGMA journal_mode=") + GetParam().journal), "");
    ASSERT_EQ(chmod(file.c_str(), GetParam().fileMode), 0);
    ASSERT_EQ(chmod(dir.c_str(), GetParam().folderMode), 0);
    const std::string before = ReadAll(file);
    // Dropping root cannot be undone, so it happens in a child and the parent keeps the rights it
    // needs for clean-up. The child leaves through _exit so that it does not run the test
    // program's exit handlers or flush its buffered output a second time.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        _exit(CheckReadOnlyStore(file));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed check (see CheckReadOnlyStore)";
    EXPECT_EQ(ReadAll(file), before);
    EXPECT_TRUE(AsideFiles().empty());
}

// 0444 lets nobody write the file, and 0555 lets a folder be listed and entered but not changed.
// "FileInWritableFolder" and "Folder" each block one of the two, while "File" blocks both.
INSTANTIATE_TEST_SUITE_P(Cases, ReadOnlyStore,
                         ::testing::Values(ReadOnlyCase{"File", 0444, 0555, "WAL"},
                                           ReadOnlyCase{"FileInWritableFolder", 0444, 0777, "WAL"},
                                           ReadOnlyCase{"Folder", 0666, 0555, "WAL"},
                                           ReadOnlyCase{"FolderRollbackJournal", 0666, 0555,
                                                        "DELETE"}),
                         [](const auto& info) { return std::string(info.param.name); });

using test::ScopedEnv;

TEST(PreferenceStorePath, FollowsXdgDataHome) {
    ScopedEnv home("HOME", "/home/player");
    {
        ScopedEnv data("XDG_DATA_HOME", "/data");
        EXPECT_EQ(PreferenceStore::DefaultPath(), fs::path("/data/orbrace/prefs.sqlite3"));
    }
    // The cast gives all the list's elements one type; a bare nullptr beside string literals would
    // not compile.
    for (const char* unusable : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        ScopedEnv data("XDG_DATA_HOME", unusable);
        EXPECT_EQ(PreferenceStore::DefaultPath(),
                  fs::path("/home/player/.local/share/orbrace/prefs.sqlite3"));
    }
}

TEST_F(PreferenceStoreTest, PlayerPrefsUsesMemoryUntilOpened) {
    // The store behind PlayerPrefs is shared by the process, so closing it first discards whatever
    // an earlier test left open.
    PlayerPrefs::Close();
    EXPECT_TRUE(PlayerPrefs::Store().InMemory());
    PlayerPrefs::SetInt("ADS Count", 3);
    PlayerPrefs::Open(file);
    EXPECT_FALSE(PlayerPrefs::HasKey("ADS Count"));  // the memory values stay behind
    PlayerPrefs::SetInt("ADS Count", 4);
    PlayerPrefs::SetFloat("Best", 1.5f);
    PlayerPrefs::Close();
    // After closing, reads go to memory again, and neither the 4 from the file nor the earlier 3
    // may show up there.
    EXPECT_FALSE(PlayerPrefs::HasKey("ADS Count"));

    PlayerPrefs::Open(file);
    EXPECT_EQ(PlayerPrefs::GetInt("ADS Count"), 4);
    EXPECT_EQ(PlayerPrefs::GetFloat("Best"), 1.5f);
    PlayerPrefs::DeleteKey("Best");
    EXPECT_FALSE(PlayerPrefs::HasKey("Best"));
    // Releases the file before TearDown deletes its folder and leaves no open store for the next
    // test.
    PlayerPrefs::Close();
}

// Closing a store in memory leaves nothing of it behind: no key, and a damaged value is
// reported again.
TEST_F(PreferenceStoreTest, PlayerPrefsClosedInMemoryStartsAfresh) {
    for (const char* before : {"a store in memory", "a store on file"}) {
        SCOPED_TRACE(before);
        PlayerPrefs::Close();
        if (std::string(before) == "a store on file") {
            PlayerPrefs::Open(file);
        }
        PlayerPrefs::SetInt("ADS Count", 3);
        PlayerPrefs::WarnOnce("ads", "Preference \"ADS Count\" is damaged");
        PlayerPrefs::Close();
        EXPECT_TRUE(PlayerPrefs::Store().InMemory());
        EXPECT_FALSE(PlayerPrefs::HasKey("ADS Count"));
        testing::internal::CaptureStderr();
        PlayerPrefs::WarnOnce("ads", "Preference \"ADS Count\" is damaged");
        EXPECT_NE(testing::internal::GetCapturedStderr().find("damaged"), std::string::npos);
        PlayerPrefs::SetInt("ADS Count", 5);
        EXPECT_EQ(PlayerPrefs::GetInt("ADS Count"), 5);
    }
    PlayerPrefs::Close();
}

}  // namespace
}  // namespace orbrace
