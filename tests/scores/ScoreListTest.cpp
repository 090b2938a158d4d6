/*
 * Checks the ten-entry score lists: where a new result goes, what is written to the store and what
 * a damaged or partial store reads back as. The marathon list pairs each level with an element and
 * puts higher levels first, while a small list of times covers the ascending order. Tests either
 * call AddScore on a list directly or write raw keys to PlayerPrefs and call Load, which needs the
 * marker key to be 1 before it accepts any entry.
 */
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scores/ScoreListFloat.h"
#include "scores/ScoreListMarathon.h"

namespace orbrace {
namespace {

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

// A store edited by hand: entries whose level (0 to 9999) or element (0 to 4) no save could
// have written are shown empty, with one warning for the whole table, and the next save
// writes sound values only.
TEST_F(ScoreListTest, EntriesOutOfRangeReadAsEmpty) {
    // Just outside the valid 0 to 4 on either side.
    const Element tooHigh = static_cast<Element>(5);
    const Element negative = static_cast<Element>(-1);
    ScoreListMarathon list;
    {
        // Six entries are rejected: -3, 10000, INT_MAX and INT_MIN for their level, 7 and 6 for
        // their element. A bad half empties the whole entry, so level 7 reads as 0. The 9999 at
        // the upper limit stays, and the final 0 with None is an ordinary empty entry that is not
        // counted.
        Log::Capture log;
        list = StoredList({9999, -3, 10000, 7, 6, 5, INT_MAX, INT_MIN, 2, 0},
                          {A, F, W, tooHigh, negative, E, F, W, W, N});
        EXPECT_EQ(list.values(), (std::vector<int>{9999, 0, 0, 0, 0, 5, 0, 0, 2, 0}));
        EXPECT_EQ(list.orbElements(), (std::vector<Element>{A, N, N, N, N, E, N, N, W, N}));
        EXPECT_EQ(log.Count(Log::Level::Warning), 1) << log.Text();
        EXPECT_TRUE(log.Contains("6 of 10 entries")) << log.Text();
    }

    // The emptied entries leave gaps between the remaining levels. The new 3 takes index 1, the
    // first entry lower than itself, without needing the list to be sorted.
    EXPECT_TRUE(list.AddScore(3, F));
    list.Save();
    for (int i = 0; i < 10; ++i) {
        // A key that was never written gives -1 and fails the range check, so this also proves
        // that all ten entries were saved.
        const int level = PlayerPrefs::GetInt("Impl10-" + std::to_string(i), -1);
        const int element = PlayerPrefs::GetInt("Impl10-Element-" + std::to_string(i), -1);
        EXPECT_TRUE(level >= 0 && level <= ScoreListMarathon::MAX_LEVEL) << i << ": " << level;
        EXPECT_TRUE(element >= 0 && element <= 4) << i << ": " << element;
    }

    Log::Capture again;
    ScoreListMarathon sound;
    ASSERT_TRUE(sound.Load());
    EXPECT_EQ(sound.values()[1], 3);
    EXPECT_EQ(again.Count(Log::Level::Warning), 0) << again.Text();
}

// The overload without an element would leave a level with no orb, so the marathon list throws.
// The list must be unchanged afterwards.
TEST_F(ScoreListTest, MarathonListRefusesALevelWithoutElement) {
    ScoreListMarathon list;
    try {
        list.AddScore(3);
        // Reached only if nothing was thrown; without it a silent success would pass.
        FAIL() << "expected a refusal";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Use AddScore");
    }
    EXPECT_EQ(list.values()[0], 0);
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
