#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/log/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scores/ScoreListFloat.h"
#include "scores/ScoreListInt.h"
#include "scores/ScoreListMarathon.h"
#include "support/TempAssets.h"

namespace orbrace {
namespace {

namespace fs = std::filesystem;

// The numbers behind these names are what the store holds: None is saved as 0 and Fire as 1, and 4
// is the highest element accepted.
constexpr Element N = Element::None;
constexpr Element F = Element::Fire;
constexpr Element W = Element::Water;
constexpr Element E = Element::Earth;
constexpr Element A = Element::Air;

class ScoreListTest : public testing::Test {
protected:
    void SetUp() override { PlayerPrefs::Close(); }
    void TearDown() override { PlayerPrefs::Close(); }

    // Builds a marathon list holding the given entries (the rest empty) through the store, the
    // way a player's earlier runs would have left it.
    static ScoreListMarathon StoredList(const std::vector<int>& levels,
                                        const std::vector<Element>& elements) {
        // The marker comes first in the layout: without it Load would return false and ignore the
        // entries. The two vectors are read with one index, so elements must be at least as long
        // as levels. Entries past their end get no keys and are left for Load to read as empty.
        PlayerPrefs::SetInt("Impl10", 1);
        for (size_t i = 0; i < levels.size(); ++i) {
            PlayerPrefs::SetInt("Impl10-" + std::to_string(i), levels[i]);
            PlayerPrefs::SetInt("Impl10-Element-" + std::to_string(i),
                                static_cast<int>(elements[i]));
        }
        ScoreListMarathon list;
        EXPECT_TRUE(list.Load());
        return list;
    }

    // Fills a short expectation up to the ten entries a list always compares with; {3} becomes 3
    // followed by nine zeros.
    static std::vector<int> Padded(std::vector<int> levels) {
        levels.resize(10, 0);
        return levels;
    }
    static std::vector<Element> Padded(std::vector<Element> elements) {
        elements.resize(10, N);
        return elements;
    }
};

// In the case between ties, 5 enters {6, 4, 4, 3} at index 1 and the rest move down one place.
// Their elements must move with them, so A and E stay in that order behind the two fours. Levels
// of 0 or less are refused, as 0 stands for an empty entry.
TEST_F(ScoreListTest, MarathonInsertions) {
    struct Case {
        const char* name;
        std::vector<int> levels;
        std::vector<Element> elements;
        int newLevel;
        Element newElement;
        bool changed;
        std::vector<int> expectedLevels;
        std::vector<Element> expectedElements;
    };
    const std::vector<int> tenFives(10, 5);
    const std::vector<Element> tenEarths(10, E);
    const Case cases[] = {
        {"first result", {}, {}, 3, F, true, {3}, {F}},
        // Equal results go below older ones; the displaced ones keep their elements.
        {"between ties", {6, 4, 4, 3}, {W, A, E, F}, 5, F, true, {6, 5, 4, 4, 3}, {W, F, E, A, F}},
        {"tie goes below", {7}, {W}, 7, F, true, {7, 7}, {W, F}},
        {"new best", {4, 2}, {A, E}, 9, W, true, {9, 4, 2}, {W, A, E}},
        {"equal to a full list's last", tenFives, tenEarths, 5, F, false, tenFives, tenEarths},
        {"level 0", {2}, {A}, 0, F, false, {2}, {A}},
        {"negative level", {2}, {A}, -4, F, false, {2}, {A}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        ScoreListMarathon list = StoredList(c.levels, c.elements);
        EXPECT_EQ(list.AddScore(c.newLevel, c.newElement), c.changed);
        EXPECT_EQ(list.values(), Padded(c.expectedLevels));
        EXPECT_EQ(list.orbElements(), Padded(c.expectedElements));
    }
}

// Level 11 takes the top and level 1 falls off the end. The last element is then the one that came
// with level 2.
TEST_F(ScoreListTest, FullListDropsItsLastEntry) {
    std::vector<int> levels{10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    ScoreListMarathon list = StoredList(levels, std::vector<Element>(10, A));
    EXPECT_TRUE(list.AddScore(11, F));
    EXPECT_EQ(list.values(), (std::vector<int>{11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    EXPECT_EQ(list.orbElements().front(), F);
    EXPECT_EQ(list.orbElements().back(), A);
}

TEST_F(ScoreListTest, FreshStoreLoadsNothingAndKeepsEmptyEntries) {
    ScoreListMarathon list;
    EXPECT_FALSE(list.Load());
    EXPECT_EQ(list.values(), std::vector<int>(10, 0));
    EXPECT_EQ(list.orbElements(), std::vector<Element>(10, N));
    EXPECT_EQ(list.GetString(9), "Level 0");
}

// One marker, ten levels and ten elements make the twenty-one keys. Empty entries are written too,
// as zeros.
TEST_F(ScoreListTest, SavingWritesTheTwentyOneKeys) {
    ScoreListMarathon list;
    list.AddScore(3, F);
    list.Save();
    // The default of -1 tells a missing key from a stored 0 in these checks.
    EXPECT_EQ(PlayerPrefs::GetInt("Impl10", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Impl10-0", -1), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("Impl10-Element-0", -1), 1);
    for (int i = 1; i < 10; ++i) {
        EXPECT_EQ(PlayerPrefs::GetInt("Impl10-" + std::to_string(i), -1), 0);
        EXPECT_EQ(PlayerPrefs::GetInt("Impl10-Element-" + std::to_string(i), -1), 0);
    }
    // Entries are numbered 0 to 9, so a key ending in 10 would mean an eleventh one.
    EXPECT_FALSE(PlayerPrefs::HasKey("Impl10-10"));

    ScoreListMarathon again;
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.values(), list.values());
    EXPECT_EQ(again.orbElements(), list.orbElements());
    EXPECT_EQ(again.GetString(0), "Level 3");
}

// The track of each entry travels with it, and a table stored before there were tracks (or
// with a track number no track has) still reads, its entries without a track.
TEST_F(ScoreListTest, EntriesKeepTheirTrackAndOldTablesReadWithoutOne) {
    struct Case {
        const char* name;
        int storedTrack;  // -1: no track key, as a table stored before tracks
        int expected;
    };
    const Case cases[] = {{"no track key", -1, 0},
                          {"a track", 3, 3},
                          {"an unknown track", 42, 0},
                          {"a negative track", -7, 0}};
    for (const Case& c : cases) {
        PlayerPrefs::Close();
        ScoreListMarathon list = StoredList({8, 5}, {F, W});
        if (c.storedTrack != -1) {
            PlayerPrefs::SetInt("Impl10-Track-1", c.storedTrack);
        }
        ASSERT_TRUE(list.Load()) << c.name;
        EXPECT_EQ(list.trackNumbers()[1], c.expected) << c.name;
        // A new entry between them moves the old one down with its track.
        list.AddScore(6, A, 2);
        list.Save();
        ScoreListMarathon again;
        ASSERT_TRUE(again.Load()) << c.name;
        EXPECT_EQ(again.values(), Padded({8, 6, 5})) << c.name;
        EXPECT_EQ(
            (std::vector<int>(again.trackNumbers().begin(), again.trackNumbers().begin() + 3)),
            (std::vector<int>{0, 2, c.expected}))
            << c.name;
    }
}

TEST_F(ScoreListTest, EntriesWithoutTheMarkerAreIgnored) {
    PlayerPrefs::SetInt("Impl10-0", 8);
    PlayerPrefs::SetInt("Impl10-Element-0", 2);
    ScoreListMarathon list;
    EXPECT_FALSE(list.Load());
    EXPECT_EQ(list.values()[0], 0);
    EXPECT_EQ(list.orbElements()[0], N);

    PlayerPrefs::SetInt("Impl10", 2);  // only exactly 1 marks a saved list
    EXPECT_FALSE(list.Load());
}

// Only the marker and the first level exist here. A missing element does not invalidate its level:
// 4 is kept with no element.
TEST_F(ScoreListTest, MissingEntryKeysReadAsEmpty) {
    PlayerPrefs::SetInt("Impl10", 1);
    PlayerPrefs::SetInt("Impl10-0", 4);
    ScoreListMarathon list;
    ASSERT_TRUE(list.Load());
    EXPECT_EQ(list.values(), Padded(std::vector<int>{4}));
    EXPECT_EQ(list.orbElements(), std::vector<Element>(10, N));
}

// A store edited by hand: entries whose level (0 to 9999) no save could have written are
// shown empty, an element (0 to 4) alone out of range leaves its level without an orb, and
// the list stays ordered; one warning for the whole table, and the next save writes sound
// values only.
TEST_F(ScoreListTest, EntriesOutOfRangeAreMendedInOrder) {
    const Element tooHigh = static_cast<Element>(5);
    const Element negative = static_cast<Element>(-1);
    ScoreListMarathon list;
    {
        Log::Capture log;
        list = StoredList({9999, -3, 10000, 7, 6, 5, INT_MAX, INT_MIN, 2, 0},
                          {A, F, W, tooHigh, negative, E, F, W, W, N});
        EXPECT_EQ(list.values(), (std::vector<int>{9999, 7, 6, 5, 2, 0, 0, 0, 0, 0}));
        EXPECT_EQ(list.orbElements(), (std::vector<Element>{A, N, N, E, W, N, N, N, N, N}));
        EXPECT_EQ(log.Count(Log::Level::Warning), 1) << log.Text();
        EXPECT_TRUE(log.Contains("6 of 10 entries")) << log.Text();
    }

    EXPECT_TRUE(list.AddScore(3, F));
    list.Save();
    std::vector<int> levels;
    std::vector<Element> elements;
    for (int i = 0; i < 10; ++i) {
        const int level = PlayerPrefs::GetInt("Impl10-" + std::to_string(i), -1);
        const int element = PlayerPrefs::GetInt("Impl10-Element-" + std::to_string(i), -1);
        EXPECT_TRUE(level >= 0 && level <= ScoreListMarathon::MAX_LEVEL) << i << ": " << level;
        EXPECT_TRUE(element >= 0 && element <= 4) << i << ": " << element;
        levels.push_back(level);
        elements.push_back(static_cast<Element>(element));
    }

    // What was saved, in a fresh store (which would warn again, were anything still wrong).
    PlayerPrefs::Close();
    Log::Capture again;
    StoredList(levels, elements);
    EXPECT_EQ(again.Count(Log::Level::Warning), 0) << again.Text();
    ScoreListMarathon sound;
    ASSERT_TRUE(sound.Load());
    EXPECT_EQ(sound.values()[4], 3);
}

// A damaged entry in the middle of the table: what is left of it goes where its level
// belongs, so a later result is entered in order and nothing sound is lost.
TEST_F(ScoreListTest, ADamagedEntryLeavesNoHoleForTheNextResult) {
    const Element bad = static_cast<Element>(9);
    struct Case {
        const char* name;
        std::vector<int> levels;
        std::vector<Element> elements;
        std::vector<int> loadedLevels;
        std::vector<Element> loadedElements;
        std::vector<int> levelsAfterAdding3;
    };
    const Case cases[] = {
        {"element alone out of range", {9, 7, 5}, {F, bad, W}, {9, 7, 5}, {F, N, W}, {9, 7, 5, 3}},
        {"level out of range", {9, 10000, 5}, {F, W, W}, {9, 5}, {F, W}, {9, 5, 3}},
        {"negative level", {9, -1, 5, 5}, {F, W, W, E}, {9, 5, 5}, {F, W, E}, {9, 5, 5, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::Close();
        ScoreListMarathon list = StoredList(c.levels, c.elements);
        EXPECT_EQ(list.values(), Padded(c.loadedLevels));
        EXPECT_EQ(list.orbElements(), Padded(c.loadedElements));
        EXPECT_TRUE(list.AddScore(3, A));
        list.Save();
        ScoreListMarathon again;
        ASSERT_TRUE(again.Load());
        EXPECT_EQ(again.values(), Padded(c.levelsAfterAdding3));
        EXPECT_TRUE(std::is_sorted(again.values().begin(), again.values().end(), std::greater<>()));
    }
}

// Values of another type than a save writes, put into the store file by another program.
class ScoreListStoredTypesTest : public ScoreListTest {
protected:
    // Replaces the value under `key` in `file` by the SQL expression `value`, behind the
    // store's back.
    static void StoreRaw(const fs::path& file, const std::string& key, const std::string& value) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        const std::string sql = "UPDATE prefs SET value = " + value + " WHERE key = '" + key + "'";
        char* message = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
        EXPECT_EQ(rc, SQLITE_OK) << (message != nullptr ? message : "");
        EXPECT_EQ(sqlite3_changes(db), 1) << key;
        sqlite3_free(message);
        sqlite3_close(db);
    }

    test::TempAssets folder;
};

TEST_F(ScoreListStoredTypesTest, ReadAsDamagedWithOneWarning) {
    const char* const values[] = {"'7'",  "7.0",        "x'07'",
                                  "NULL", "4294967303", "CAST(x'ff07c3' AS TEXT)"};
    int stores = 0;
    for (const char* value : values) {
        for (const bool inElement : {false, true}) {
            SCOPED_TRACE(std::string(value) + (inElement ? " as element" : " as level"));
            const fs::path file = folder.Root() / (std::to_string(++stores) + ".sqlite3");
            PlayerPrefs::Open(file);
            StoredList({8, 6, 4}, {F, W, E}).Save();
            PlayerPrefs::Close();
            StoreRaw(file, inElement ? "Impl10-Element-1" : "Impl10-1", value);

            PlayerPrefs::Open(file);
            Log::Capture log;
            ScoreListMarathon list;
            ASSERT_TRUE(list.Load());
            ScoreListMarathon again;
            again.Load();
            EXPECT_EQ(log.Count(Log::Level::Warning), 1) << log.Text();
            EXPECT_TRUE(log.Contains("1 of 10 entries")) << log.Text();
            // A bad level empties its entry; a bad element leaves the level without an orb.
            EXPECT_EQ(list.values(),
                      Padded(inElement ? std::vector<int>{8, 6, 4} : std::vector<int>{8, 4}));
            EXPECT_EQ(list.orbElements(), Padded(inElement ? std::vector<Element>{F, N, E}
                                                           : std::vector<Element>{F, E}));
            PlayerPrefs::Close();
        }
    }
}

// Lists that leave their entries to the base: they still start with Size() defaults.
class ForgetfulTimes final : public ScoreListFloat {
public:
    bool Asc() const override { return true; }
    std::string KeyLabel() const override { return "Times"; }
};
class ForgetfulLaps final : public ScoreListInt {
public:
    int Size() const override { return 3; }
    std::string KeyLabel() const override { return "Laps"; }
};

TEST_F(ScoreListTest, AListMakesItsEntriesWithoutItsOwnClear) {
    ForgetfulTimes times;
    ASSERT_EQ(times.values(), std::vector<float>(10, 1000000000.0f));
    EXPECT_TRUE(times.AddScore(4.5f));
    EXPECT_EQ(times.GetString(0), "4.5");
    ForgetfulLaps laps;
    EXPECT_TRUE(laps.AddScore(2));
    ASSERT_EQ(laps.values(), (std::vector<int>{2, 0, 0}));
    laps.Save();
    ForgetfulLaps loaded;
    ASSERT_TRUE(loaded.Load());
    EXPECT_EQ(loaded.values(), laps.values());
    EXPECT_FALSE(PlayerPrefs::HasKey("Laps-3"));
}

// The default text of a value is its plain decimal digits, never an exponent.
TEST_F(ScoreListTest, ValuesReadAsPlainDecimals) {
    const ForgetfulTimes times;
    const std::pair<float, const char*> floats[] = {
        {1000000000.0f, "1000000000"}, {12.5f, "12.5"},   {9.0f, "9"}, {0.1f, "0.1"},
        {0.00001f, "0.00001"},         {-3.25f, "-3.25"}, {0.0f, "0"}, {16777216.0f, "16777216"}};
    for (const auto& [value, text] : floats) {
        EXPECT_EQ(times.GetStringAsValue(value), text) << text;
    }
    EXPECT_EQ(times.GetString(9), "1000000000") << "an empty ascending entry";
    const ForgetfulLaps laps;
    EXPECT_EQ(laps.GetStringAsValue(999999999), "999999999");
    EXPECT_EQ(laps.GetStringAsValue(-12), "-12");
}

template <class List>
concept TakesALevelAlone = requires(List& list) {
    list.AddScore(3);
};
template <class List>
concept TakesALevelWithItsElement = requires(List& list) {
    list.AddScore(3, Element::Fire);
};

// A level without its element would leave the elements out of step with the levels: the
// marathon list does not compile such a call, on itself or through a base of plain levels.
TEST_F(ScoreListTest, MarathonListRefusesALevelWithoutElement) {
    static_assert(TakesALevelAlone<ScoreListInt>);
    static_assert(!TakesALevelAlone<ScoreListMarathon>);
    static_assert(TakesALevelWithItsElement<ScoreListMarathon>);
    static_assert(!std::is_convertible_v<ScoreListMarathon&, ScoreListInt&>);
    static_assert(!std::is_convertible_v<ScoreListMarathon&, ScoreList<int>&>);
}

// A list of times where smaller is better.
class BestTimes final : public ScoreListFloat {
public:
    // Clear is called here because virtual calls already reach this class's Asc at this point.
    // From a base class constructor they would not, and the fill value depends on the order.
    BestTimes() { Clear(); }
    bool Asc() const override { return true; }
    std::string KeyLabel() const override { return "Times"; }
};

TEST_F(ScoreListTest, AscendingListsTakeSmallerValuesFirst) {
    BestTimes times;
    // An empty entry in an ascending list is a huge time, so that any real time beats it; a 0
    // would stay on top for good.
    EXPECT_EQ(times.values(), std::vector<float>(10, 1000000000.0f));
    EXPECT_TRUE(times.AddScore(12.5f));
    EXPECT_EQ(times.values()[0], 12.5f);
    EXPECT_TRUE(times.AddScore(9.0f));
    EXPECT_TRUE(times.AddScore(12.5f));  // an equal time goes above the older one
    EXPECT_EQ((std::vector<float>(times.values().begin(), times.values().begin() + 3)),
              (std::vector<float>{9.0f, 12.5f, 12.5f}));
    // A time above the default becomes the default; equal swaps still count as a change.
    EXPECT_TRUE(times.AddScore(2e9f));
    // Three times fill indexes 0 to 2, so index 3 is the first default. The 2e9 is cut down to 1e9
    // and takes that place, which leaves the values as they were although AddScore returned true.
    EXPECT_EQ(times.values()[3], 1000000000.0f);
    EXPECT_EQ(times.GetString(0), "9");
    EXPECT_EQ(times.GetString(1), "12.5");

    times.Save();
    // The keys follow the same pattern as the marathon list, with KeyLabel as the prefix and the
    // marker under the bare label.
    EXPECT_EQ(PlayerPrefs::GetInt("Times", 0), 1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Times-1", 0), 12.5f);
    BestTimes loaded;
    ASSERT_TRUE(loaded.Load());
    EXPECT_EQ(loaded.values(), times.values());
}

}  // namespace
}  // namespace orbrace
