// The hosts joined last, as the preference store keeps them, and the address form they take.
#include <gtest/gtest.h>

#include "front_end/RecentAddresses.h"
#include "platform/log/Log.h"
#include "platform/prefs/PlayerPrefs.h"

namespace orbrace {
namespace {

using Address = RecentAddresses::Address;

// The preference store is shared by all tests of the process, so it is emptied before and after
// each one.
class RecentAddressesTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::DeleteAll(); }
    void TearDown() override { PlayerPrefs::DeleteAll(); }
};

// The first number goes into the highest byte: 192, 168, 1 and 20 are C0, A8, 01 and 14, together
// 0xC0A80114.
TEST(RecentAddressesParse, TakesFourNumbersOfAByteWithDotsAndNothingElse) {
    const struct {
        const char* text;
        std::optional<uint32_t> ip;
    } cases[] = {
        {"127.0.0.1", 0x7F000001u},
        {"0.0.0.0", 0u},
        {"255.255.255.255", 0xFFFFFFFFu},
        {"192.168.1.20", 0xC0A80114u},
        {"256.1.1.1", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1.2.3.4.5", std::nullopt},
        {"01.2.3.4", std::nullopt},  // a leading zero reads as octal elsewhere
        {"1..2.3", std::nullopt},
        {"1.2.3.", std::nullopt},
        {".1.2.3", std::nullopt},
        {"", std::nullopt},
        {"a.b.c.d", std::nullopt},
        {"1.2.3.4 ", std::nullopt},
        {"1.2.3.-4", std::nullopt},
        {"1000.2.3.4", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RecentAddresses::ParseIPv4(c.text), c.ip) << c.text;
        if (c.ip) {
            EXPECT_EQ(RecentAddresses::FormatIPv4(*c.ip), c.text);
        }
    }
}

TEST_F(RecentAddressesTest, KeepsTheTenNewestFirstAndEachOnce) {
    for (uint32_t i = 1; i <= 12; ++i) {
        RecentAddresses::Remember({0x0A000000u + i, 7777});
    }
    RecentAddresses::Remember({0x0A000005u, 7777});  // joined again
    RecentAddresses::Remember({0x0A000005u, 7000});  // another port is another host
    const std::vector<Address> recent = RecentAddresses::Load();
    ASSERT_EQ(recent.size(), 10u);
    EXPECT_EQ(recent[0].Text(), "10.0.0.5:7000");
    EXPECT_EQ(recent[1].Text(), "10.0.0.5:7777");
    EXPECT_EQ(recent[2].Text(), "10.0.0.12:7777");
    EXPECT_EQ(recent[9].Text(), "10.0.0.4:7777") << "the three oldest fell off";
    for (size_t i = 0; i < recent.size(); ++i) {
        for (size_t j = i + 1; j < recent.size(); ++j) {
            EXPECT_NE(recent[i], recent[j]) << i << " and " << j;
        }
    }
}

// Slots 0 to 3 each break one rule: no usable address, a port stored as a float, a port above
// 65535, and no port. The good entry in slot 4 shows that loading goes on past them.
TEST_F(RecentAddressesTest, AStoredEntryThatIsNoAddressIsSkippedWithAWarningNamingIt) {
    PlayerPrefs::SetInt(RecentAddresses::AddressKey(0), 0);  // 0.0.0.0 is nobody's host
    PlayerPrefs::SetInt(RecentAddresses::PortKey(0), 7777);
    PlayerPrefs::SetInt(RecentAddresses::AddressKey(1), 0x7F000001);
    PlayerPrefs::SetFloat(RecentAddresses::PortKey(1), 7777.5f);
    PlayerPrefs::SetInt(RecentAddresses::AddressKey(2), 0x7F000001);
    PlayerPrefs::SetInt(RecentAddresses::PortKey(2), 70000);
    PlayerPrefs::SetInt(RecentAddresses::AddressKey(3), 0x7F000001);  // no port
    PlayerPrefs::SetInt(RecentAddresses::AddressKey(4), 0x7F000001);
    PlayerPrefs::SetInt(RecentAddresses::PortKey(4), 7777);
    // Begun after the store is filled, so that it hears only what Load says.
    Log::Capture log;
    const std::vector<Address> recent = RecentAddresses::Load();
    ASSERT_EQ(recent.size(), 1u);
    EXPECT_EQ(recent[0].Text(), "127.0.0.1:7777");
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(log.Contains(RecentAddresses::AddressKey(i))) << i << ": " << log.Text();
    }
    // Exactly one warning for each damaged slot, and none for the empty slots after the fifth.
    EXPECT_EQ(log.Count(Log::Level::Warning), 4) << log.Text();

    // Remembering writes a clean list over the damaged one.
    RecentAddresses::Remember({0xC0A80114u, 7777});
    ASSERT_EQ(RecentAddresses::Load().size(), 2u);
    // Two entries now fill slots 0 and 1, so the old key of slot 2 has to be erased, not just left
    // unread.
    EXPECT_FALSE(PlayerPrefs::HasKey(RecentAddresses::AddressKey(2)));
}

}  // namespace
}  // namespace orbrace
