/*
 * Runs input inside a live test engine, from scripted key events to what a component sees in
 * Update. The fixture installs a scripted backend and a component that turns a held axis into
 * steps; the tests advance frames and compare the steps it recorded. The configuration tests
 * instead check which bindings are in force, and what is logged, when input.json is broken or
 * missing, and compare the shipped file with the built-in defaults.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputManager.h"
#include "platform/input/ScriptedInput.h"
#include "platform/log/Log.h"
#include "support/TestEngine.h"

namespace orbrace {
namespace {

using test::TestEngine;

// Frames of 1/16 s: exact in binary, so accumulated frame times compare exactly.
constexpr double FRAME = 1.0 / 16.0;

// Reads an axis the way the cursor players do: a step on the frame the axis is pushed, then
// one step every `interval` seconds of game time while it stays pushed, the value of a step
// being the smoothed axis.
class StepCounter final : public Component {
public:
    std::vector<float> steps;
    // Numbers of the Update calls that made a step, counted from 0 so that they can be compared
    // with the frames given to the script's At().
    std::vector<long> stepFrames;
    float interval = 0.2f;

    void Update() override {
        // The raw axis decides whether a key is held. The smoothed one stays away from 0 for a
        // while after release, so it would hide a gap of one frame between two pushes.
        const bool held = Input::GetAxisRaw("Vertical") != 0.0f;
        bool trigger = false;
        if (held && !pressing_) {
            pressing_ = true;
            timeSpend_ = 0.0f;
            trigger = true;
        } else if (held) {
            // This is scaled game time, so it adds nothing while the time scale is 0 and a held
            // axis then does not repeat.
            timeSpend_ += Time::deltaTime();
            if (timeSpend_ >= interval) {
                // Carrying the remainder over keeps the average pace at one step per interval.
                // With a reset to 0, a key held for frames 0 to 7 would have only 0.1875 s on the
                // clock at frame 7 and its last step would be missing.
                timeSpend_ -= interval;
                trigger = true;
            }
        } else {
            // The timer is left as it is here, because the next push sets it to 0.
            pressing_ = false;
        }
        if (trigger) {
            steps.push_back(Input::GetAxis("Vertical"));
            stepFrames.push_back(frame_);
        }
        ++frame_;
    }

private:
    bool pressing_ = false;
    float timeSpend_ = 0.0f;
    long frame_ = 0;
};

class InputEngineTest : public ::testing::Test {
protected:
    // The order of these members matters: the engine must exist before the scene and the input
    // manager can be reached, and the scene before the counter is added. SetBackend takes over the
    // scripted backend and returns a reference to it, so the reference must not be used after
    // another backend is set.
    TestEngine t;
    Scene& scene = t.EmptyScene();
    ScriptedInput& script = Input::Manager()->SetBackend(std::make_unique<ScriptedInput>());
    StepCounter& counter = scene.CreateObject("Counter").AddComponent<StepCounter>();
};

TEST_F(InputEngineTest, HeldAxisStepsOnPushThenAtEachInterval) {
    // Held for 8 frames of 1/16 s = 0.5 s. Time held at each later frame: 1/16, 2/16, 3/16,
    // 4/16 >= 0.2 (step, 0.05 left), 0.05 + 1/16, + 2/16, + 3/16 = 0.2375 (step).
    script.At(0).PressKey(KeyCode::UpArrow).At(8).ReleaseKey(KeyCode::UpArrow);
    // Frames 8 and 9 run after the release, to show that no further step follows.
    t.Frames(10, FRAME);
    EXPECT_EQ(counter.stepFrames, (std::vector<long>{0, 4, 7}));
    ASSERT_EQ(counter.steps.size(), 3u);
    // On the push frame the smoothed value has already left 0 (3/s for 1/16 s) on the right side.
    EXPECT_FLOAT_EQ(counter.steps[0], 3.0f / 16.0f);
    EXPECT_GT(counter.steps[1], 0.0f);
}

TEST_F(InputEngineTest, ReleasingForOneFrameStepsAgainAtOnceInTheOtherDirection) {
    // On frame 2 neither key is down. The counter needs that frame to clear pressing_; going
    // straight from up to down would keep the raw axis non-zero and count as the same hold.
    script.At(0).PressKey(KeyCode::UpArrow).At(2).ReleaseKey(KeyCode::UpArrow);
    script.At(3).PressKey(KeyCode::DownArrow);
    t.Frames(4, FRAME);
    EXPECT_EQ(counter.stepFrames, (std::vector<long>{0, 3}));
    ASSERT_EQ(counter.steps.size(), 2u);
    EXPECT_LT(counter.steps[1], 0.0f);  // the axis was still positive when down was pushed
}

TEST_F(InputEngineTest, PausedGameStepsOnPushButDoesNotRepeat) {
    Time::SetTimeScale(0.0f);
    script.At(0).PressKey(KeyCode::W);
    t.Frames(20, FRAME);
    // Restored before the checks because at(0) throws when no step was recorded, which would skip
    // a reset placed after it.
    Time::SetTimeScale(1.0f);
    EXPECT_EQ(counter.stepFrames, (std::vector<long>{0}));
    EXPECT_FLOAT_EQ(counter.steps.at(0), 3.0f / 16.0f);  // smoothing runs on real time
}

TEST_F(InputEngineTest, GameReadsTheKeysOfThisFrameThroughTheFacade) {
    // Script frames count from 0, so this tap shows on the second Frame() call: down on frame 1
    // and up on frame 2.
    script.At(1).TapKey(KeyCode::P).TapKey(KeyCode::Escape);
    t.Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::P));
    t.Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::P));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::anyKeyDown());
    t.Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::P));
    EXPECT_FALSE(Input::GetKey(KeyCode::P));
}

// An asset folder of its own holding one input.json.
class AssetFolder {
public:
    // Must be called from a running test, since current_test_info() is null outside one. An empty
    // string creates the folder without an input.json.
    explicit AssetFolder(const std::string& inputJson) {
        root_ =
            std::filesystem::temp_directory_path() /
            ("orbrace-input-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // This also creates the root folder itself, as the parent of "scenes".
        std::filesystem::create_directories(root_ / "scenes");
        if (!inputJson.empty()) {
            // The temporary stream is closed at the end of the statement, so the text is written
            // out before an engine reads it.
            std::ofstream(root_ / "input.json") << inputJson;
        }
    }
    ~AssetFolder() { std::filesystem::remove_all(root_); }
    const std::filesystem::path& Root() const { return root_; }

private:
    std::filesystem::path root_;
};

TEST(InputConfigFile, BrokenFileFallsBackToTheBuiltInBindingsAndSaysWhere) {
    struct Case {
        const char* json;
        // The text expected right after the file path: the place inside the JSON, then the reason.
        // List positions count from 0, so /buttons/Fire1/1 is the second key name.
        const char* where;
    };
    const Case cases[] = {
        {R"({"axes": {"Vertical": {"positive": ["up"], "sensitivity": "fast"}}})",
         ": /axes/Vertical/sensitivity: expected a number"},
        {R"({"buttons": {"Fire1": ["return", "warp"]}})",
         ": /buttons/Fire1/1: unknown key name \"warp\""},
        {R"({"axes": {"V": {"joystickAxis": {"joystick": 5, "axis": 1}}}})",
         ": /axes/V/joystickAxis/joystick: 5 is outside 0 to 4"},
        {R"({"axes": {"V": {"deadZone": 0.5}}})",
         ": /axes/V: the axis has no keys and no joystick axis"},
        {R"({"bindings": {}})", ": /bindings: unknown key \"bindings\""},
        {R"({"buttons": )", ": not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        AssetFolder folder(c.json);
        // Capturing must start before the engine is built, because the file is read during its
        // construction. The engine, declared last, is also destroyed before the folder is deleted.
        Log::Capture capture;
        TestEngine t(folder.Root());
        const std::string file = (folder.Root() / "input.json").string();
        EXPECT_TRUE(capture.Contains(file + c.where)) << capture.Text();
        EXPECT_TRUE(capture.Contains("using the built-in input bindings"));
        EXPECT_EQ(capture.Count(Log::Level::Error), 1);

        // The game still plays with the defaults.
        t.EmptyScene();
        auto& script = Input::Manager()->SetBackend(std::make_unique<ScriptedInput>());
        // Neither key is named in the broken files, so a reaction to them can only come from the
        // built-in bindings.
        script.At(0).PressKey(KeyCode::Space).PressKey(KeyCode::S);
        t.Frame();
        EXPECT_TRUE(Input::GetButtonDown("Fire1"));
        EXPECT_LT(Input::GetAxis("Vertical"), 0.0f);
    }
}

TEST(InputConfigFile, MissingFileFallsBackAndIsLogged) {
    AssetFolder folder("");
    Log::Capture capture;
    TestEngine t(folder.Root());
    EXPECT_TRUE(capture.Contains("input.json not found")) << capture.Text();
    EXPECT_NE(Input::Manager()->Config().FindButton("Fire1"), nullptr);
}

// Compares the keys of each name and whether it has a joystick axis, but not sensitivity, gravity
// or axis numbers, so those may differ between the file and the defaults.
TEST(InputConfigFile, ShippedFileBindsEveryNameTheGameUsesLikeTheDefaults) {
    auto shipped = InputConfig::LoadFile(test::GameAssets() / "input.json");
    // An ASSERT, because Value() is read from here on and a failed load has none to give.
    ASSERT_TRUE(shipped.Ok()) << shipped.ErrorMessage();
    const InputConfig defaults = InputConfig::Defaults();
    std::vector<std::string> axes = {"Vertical"};
    std::vector<std::string> buttons = {"Fire1", "Click"};
    for (int j = 1; j <= 4; ++j) {
        axes.push_back("VerticalJoystick" + std::to_string(j));
        buttons.push_back("Fire1Joystick" + std::to_string(j));
    }
    for (const std::string& name : axes) {
        const AxisBinding* a = shipped.Value().FindAxis(name);
        const AxisBinding* d = defaults.FindAxis(name);
        ASSERT_NE(a, nullptr) << name;
        ASSERT_NE(d, nullptr) << name;
        EXPECT_EQ(a->positive, d->positive) << name;
        EXPECT_EQ(a->negative, d->negative) << name;
        EXPECT_EQ(a->joystickAxis.has_value(), d->joystickAxis.has_value()) << name;
    }
    for (const std::string& name : buttons) {
        const ButtonBinding* b = shipped.Value().FindButton(name);
        const ButtonBinding* d = defaults.FindButton(name);
        ASSERT_NE(b, nullptr) << name;
        ASSERT_NE(d, nullptr) << name;
        EXPECT_EQ(b->keys, d->keys) << name;
    }
    // Fixed expectations as well, since the comparison above would pass if both sides held the
    // same wrong key.
    EXPECT_EQ(shipped.Value().FindButton("Fire1Joystick3")->keys,
              std::vector<KeyCode>{KeyCode::Joystick3Button0});
    EXPECT_EQ(shipped.Value().FindButton("Click")->keys, std::vector<KeyCode>{KeyCode::Mouse0});
}

}  // namespace
}  // namespace orbrace
