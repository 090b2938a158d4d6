// A line of the join form as a gamepad's character picker and SetText fill it.
#include <gtest/gtest.h>

#include "front_end/TextEntry.h"
#include "platform/input/KeyCode.h"
#include "support/TestEngine.h"

namespace orbrace {
namespace {

using Kind = TextEntry::Kind;

TEST(TextEntry, ThePickerWalksTheFieldsCharactersRoundWithDeleteLast) {
    // Each pick: the picker's steps, then the south button.
    const struct {
        Kind kind;
        const char* start;
        std::vector<int> picks;
        const char* text;
    } cases[] = {
        {Kind::Address, "", {1, 1, 5}, "127"},
        {Kind::Address, "", {-2}, "."},         // back past the delete choice to the dot
        {Kind::Address, "12", {-1}, "1"},       // the last choice deletes
        {Kind::Address, "", {-1}, ""},          // deleting nothing leaves nothing
        {Kind::Port, "", {-1, 0}, ""},          // ten digits and delete, which stays picked
        {Kind::Port, "", {12}, "1"},            // eleven choices round
        {Kind::Port, "6553", {5, 0}, "65535"},  // and a sixth digit does not fit
        {Kind::Name, "", {26}, "a"},
        {Kind::Password, "", {0, 0}, "AA"},
    };
    for (const auto& c : cases) {
        TextEntry entry(c.kind, 5);
        entry.SetText(c.start);
        for (const int step : c.picks) {
            entry.StepPicker(step);
            entry.TakePicked();
        }
        EXPECT_EQ(entry.Text(), c.text) << c.start;
    }
}

TEST(TextEntry, KeepsOnlyItsCharactersWithinItsLengthAndHidesAPassword) {
    TextEntry name(Kind::Name, 16);
    name.SetText("Zo\xC3\xAB <b>!\tAnn_1");
    EXPECT_EQ(name.Text(), "Zo bAnn_1");
    TextEntry port(Kind::Port, 5);
    port.SetText("77.77777");
    EXPECT_EQ(port.Text(), "77777");
    EXPECT_EQ(port.Shown(false), "77777");
    EXPECT_EQ(port.Shown(true), "77777_  [0]");
    TextEntry password(Kind::Password, 64);
    password.SetText("secret");
    EXPECT_EQ(password.Shown(false), "******");
    password.StepPicker(-1);
    EXPECT_EQ(password.Shown(true), "******_  [<-]");
}

// Where the keyboard reports what it typed, the player's layout decides the characters, not the
// keys' places on a US keyboard: a French player's A key sits where the US Q does.
TEST(TextEntry, TypesWhatTheKeyboardLayoutTypedNotTheKeysUsPlaces) {
    const struct {
        Kind kind;
        const char* typed;
        const char* text;
    } cases[] = {
        {Kind::Name, "Am\xC3\xA9lie", "Amlie"},  // a letter outside the set is left out
        {Kind::Address, "192.168.0.7", "192.168.0.7"},
        {Kind::Port, "7a7", "77"},
    };
    for (const auto& c : cases) {
        test::TestEngine t;
        TextEntry entry(c.kind, 16);
        // The US keyboard's Q, held while the layout types the text.
        t.Script().PressKey(KeyCode::Q).Type(c.typed);
        t.Frame();
        EXPECT_TRUE(entry.TypeFromKeyboard());
        EXPECT_EQ(entry.Text(), c.text) << c.typed;
        t.Script().ReleaseKey(KeyCode::Q).TapKey(KeyCode::Backspace);
        t.Frame();
        entry.TypeFromKeyboard();
        EXPECT_EQ(entry.Text(), std::string(c.text).substr(0, std::string(c.text).size() - 1));
    }
}

}  // namespace
}  // namespace orbrace
