#include <gtest/gtest.h>

#include <map>

#include "platform/core/Random.h"
#include "util/EnumUtil.h"

namespace orbrace::test {
// The card types' numbering: a gap between None and the first card.
enum class DealtCard { None = 0, Explode = 5, Squirt = 6, Cyclone = 7, Earthquake = 8 };
// Listed out of order on purpose: the pick counts members in numeric order, not in this list.
ORBRACE_ENUM_NAMES(DealtCard, {"Earthquake", DealtCard::Earthquake}, {"Squirt", DealtCard::Squirt},
                   {"None", DealtCard::None}, {"Cyclone", DealtCard::Cyclone},
                   {"Explode", DealtCard::Explode});
}  // namespace orbrace::test

namespace orbrace {

namespace {

using test::DealtCard;

TEST(EnumUtil, MembersComeInAscendingNumericOrder) {
    EXPECT_EQ(EnumUtil::Members<DealtCard>(),
              (std::vector<DealtCard>{DealtCard::None, DealtCard::Explode, DealtCard::Squirt,
                                      DealtCard::Cyclone, DealtCard::Earthquake}));
}

TEST(EnumUtil, DealingFromOneNeverYieldsNoneAndGivesEveryCardAlike) {
    Random::Seed(42);
    std::map<DealtCard, int> counts;
    const int draws = 4000;
    for (int i = 0; i < draws; ++i) {
        ++counts[EnumUtil::GetRandomValueFromEnum<DealtCard>(1, 0)];
    }
    EXPECT_EQ(counts.count(DealtCard::None), 0u);
    ASSERT_EQ(counts.size(), 4u);
    for (const auto& [card, count] : counts) {
        // 1000 expected; the standard deviation of the count is about 27.
        EXPECT_NEAR(count, draws / 4, 150) << static_cast<int>(card);
    }
}

TEST(EnumUtil, NegativeOffsetLeavesOutTheHighestMembers) {
    Random::Seed(3);
    std::map<DealtCard, int> counts;
    for (int i = 0; i < 1000; ++i) {
        ++counts[EnumUtil::GetRandomValueFromEnum<DealtCard>(0, -2)];
    }
    EXPECT_EQ(counts.size(), 3u);
    EXPECT_GT(counts[DealtCard::None], 0);
    EXPECT_EQ(counts.count(DealtCard::Cyclone), 0u);
    EXPECT_EQ(counts.count(DealtCard::Earthquake), 0u);
}

}  // namespace
}  // namespace orbrace
