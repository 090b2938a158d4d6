/*
 * Plays scripted device changes into an InputManager and checks what it reports for axes, buttons,
 * keys, joysticks, the pointer and touches. A test usually loads its bindings through Use, queues
 * changes on the script for numbered frames, then calls Frame once per step and reads the manager.
 * Frames count from 0, so what is queued with At(n) shows after call n + 1 of Frame; adding or
 * dropping a Frame call shifts the expectations that follow it. Joystick and touch checks also
 * depend on numbers and list positions that earlier frames settled.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

#include "platform/input/InputManager.h"
#include "platform/input/ScriptedInput.h"
#include "platform/log/Log.h"

namespace orbrace {
namespace {

// A manager fed by a script, advanced by hand with a fixed frame time.
class InputManagerTest : public ::testing::Test {
protected:
    // Parsing yields either a config or an error text. The assertion leaves this function before
    // Value() is read on a failed parse, which is why the function has to return void.
    void Use(const char* bindings) {
        auto config = InputConfig::Parse(nlohmann::json::parse(bindings), "test bindings");
        ASSERT_TRUE(config.Ok()) << config.ErrorMessage();
        manager.SetConfig(config.Value());
    }
    // The expected axis values are worked out for this 0.1 s step; another default changes them
    // all.
    void Frame(float seconds = 0.1f) { manager.Advance(seconds); }

    // Must stay declared above `script`: members are initialised in order of declaration, and the
    // reference below comes out of a call on this manager. The null backend only fills the place
    // until that call.
    InputManager manager{std::make_unique<NullInputBackend>()};
    // The manager owns the scripted backend; this reference lets a test queue changes on it and is
    // good only as long as that backend stays set.
    ScriptedInput& script = manager.SetBackend(std::make_unique<ScriptedInput>());
};

TEST_F(InputManagerTest, KeyAxisMovesAtSensitivityReturnsAtGravityAndSnapsOnReversal) {
    // Sensitivity 2/s and gravity 4/s at 0.1 s frames: steps of 0.2 towards a held key and of
    // 0.4 back to rest. Both axes read the same keys; only "Snapping" jumps to 0 on reversal.
    Use(R"({"axes": {
        "Snapping": {"positive": ["up"], "negative": ["down"], "sensitivity": 2, "gravity": 4, "snap": true},
        "Gliding":  {"positive": ["up"], "negative": ["down"], "sensitivity": 2, "gravity": 4, "snap": false}}})");
    script.At(0).PressKey(KeyCode::UpArrow);
    // The swap happens within one frame, so the axes see a direct reversal with no frame at rest
    // between.
    script.At(4).ReleaseKey(KeyCode::UpArrow).PressKey(KeyCode::DownArrow);
    script.At(7).ReleaseKey(KeyCode::DownArrow);

    struct Expected {
        float snapping, gliding, raw;
    };
    // Frame 4 reverses at 0.8: "Snapping" drops to 0 and steps to -0.2 in that same frame, while
    // "Gliding" only comes down to 0.6. Frame 7 has no key held: "Snapping" returns from -0.6 by
    // 0.4 to -0.2, and "Gliding", at 0.2, stops at 0 instead of overshooting to -0.2.
    const Expected frames[] = {
        {0.2f, 0.2f, 1.0f},   {0.4f, 0.4f, 1.0f},   {0.6f, 0.6f, 1.0f},   {0.8f, 0.8f, 1.0f},
        {-0.2f, 0.6f, -1.0f}, {-0.4f, 0.4f, -1.0f}, {-0.6f, 0.2f, -1.0f}, {-0.2f, 0.0f, 0.0f},
        {0.0f, 0.0f, 0.0f},   {0.0f, 0.0f, 0.0f},
    };
    for (size_t i = 0; i < std::size(frames); ++i) {
        Frame();
        SCOPED_TRACE(testing::Message() << "frame " << i);
        // The smoothed values add up rounded float steps and need a tolerance; the raw value of a
        // key axis is exactly -1, 0 or 1.
        EXPECT_NEAR(manager.GetAxis("Snapping"), frames[i].snapping, 1e-5f);
        EXPECT_NEAR(manager.GetAxis("Gliding"), frames[i].gliding, 1e-5f);
        EXPECT_EQ(manager.GetAxisRaw("Snapping"), frames[i].raw);
    }
}

TEST_F(InputManagerTest, HeldAxisSettlesAtOneAndBothKeysCancel) {
    Use(R"({"axes": {"V": {"positive": ["up", "w"], "negative": ["down", "s"], "sensitivity": 3, "gravity": 3}}})");
    // W and S are the second keys of their lists, so this also shows that a key other than the
    // first moves the axis.
    script.At(0).PressKey(KeyCode::W).At(5).PressKey(KeyCode::S);
    for (int i = 0; i < 5; ++i) {
        Frame();
    }
    EXPECT_FLOAT_EQ(manager.GetAxis("V"), 1.0f);  // 0.3 a frame, capped at 1
    Frame();
    EXPECT_EQ(manager.GetAxisRaw("V"), 0.0f);
    EXPECT_NEAR(manager.GetAxis("V"), 0.7f, 1e-5f);  // both held: gravity takes it back
}

TEST_F(InputManagerTest, KeysAndButtonsReportPressHoldAndReleasePerFrame) {
    Use(R"({"buttons": {"Fire1": ["return", "space"]}})");
    // The two holds overlap: Space covers frames 1 to 3 and Return frames 2 to 4. The key's
    // release therefore shows in frame 4, but the button's only in frame 5, and Return joining in
    // frame 2 gives no second buttonDown.
    script.At(1).PressKey(KeyCode::Space);
    script.At(2).PressKey(KeyCode::Return);
    script.At(4).ReleaseKey(KeyCode::Space);
    script.At(5).ReleaseKey(KeyCode::Return);

    struct Expected {
        bool key, keyDown, keyUp, button, buttonDown, buttonUp;
    };
    // Fire1 goes down with the first of its keys and up with the last.
    const Expected frames[] = {
        {false, false, false, false, false, false}, {true, true, false, true, true, false},
        {true, false, false, true, false, false},   {true, false, false, true, false, false},
        {false, false, true, true, false, false},   {false, false, false, false, false, true},
        {false, false, false, false, false, false},
    };
    for (size_t i = 0; i < std::size(frames); ++i) {
        Frame();
        SCOPED_TRACE(testing::Message() << "frame " << i);
        EXPECT_EQ(manager.GetKey(KeyCode::Space), frames[i].key);
        EXPECT_EQ(manager.GetKeyDown(KeyCode::Space), frames[i].keyDown);
        EXPECT_EQ(manager.GetKeyUp(KeyCode::Space), frames[i].keyUp);
        // Looking the key up by name has to agree with its key code.
        EXPECT_EQ(manager.GetKey("space"), frames[i].key);
        EXPECT_EQ(manager.GetButton("Fire1"), frames[i].button);
        EXPECT_EQ(manager.GetButtonDown("Fire1"), frames[i].buttonDown);
        EXPECT_EQ(manager.GetButtonUp("Fire1"), frames[i].buttonUp);
    }
}

TEST_F(InputManagerTest, JoystickButtonsByNameFollowConnectionOrder) {
    Use(R"({"buttons": {"Fire1Joystick2": ["joystick 2 button 0"]}})");
    // 7, 9 and 11 are device ids, used only by the script. Names such as "joystick 2" count places
    // in order of connection, so device 9 is joystick 2.
    script.At(0).ConnectJoystick(7, "Pad A").ConnectJoystick(9, "Pad B");
    script.At(1).PressJoystickButton(9, 5).PressJoystickButton(9, 0);
    script.At(2).DisconnectJoystick(7);
    script.At(3).ConnectJoystick(11, "Pad C");
    script.At(4).DisconnectJoystick(9);

    Frame();
    EXPECT_EQ(manager.GetJoystickNames(), (std::vector<std::string>{"Pad A", "Pad B"}));
    Frame();
    EXPECT_TRUE(manager.GetKey("joystick 2 button 5"));
    EXPECT_TRUE(manager.GetKeyDown("joystick 2 button 5"));
    EXPECT_TRUE(manager.GetKey("joystick button 5"));  // any joystick
    EXPECT_FALSE(manager.GetKey("joystick 1 button 5"));
    EXPECT_TRUE(manager.GetButtonDown("Fire1Joystick2"));
    Frame();  // joystick 1 unplugged: joystick 2 keeps its number
    // The empty name holds place 1 open; closing the gap would turn Pad B into joystick 1 and
    // break bindings made for joystick 2.
    EXPECT_EQ(manager.GetJoystickNames(), (std::vector<std::string>{"", "Pad B"}));
    EXPECT_TRUE(manager.GetKey("joystick 2 button 5"));
    EXPECT_FALSE(manager.GetKeyDown("joystick 2 button 5"));
    Frame();  // a new pad takes the free number
    EXPECT_EQ(manager.GetJoystickNames(), (std::vector<std::string>{"Pad C", "Pad B"}));
    Frame();  // unplugging releases its buttons
    // Place 2 is now the last one and empty, so the list gets shorter instead of ending in an
    // empty name.
    EXPECT_EQ(manager.GetJoystickNames(), (std::vector<std::string>{"Pad C"}));
    EXPECT_TRUE(manager.GetKeyUp("joystick 2 button 5"));
    EXPECT_TRUE(manager.GetButtonUp("Fire1Joystick2"));
}

TEST_F(InputManagerTest, JoystickAxisReadsPastItsDeadZoneOnItsOwnJoystick) {
    Use(R"({"axes": {
        "VerticalJoystick1": {"joystickAxis": {"joystick": 1, "axis": 1, "invert": true}, "deadZone": 0.2},
        "AnyStick": {"joystickAxis": {"joystick": 0, "axis": 1}, "deadZone": 0.2}}})");
    // Joystick 0 in a binding reads whichever joystick is connected, which is why "AnyStick"
    // follows both devices and "VerticalJoystick1" just the first.
    script.At(0).ConnectJoystick(1).ConnectJoystick(2);
    script.At(1).SetJoystickAxis(1, 1, 0.1f).SetJoystickAxis(2, 1, -0.6f);
    script.At(2).SetJoystickAxis(1, 1, -0.6f).SetJoystickAxis(2, 1, 1.0f);
    Frame();
    Frame();  // inside the dead zone on joystick 1; joystick 2 is not this axis
    EXPECT_EQ(manager.GetAxis("VerticalJoystick1"), 0.0f);
    EXPECT_EQ(manager.GetAxisRaw("VerticalJoystick1"), 0.0f);
    // The range past the dead zone is stretched to start at 0 and still reach 1; the sign of the
    // stick is kept.
    EXPECT_NEAR(manager.GetAxis("AnyStick"), -0.5f, 1e-5f);  // (0.6 - 0.2) / 0.8
    Frame();  // stick pushed up (negative y): +0.5 once inverted, at once, unsmoothed
    EXPECT_NEAR(manager.GetAxis("VerticalJoystick1"), 0.5f, 1e-5f);
    EXPECT_NEAR(manager.GetAxisRaw("VerticalJoystick1"), 0.5f, 1e-5f);
    // Joystick 1 gives -0.5 here and joystick 2 gives 1.0: the larger magnitude is taken, not the
    // sum.
    EXPECT_FLOAT_EQ(manager.GetAxis("AnyStick"), 1.0f);  // the stronger joystick wins
}

// No mouse or finger has shown up until one moves, presses or touches: the event system has
// nothing to hit-test before that, and everything after it.
TEST_F(InputManagerTest, ThePointerIsPresentFromItsFirstMovePressOrTouch) {
    Use(R"({"buttons": {}})");
    script.At(2).PressKey(KeyCode::Space);
    // Frame 3 still expects false: a report of (0, 0) alone does not make the pointer present. The
    // mouse press in frame 4 does, and it stays present with nothing held, whereas the Space key
    // in frame 2 has no effect.
    script.At(3).MovePointer({0.0f, 0.0f});
    script.At(4).PressKey(KeyCode::Mouse1);
    script.At(6).MovePointer({0.0f, 0.0f});
    const bool expected[] = {false, false, false, false, true, true, true};
    for (size_t frame = 0; frame < std::size(expected); ++frame) {
        Frame();
        EXPECT_EQ(manager.Pointer().present, expected[frame]) << "frame " << frame;
    }
}

TEST_F(InputManagerTest, ClickAndFirstFingerDriveThePointer) {
    Use(R"({"buttons": {"Click": ["mouse 0"]}})");
    // One call covers two frames: the press shows in frame 1 and the release in frame 2.
    script.At(1).Click({100.0f, 50.0f});
    script.At(4).TouchDown(3, {10.0f, 20.0f});
    script.At(5).TouchMove(3, {15.0f, 20.0f}).TouchDown(4, {300.0f, 300.0f});
    script.At(6).TouchUp(3);

    Frame();
    EXPECT_FALSE(manager.Pointer().held);
    EXPECT_FALSE(manager.AnyKeyDown());
    Frame();
    // A copy of this frame's state, so it has to be fetched again after each Frame.
    PointerState p = manager.Pointer();
    EXPECT_TRUE(p.pressedThisFrame && p.held && !p.releasedThisFrame);
    EXPECT_EQ(p.position, glm::vec2(100.0f, 50.0f));
    EXPECT_TRUE(manager.GetButtonDown("Click"));
    EXPECT_TRUE(manager.AnyKeyDown());
    Frame();
    p = manager.Pointer();
    EXPECT_TRUE(!p.pressedThisFrame && !p.held && p.releasedThisFrame);
    EXPECT_FALSE(manager.AnyKeyDown());
    Frame();

    Frame();  // frame 4: a finger goes down
    p = manager.Pointer();
    EXPECT_TRUE(p.pressedThisFrame && p.held);
    EXPECT_EQ(p.position, glm::vec2(10.0f, 20.0f));
    ASSERT_EQ(manager.Touches().size(), 1u);
    EXPECT_EQ(manager.Touches()[0].phase, TouchPhase::Began);
    // The first finger also counts as "mouse 0", so a button bound to the mouse answers to touch.
    EXPECT_TRUE(manager.GetButtonDown("Click"));
    Frame();  // the first finger moves, a second one lands: the pointer stays the first
    ASSERT_EQ(manager.Touches().size(), 2u);
    EXPECT_EQ(manager.Touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(manager.Touches()[0].deltaPosition, glm::vec2(5.0f, 0.0f));
    EXPECT_EQ(manager.Touches()[1].phase, TouchPhase::Began);
    EXPECT_EQ(manager.Pointer().position, glm::vec2(15.0f, 20.0f));
    EXPECT_FALSE(manager.Pointer().pressedThisFrame);
    Frame();  // the first finger lifts
    p = manager.Pointer();
    EXPECT_TRUE(p.releasedThisFrame && !p.held);
    // The pointer stays where the first finger left, though the second is still down at (300,
    // 300).
    EXPECT_EQ(p.position, glm::vec2(15.0f, 20.0f));
    // A lifted finger stays listed for one frame, behind those still down. Index 0 is thus the
    // second finger now, and index 1 the one that ended.
    ASSERT_EQ(manager.Touches().size(), 2u);
    EXPECT_EQ(manager.Touches()[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(manager.Touches()[1].phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(manager.Touches().size(), 1u);
}

TEST_F(InputManagerTest, UnknownNamesReadNeutralAndAreLoggedOnce) {
    Log::Capture capture;
    Frame();
    EXPECT_EQ(manager.GetAxis("Horizontal2"), 0.0f);
    EXPECT_EQ(manager.GetAxis("Horizontal2"), 0.0f);
    EXPECT_FALSE(manager.GetButtonDown("Jump"));
    EXPECT_FALSE(manager.GetKey("warp drive"));
    // Four lookups, three errors: the repeated "Horizontal2" is logged the first time only, while
    // "Jump" and "warp drive" add one each.
    EXPECT_EQ(capture.Count(Log::Level::Error), 3);
    EXPECT_TRUE(capture.Contains("\"Horizontal2\""));
}

}  // namespace
}  // namespace orbrace
