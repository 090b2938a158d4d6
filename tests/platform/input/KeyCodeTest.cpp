/*
 * Checks the mapping between key names, KeyCode values and their numbers. Good names are tested in
 * both directions, malformed ones must give no key, and the helpers that compute mouse and
 * joystick keys must land on the matching enumerators.
 */
#include <gtest/gtest.h>

#include "platform/input/KeyCode.h"

namespace orbrace {
namespace {

struct NameCase {
    const char* name;
    KeyCode key;
    int code;  // the documented number, written out by hand
};

TEST(KeyCode, NamesReadTheDocumentedKeysAndRoundTrip) {
    const NameCase cases[] = {
        {"space", KeyCode::Space, 32},
        {"return", KeyCode::Return, 13},
        {"escape", KeyCode::Escape, 27},
        {"p", KeyCode::P, 112},
        {"w", KeyCode::W, 119},
        {"0", KeyCode::Alpha0, 48},
        {"up", KeyCode::UpArrow, 273},
        {"down", KeyCode::DownArrow, 274},
        {"enter", KeyCode::KeypadEnter, 271},
        {"[3]", KeyCode::Keypad3, 259},
        {"f12", KeyCode::F12, 293},
        {"left shift", KeyCode::LeftShift, 304},
        {"mouse 0", KeyCode::Mouse0, 323},
        {"mouse 6", KeyCode::Mouse6, 329},
        {"joystick button 19", KeyCode::JoystickButton19, 349},
        {"joystick 1 button 0", KeyCode::Joystick1Button0, 350},
        {"joystick 2 button 3", KeyCode::Joystick2Button3, 373},
        {"joystick 4 button 19", KeyCode::Joystick4Button19, 429},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeyCodeFromName(c.name), c.key);
        // Joystick buttons are numbered in blocks of 20 from 330, with block 0 for any joystick:
        // joystick 2 button 3 is 330 + 2 * 20 + 3 = 373.
        EXPECT_EQ(static_cast<int>(c.key), c.code);
        EXPECT_EQ(KeyCodeName(c.key), c.name);
    }
    // Reading ignores case, while KeyCodeName writes lower case.
    EXPECT_EQ(KeyCodeFromName("Left Shift"), KeyCode::LeftShift);
    EXPECT_EQ(KeyCodeFromName("Joystick 3 Button 7"), KeyCode::Joystick3Button7);
}

TEST(KeyCode, MalformedNamesAreRefused) {
    // Several entries lie just outside a range: joysticks run from 1 to 4, their buttons from 0 to
    // 19, function keys from 1 to 12 and mouse buttons from 0 to 6. "joystick button 1x" shows
    // that the whole text has to match, not just its start.
    const char* bad[] = {"",
                         "spacebar",
                         "joystick 5 button 0",
                         "joystick 0 button 1",
                         "joystick 1 button 20",
                         "joystick 1 button",
                         "joystick 1 button -1",
                         "joystick button 1x",
                         "f0",
                         "f13",
                         "mouse 7",
                         "mouse",
                         "[10]",
                         "aa"};
    for (const char* name : bad) {
        EXPECT_FALSE(KeyCodeFromName(name).has_value()) << '"' << name << '"';
    }
}

TEST(KeyCode, JoystickButtonKeysFollowTheNumbering) {
    // Joystick 0 selects the keys that answer to any joystick.
    EXPECT_EQ(JoystickButtonKey(0, 0), KeyCode::JoystickButton0);
    EXPECT_EQ(JoystickButtonKey(1, 19), KeyCode::Joystick1Button19);
    EXPECT_EQ(JoystickButtonKey(4, 0), KeyCode::Joystick4Button0);
    EXPECT_EQ(MouseButtonKey(2), KeyCode::Mouse2);
}

}  // namespace
}  // namespace orbrace
