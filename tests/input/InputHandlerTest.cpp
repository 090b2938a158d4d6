/*
 * Checks that the factory gives each player type its handler, and that handlers and the axis check
 * turn scripted keys and sticks into single steps and confirms. The factory cases need no engine.
 * The frame tests script input first, step the engine one frame, then call Update on the object
 * under test and read its result, in that order, because Update works on the frame just stepped.
 * They share one engine per test and the static time scale, which the fixture puts back.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "input/AxisPressCheck.h"
#include "input/CPUInputHandler.h"
#include "input/ClickInputHandler.h"
#include "input/InputHandler.h"
#include "input/JoystickInputHandler.h"
#include "input/KeyboardInputHandler.h"
#include "platform/core/Time.h"
#include "race_types/PlayerType.h"
#include "support/TestEngine.h"

namespace orbrace {
namespace {

// One row of the factory table. The name becomes the suffix of the test's name, and the joystick
// number is read only when the kind is "joystick".
struct FactoryCase {
    const char* name;
    PlayerType type;
    const char* kind;  // "click", "keyboard", "joystick", "cpu" or "none"
    int joystick;      // for "joystick"
};

class InputHandlerFactoryTest : public ::testing::TestWithParam<FactoryCase> {};

TEST_P(InputHandlerFactoryTest, MakesTheHandlerOfEachPlayerType) {
    const FactoryCase& c = GetParam();
    std::unique_ptr<InputHandler> handler = InputHandler::Factory(c.type);
    // Held as a std::string so that the comparisons below compare text and not the addresses of
    // literals.
    const std::string kind = c.kind;
    if (kind == "none") {
        EXPECT_EQ(handler, nullptr);
        // Leaves before the checks below, which go through the pointer.
        return;
    }
    ASSERT_NE(handler, nullptr);
    // A handler either clicks or has a cursor, never both: the two expectations are exact
    // opposites. "click" has no branch of its own further down, so these flags are its whole
    // check.
    EXPECT_EQ(handler->CanClick(), kind == "click");
    EXPECT_EQ(handler->HasCursor(), kind != "click");
    if (kind == "keyboard") {
        EXPECT_NE(dynamic_cast<KeyboardInputHandler*>(handler.get()), nullptr);
    } else if (kind == "cpu") {
        EXPECT_NE(dynamic_cast<CPUInputHandler*>(handler.get()), nullptr);
    } else if (kind == "joystick") {
        // The number must reach the names of both the button and the axis. Joystick3, for example,
        // reads "Fire1Joystick3" and "VerticalJoystick3", and a mix-up here would let one player
        // steer another's menu.
        auto* joystick = dynamic_cast<JoystickInputHandler*>(handler.get());
        ASSERT_NE(joystick, nullptr);
        EXPECT_EQ(joystick->number, c.joystick);
        EXPECT_EQ(joystick->fire1Name, "Fire1Joystick" + std::to_string(c.joystick));
        ASSERT_NE(joystick->verticalAxisPressCheck, nullptr);
        EXPECT_EQ(joystick->verticalAxisPressCheck->axis(),
                  "VerticalJoystick" + std::to_string(c.joystick));
        EXPECT_FLOAT_EQ(joystick->verticalAxisPressCheck->interval(), 0.2f);
    }
}

// The last two rows cast 10 and -1, which no other row uses, to show that an unknown type gives
// null and not some default handler. GoogleTest takes only letters, digits and underscores in the
// generated names, so the minus sign is spelled out.
INSTANTIATE_TEST_SUITE_P(
    PlayerTypes, InputHandlerFactoryTest,
    ::testing::Values(FactoryCase{"None", PlayerType::None, "none", 0},
                      FactoryCase{"Click", PlayerType::Click, "click", 0},
                      FactoryCase{"Keyboard", PlayerType::Keyboard, "keyboard", 0},
                      FactoryCase{"Joystick1", PlayerType::Joystick1, "joystick", 1},
                      FactoryCase{"Joystick2", PlayerType::Joystick2, "joystick", 2},
                      FactoryCase{"Joystick3", PlayerType::Joystick3, "joystick", 3},
                      FactoryCase{"Joystick4", PlayerType::Joystick4, "joystick", 4},
                      FactoryCase{"CPUEasy", PlayerType::CPUEasy, "cpu", 0},
                      FactoryCase{"CPUNormal", PlayerType::CPUNormal, "cpu", 0},
                      FactoryCase{"CPUHard", PlayerType::CPUHard, "cpu", 0},
                      FactoryCase{"Unknown10", static_cast<PlayerType>(10), "none", 0},
                      FactoryCase{"UnknownNegative", static_cast<PlayerType>(-1), "none", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Headless engine with the game's input configuration, frames stepped by hand.
class InputFrameTest : public ::testing::Test {
protected:
    void SetUp() override { t.EmptyScene(); }
    // The time scale is static and outlives the fixture. One test sets it to 0, and without this
    // the tests after it would run with time standing still.
    void TearDown() override { Time::SetTimeScale(1.0f); }

    test::TestEngine t;
};

// Frames of 0.1 s are exact in float: two of them add up to the 0.2 s interval exactly.
TEST_F(InputFrameTest, AxisPressCheckStepsOnPressThenOncePerInterval) {
    struct Case {
        const char* name;
        // A double, so that 1.0 / 60.0 is handed to the engine without being rounded to float
        // first.
        double frameSeconds;
        int heldFrames;
        std::vector<int> expectedSteps;  // frames on which a step fires, 0 the press
    };
    const std::vector<Case> cases = {
        // Half a second at 60 frames a second: at once, after 0.2 s and after 0.4 s.
        {"HalfSecondAt60", 1.0 / 60.0, 30, {0, 12, 24}},
        // The accumulated time equal to the interval fires.
        {"EqualToInterval", 0.1, 5, {0, 2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedInput& script = t.Script();
        AxisPressCheck check("Vertical", 0.2f);
        script.At(0).PressKey(KeyCode::UpArrow).At(c.heldFrames).ReleaseKey(KeyCode::UpArrow);
        std::vector<int> steps;
        // Runs three frames past the release to show that nothing fires afterwards. In the second
        // case the key goes up on frame 5, and a step on frame 6 would betray a repeat that went
        // on.
        for (int frame = 0; frame < c.heldFrames + 3; ++frame) {
            t.Frame(c.frameSeconds);
            check.Update();
            // A step lasts one frame: the axis value is there only on the frame that fires and
            // reads exactly 0 on the others, even while the key is still held.
            if (check.triggerFrame()) {
                steps.push_back(frame);
                EXPECT_GT(check.GetAxisOnPress(), 0.0f) << "up is positive";
            } else {
                EXPECT_EQ(check.GetAxisOnPress(), 0.0f);
            }
        }
        EXPECT_EQ(steps, c.expectedSteps);
    }
}

// The key is up on frame 3 only. The press on frame 4 must count as a new one and step at once,
// not wait for the rest of a repeat interval, and frame 5 must stay quiet again.
TEST_F(InputFrameTest, AxisPressCheckFiresAgainAtOnceAfterAOneFrameRelease) {
    ScriptedInput& script = t.Script();
    AxisPressCheck check("Vertical", 0.2f);
    script.At(0).PressKey(KeyCode::DownArrow).At(3).ReleaseKey(KeyCode::DownArrow);
    script.At(4).PressKey(KeyCode::DownArrow);
    std::vector<int> steps;
    for (int frame = 0; frame < 6; ++frame) {
        t.Frame();
        check.Update();
        if (check.triggerFrame()) {
            steps.push_back(frame);
            EXPECT_LT(check.GetAxisOnPress(), 0.0f) << "down is negative";
        }
    }
    EXPECT_EQ(steps, (std::vector<int>{0, 4}));
}

TEST_F(InputFrameTest, AHeldAxisDoesNotRepeatWhileTimeIsFrozen) {
    ScriptedInput& script = t.Script();
    AxisPressCheck check("Vertical", 0.2f);
    script.At(0).PressKey(KeyCode::UpArrow);
    int steps = 0;
    for (int frame = 0; frame < 60; ++frame) {
        // Frame 0 runs at normal speed and gives the press its step. Time freezes before frame 1,
        // so the 59 frames left add nothing to the repeat interval, as it counts scaled time.
        if (frame == 1) {
            Time::SetTimeScale(0.0f);
        }
        t.Frame();
        check.Update();
        steps += check.triggerFrame() ? 1 : 0;
    }
    EXPECT_EQ(steps, 1) << "only the press itself";
}

// Several humans on one machine: each joystick reaches only its own handler, and the
// keyboard only the keyboard's.
TEST_F(InputFrameTest, EachJoystickDrivesOnlyItsOwnHandler) {
    ScriptedInput& script = t.Script();
    for (int device = 1; device <= 4; ++device) {
        // The devices get the ids 101 to 104, which differ from the player numbers on purpose:
        // device 103 is the third one connected and so has to reach Joystick3.
        script.At(0).ConnectJoystick(100 + device);
    }
    std::vector<std::unique_ptr<InputHandler>> handlers;
    handlers.push_back(InputHandler::Factory(PlayerType::Keyboard));
    for (PlayerType type : {PlayerType::Joystick1, PlayerType::Joystick2, PlayerType::Joystick3,
                            PlayerType::Joystick4}) {
        handlers.push_back(InputHandler::Factory(type));
    }
    // One frame passes first so that the joysticks are connected before their buttons and axes are
    // scripted.
    t.Frame();
    // Joystick 3: its south button and its stick pushed down; the keyboard confirms.
    script.At(1).PressJoystickButton(103, 0).SetJoystickAxis(103, 1, 1.0f).TapKey(KeyCode::Return);
    t.Frame();
    for (auto& handler : handlers) {
        handler->Update();
    }
    // Index 0 is the keyboard and index i is joystick i, so the two true entries are the Return
    // key and joystick 3.
    const std::vector<bool> confirms = {true, false, false, true, false};
    for (size_t i = 0; i < handlers.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(handlers[i]->ConfirmTriggered(), confirms[i]);
        // The raw axis is pushed to +1, yet the handler must report a negative value, so the sign
        // is turned round on the way to agree with the arrow keys, where down is negative.
        if (i == 3) {
            EXPECT_LT(handlers[i]->VerticalInputAxisDown(), 0.0f) << "stick down moves down";
        } else {
            EXPECT_EQ(handlers[i]->VerticalInputAxisDown(), 0.0f);
        }
    }
}

TEST_F(InputFrameTest, PointerAndComputerHandlersNeverMoveNorConfirm) {
    ScriptedInput& script = t.Script();
    // The same keys would move and confirm for a keyboard handler, so a zero here means that these
    // two handlers ignore them, not that there was no input.
    script.At(0).PressKey(KeyCode::UpArrow).TapKey(KeyCode::Return);
    ClickInputHandler click;
    CPUInputHandler cpu;
    for (int frame = 0; frame < 3; ++frame) {
        t.Frame();
        // The casts give both entries one type, without which the braced list could not be
        // deduced.
        for (InputHandler* handler :
             {static_cast<InputHandler*>(&click), static_cast<InputHandler*>(&cpu)}) {
            handler->Update();
            EXPECT_EQ(handler->VerticalInputAxisDown(), 0.0f);
            EXPECT_FALSE(handler->ConfirmTriggered());
        }
    }
}

}  // namespace
}  // namespace orbrace
