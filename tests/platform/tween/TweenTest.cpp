/*
 * Checks the tween engine itself: easing, clocks, delays, loops, relative and blendable changes,
 * sequences, and the ways a tween can end. A test starts tweens on a local value, a transform or a
 * material, advances the engine frame by frame, and compares the result with a value worked out by
 * hand. Since the tweens write straight into their targets, a target has to outlive its tween or
 * the tween has to be killed first. Completion actions are counted in many of the tests, because
 * running one twice or too late is as wrong as a false value.
 */
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweens.h"
#include "support/TestEngine.h"

namespace orbrace {
namespace {

// Frames of 1/64 s keep the clocks exact in binary floating point.
constexpr double STEP = 1.0 / 64.0;

// Each test gets a new engine, an empty scene and one object to move. The pointers are borrowed
// from the engine.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = &t.EmptyScene();
        object = &scene->CreateObject("Animated");
    }
    // The time scale is shared by the whole process; a test that stops the clock would otherwise
    // leave it stopped for the next one.
    void TearDown() override { Time::SetTimeScale(1.0f); }
    // Rounds to the nearest whole number of frames. Run(0.0) gives no frame at all, which one of
    // the sequence cases uses.
    void Run(double seconds) { t.Frames(static_cast<int>(seconds / STEP + 0.5), STEP); }

    test::TestEngine t;
    Scene* scene = nullptr;
    GameObject* object = nullptr;
};

// With no ease set, half the time gives 1 - (1 - 0.5)^2 = 0.75 of the way, so 6 of 8.
TEST_F(TweenTest, DefaultsToOutQuadOnGameTime) {
    float value = 0.0f;
    Tweens::To(&value, 8.0f, 1.0f);
    Run(0.5);
    EXPECT_FLOAT_EQ(value, 8.0f * 0.75f);
    Run(0.5);
    EXPECT_FLOAT_EQ(value, 8.0f);
}

TEST_F(TweenTest, UnscaledTweensGoOnAtTimeScaleZeroAndGameTimeOnesWait) {
    float game = 0.0f;
    float real = 0.0f;
    // Stops game time while real time goes on, as in a paused game. One tween must wait and the
    // other must reach its half.
    Time::SetTimeScale(0.0f);
    Tweens::To(&game, 1.0f, 0.5f).SetEase(Ease::Linear);
    Tweens::To(&real, 1.0f, 0.5f).SetEase(Ease::Linear).SetUnscaled();
    Run(0.25);
    EXPECT_FLOAT_EQ(real, 0.5f);
    EXPECT_FLOAT_EQ(game, 0.0f);
}

TEST_F(TweenTest, KillWithoutCompletingLeavesTheValueAndSkipsTheAction) {
    float a = 0.0f;
    float b = 0.0f;
    int aDone = 0;
    int bDone = 0;
    const TweenHandle ta =
        Tweens::To(&a, 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++aDone; });
    const TweenHandle tb =
        Tweens::To(&b, 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++bDone; });
    Run(0.25);
    ta.Kill();
    // Completing happens inside the call: the value jumps to its end and the action runs before
    // the next line.
    tb.Kill(true);
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_EQ(aDone, 0);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_EQ(bDone, 1);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(tb.IsActive());
    // Well past the planned end of both, to show that neither a late write nor a second completion
    // follows.
    Run(1.0);
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_EQ(bDone, 1);
    tb.Kill(true);  // an ended tween ignores further calls
    EXPECT_EQ(bDone, 1);
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
    GameObject& other = scene->CreateObject("Other");
    Transform& mine = object->GetTransform();
    Tweens::LocalMove(mine, glm::vec3(1.0f), 1.0f);
    Tweens::Scale(mine, 2.0f, 1.0f);
    // The same kind of move on another object, so a kill that matched by kind and not by target
    // would be noticed.
    const TweenHandle theirs = Tweens::LocalMove(other.GetTransform(), glm::vec3(1.0f), 1.0f);
    Run(0.25);
    const glm::vec3 at = mine.LocalPosition();
    EXPECT_EQ(Tweens::KillByTarget(&mine), 2);
    Run(0.25);
    EXPECT_EQ(mine.LocalPosition(), at);
    EXPECT_TRUE(theirs.IsActive());
    // Killed tweens are no longer counted, so asking again finds nothing.
    EXPECT_EQ(Tweens::KillByTarget(&mine), 0);
}

// One moment in the life of a looping tween. `loops` is the total number of rounds, with -1 for
// endless, and `at` is the time in seconds at which the value is read.
struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    double at;
    float expected;
    bool active;
};

// Adds a parameter to the plain fixture, so the loop cases share its engine and its Run.
class TweenLoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

// 0 -> 1 linearly in 0.5 s per round.
TEST_P(TweenLoopTest, RoundsRestartOrGoBackAndForth) {
    const LoopCase& c = GetParam();
    float value = 0.0f;
    int completions = 0;
    const TweenHandle tween = Tweens::To(&value, 1.0f, 0.5f)
                                  .SetEase(Ease::Linear)
                                  .SetLoops(c.loops, c.type)
                                  .OnComplete([&] { ++completions; });
    Run(c.at);
    EXPECT_NEAR(value, c.expected, 1e-5);
    EXPECT_EQ(tween.IsActive(), c.active);
    // The action belongs to the end of the last round; the turns between rounds must not run it.
    EXPECT_EQ(completions, c.active ? 0 : 1);
}

// For example, 20.875 s is 41 full rounds and 0.375 s more. Round 41, counted from 0, goes
// backwards, so the value is 1 - 0.75 = 0.25. Two yoyo rounds end where they began, at 0;
// restarting rounds end at 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, TweenLoopTest,
    ::testing::Values(LoopCase{"YoyoThere", 2, LoopType::Yoyo, 0.25, 0.5f, true},
                      LoopCase{"YoyoTurn", 2, LoopType::Yoyo, 0.5, 1.0f, true},
                      LoopCase{"YoyoBack", 2, LoopType::Yoyo, 0.75, 0.5f, true},
                      LoopCase{"YoyoEndsAtStart", 2, LoopType::Yoyo, 1.0, 0.0f, false},
                      LoopCase{"YoyoForeverBack", -1, LoopType::Yoyo, 20.875, 0.25f, true},
                      LoopCase{"RestartThird", 3, LoopType::Restart, 1.25, 0.5f, true},
                      LoopCase{"RestartEndsAtEnd", 3, LoopType::Restart, 2.0, 1.0f, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Frames of 1/60 s, which do not divide the rounds of 0.3 s: a tween must cross from round
// to round (and stop) where the closed formula says, whatever frame lands near the turn.
// A tween of a plain float is shown without its virtual step; through a getter and a setter
// the same tween takes the general way. Both must show the same bits at every frame.
TEST_F(TweenTest, APlainFloatShowsTheSameValuesAsThroughAnAccessor) {
    struct Case {
        const char* name;
        std::function<void(const TweenHandle&)> setUp;
    };
    // Its last key is at 2, not 1, so the curve case also covers scaling the tween's time to the
    // key times.
    const AnimationCurve curve = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 1.0f);
    const std::vector<Case> cases = {
        {"default ease", [](const TweenHandle&) {}},
        {"yoyo InOutSine forever",
         [](const TweenHandle& h) { h.SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo); }},
        {"three restarts OutBounce",
         [](const TweenHandle& h) { h.SetEase(Ease::OutBounce).SetLoops(3); }},
        {"delayed relative InBack",
         [](const TweenHandle& h) { h.SetEase(Ease::InBack).SetDelay(0.3f).SetRelative(); }},
        {"curve, yoyo twice",
         [&curve](const TweenHandle& h) { h.SetEase(curve).SetLoops(2, LoopType::Yoyo); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both tweens start from the same value and get the same set-up. They differ just in how
        // the value is reached: by a pointer or through two functions.
        float direct = 2.0f;
        float viaAccessor = 2.0f;
        const TweenHandle plain = Tweens::To(&direct, -5.0f, 0.7f);
        const TweenHandle accessed =
            Tweens::To<float>([&viaAccessor] { return viaAccessor; },
                              [&viaAccessor](const float& v) { viaAccessor = v; }, -5.0f, 0.7f);
        c.setUp(plain);
        c.setUp(accessed);
        // 200 frames are about 3.3 s, longer than the three restarts of 0.7 s, so the finite cases
        // are also compared after they have ended.
        for (int frame = 0; frame < 200; ++frame) {
            t.Frames(1, 1.0 / 60.0);
            // Compares the bits, so even a difference in the last place or in the sign of zero
            // counts. It is an assertion because one difference would repeat in the following
            // frames.
            ASSERT_EQ(std::bit_cast<uint32_t>(direct), std::bit_cast<uint32_t>(viaAccessor))
                << "frame " << frame;
        }
        // The endless case would go on writing to the two floats after they go out of scope at the
        // end of this pass.
        plain.Kill();
        accessed.Kill();
    }
}

TEST_F(TweenTest, RoundsFollowTheClockAtFramesThatDoNotFitThem) {
    struct Case {
        int loops;
        LoopType type;
        float delay;
    };
    const Case cases[] = {{-1, LoopType::Yoyo, 0.0f},
                          {-1, LoopType::Restart, 0.1f},
                          {5, LoopType::Yoyo, 0.1f},
                          {4, LoopType::Restart, 0.0f}};
    constexpr double FRAME = 1.0 / 60.0;
    constexpr double ROUND = 0.3;
    for (const Case& c : cases) {
        float value = 0.0f;
        const TweenHandle tween = Tweens::To(&value, 1.0f, static_cast<float>(ROUND))
                                      .SetEase(Ease::Linear)
                                      .SetDelay(c.delay)
                                      .SetLoops(c.loops, c.type);
        int frames = 0;
        // Absolute frame numbers. The loop advances by the difference from the last one, so one
        // tween is followed through all six.
        for (const int at : {7, 25, 100, 131, 250, 601}) {
            t.Frames(at - frames, FRAME);
            frames = at;
            // The time spent in the rounds: the delay is taken off, and while it lasts the result
            // stays at 0.
            const double local = std::max(0.0, at * FRAME - c.delay);
            // Five rounds of 0.3 s after a delay of 0.1 s, for example, are over at frame 100:
            // 1.667 - 0.1 = 1.567, which is past 1.5.
            const bool ended = c.loops > 0 && local >= c.loops * ROUND;
            // An ended tween is held at the end of its last round instead of opening a new one. In
            // the same example that is round 4.
            const int round = ended ? c.loops - 1 : static_cast<int>(std::floor(local / ROUND));
            const double position = ended ? ROUND : local - round * ROUND;
            // Even rounds of a yoyo go forward and odd ones back. Endless at frame 25, the tween
            // is 0.117 s into round 1 and shows 1 - 0.389 = 0.611.
            const bool forward = c.type == LoopType::Restart || round % 2 == 0;
            const double expected = forward ? position / ROUND : 1.0 - position / ROUND;
            EXPECT_NEAR(value, expected, 1e-4) << c.loops << " at frame " << at;
            EXPECT_EQ(tween.IsActive(), !ended) << c.loops << " at frame " << at;
        }
        // Needed for the endless cases, whose target is a local of this pass.
        tween.Kill();
    }
}

// Each tween logs its writes: tweens update in the order they were created, also after
// tweens among them ended and new ones were added behind them.
TEST_F(TweenTest, TweensRunInCreationOrderAfterOthersEnded) {
    std::vector<char> order;
    // The setter ignores the value and notes the name, so the list shows which tweens wrote and in
    // which order.
    const auto logged = [&](char name, float duration = 1.0f) {
        return Tweens::To<float>([] { return 0.0f; },
                                 [&order, name](const float&) { order.push_back(name); }, 1.0f,
                                 duration);
    };
    logged('a', 0.0f);  // ends on its first frame
    logged('b');
    const TweenHandle c = logged('c');
    logged('d');
    t.Frame(STEP);
    // Leaves a gap in the middle before a new tween is added. Putting the new one in the gap, or
    // moving the last one there, would change the order checked below.
    c.Kill();
    logged('e');
    for (int frame = 0; frame < 2; ++frame) {
        // Cleared before each frame, so the string holds one frame's writes.
        order.clear();
        t.Frame(STEP);
        EXPECT_EQ(std::string(order.begin(), order.end()), "bde") << frame;
    }
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheStartValueIsReadWhenTheRoundBegins) {
    float value = 0.0f;
    Tweens::To(&value, 1.0f, 0.5f).SetEase(Ease::Linear).SetDelay(0.25).SetRelative();
    // Still inside the delay, so the tween has not read its start value yet.
    Run(0.125);
    value = 10.0f;  // changed during the delay: the tween starts from here
    // Brings the time to 0.5 s: the delay is over and half of the round has passed, so half of the
    // relative 1 is added to 10.
    Run(0.375);
    EXPECT_FLOAT_EQ(value, 10.5f);
}

// Two blendable moves on one value add their changes: +1 over 1 s and +2 over 0.5 s.
TEST_F(TweenTest, BlendableTweensMoveOneValueTogether) {
    float value = 10.0f;
    // Blendable tweens add what changed since their last frame. If they wrote start plus change,
    // the later of the two would wipe out the other's share.
    Tweens::To(&value, 1.0f, 1.0f).SetEase(Ease::Linear).SetRelative().SetBlendable();
    Tweens::To(&value, 2.0f, 0.5f).SetEase(Ease::Linear).SetRelative().SetBlendable();
    Run(0.25);
    EXPECT_FLOAT_EQ(value, 10.0f + 0.25f + 1.0f);
    Run(0.25);
    EXPECT_FLOAT_EQ(value, 10.0f + 0.5f + 2.0f);
    // The second tween ended at 0.5 s and its 2 stays in the value. The first adds its last half,
    // giving 10 + 1 + 2.
    Run(0.5);
    EXPECT_FLOAT_EQ(value, 13.0f);
}

// The race camera: a blendable sink of the height while a spin sets x and z every frame.
TEST_F(TweenTest, BlendableMoveKeepsOtherMovementsOfTheSamePosition) {
    Transform& camera = object->GetTransform();
    camera.SetPosition({0.0f, 10.0f, 0.0f});
    Tweens::Move(camera, {0.0f, -4.0f, 0.0f}, 1.0f)
        .SetEase(Ease::Linear)
        .SetRelative()
        .SetBlendable()
        .SetUnscaled();
    // Writes the whole position but takes the height from the camera as it is, so what the sink
    // has done so far is kept.
    Tweens::Value(0.0f, 1.0f, 1.0f, [&](float r) {
        glm::vec3 p = camera.Position();
        camera.SetPosition({r * 3.0f, p.y, r * 5.0f});
    }).SetEase(Ease::Linear);
    Run(0.5);
    EXPECT_NEAR(camera.Position().x, 1.5f, 1e-5);
    // Half of the relative -4 has been added to 10. An absolute move would have had a target of -4
    // and a height of 3 here.
    EXPECT_NEAR(camera.Position().y, 8.0f, 1e-5);
    EXPECT_NEAR(camera.Position().z, 2.5f, 1e-5);
}

// An endless sequence of relative moves: up 0.2 over 0.25 s, then down 0.1 over 0.25 s.
// Each round rewinds to the first start; reading the start again each round would climb
// 0.1 per round instead.
TEST_F(TweenTest, SequencesChainRelativeMovesWithoutDrift) {
    Transform& platform = object->GetTransform();
    platform.SetLocalPosition({0.0f, 1.0f, 0.0f});
    const SequenceHandle quake = Tweens::NewSequence();
    // Both moves are relative, so the second starts from where the first ended: from 1.2 down to
    // 1.1.
    quake.Append(Tweens::LocalMoveY(platform, 0.2f, 0.25f).SetEase(Ease::Linear).SetRelative())
        .Append(Tweens::LocalMoveY(platform, -0.1f, 0.25f).SetEase(Ease::Linear).SetRelative());
    quake.SetLoops(-1);
    Run(0.125);
    EXPECT_NEAR(platform.LocalPosition().y, 1.1f, 1e-5);
    // Now 0.375 s in: up to 1.2 and half of the way down, which is 1.15.
    Run(0.25);
    EXPECT_NEAR(platform.LocalPosition().y, 1.15f, 1e-5);
    // Ten seconds are 20 whole rounds, so the same height must come back. With the drift described
    // above it would be 2 higher.
    Run(10.0);
    EXPECT_NEAR(platform.LocalPosition().y, 1.15f, 1e-4);
    EXPECT_EQ(TweenManager::I().ActiveCount(), 1u) << "nested tweens run on the sequence";
    // The frame after it is needed: the sequence finds out that its target is gone when it is next
    // updated.
    DestroyImmediate(object);
    t.Frame();
    EXPECT_FALSE(quake.IsActive()) << "ends with the objects it moves";
}

TEST_F(TweenTest, SequenceIntervalsCallbacksAndInserts) {
    float a = 0.0f;
    float b = 0.0f;
    std::vector<double> calls;
    int completions = 0;
    const SequenceHandle s = Tweens::NewSequence();
    // The timeline: `a` runs to 0.25 s, the pause to 0.5 s, and the callback follows. The insert
    // uses a time from the sequence's start, so `b` runs from 0.125 to 0.625 s beside the others.
    s.Append(Tweens::To(&a, 1.0f, 0.25f).SetEase(Ease::Linear))
        .AppendInterval(0.25f)
        .AppendCallback([&] { calls.push_back(Time::realtimeSinceStartup()); })
        .Insert(0.125f, Tweens::To(&b, 1.0f, 0.5f).SetEase(Ease::Linear));
    s.OnComplete([&] { ++completions; });
    Run(0.25);
    EXPECT_FLOAT_EQ(a, 1.0f);
    // `b` has run for 0.125 s of its 0.5 s, a quarter of the way.
    EXPECT_FLOAT_EQ(b, 0.25f);
    EXPECT_TRUE(calls.empty());
    Run(0.25);
    ASSERT_EQ(calls.size(), 1u);
    // The callback notes the clock when it runs, which must be the frame that reaches 0.5 s and
    // not a later one.
    EXPECT_DOUBLE_EQ(calls[0], 0.5);
    EXPECT_EQ(completions, 0) << "the inserted tween runs to 0.625 s";
    Run(0.125);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(calls.size(), 1u);
}

// A nested tween's completion action that kills its sequence must finish running with its
// captures intact: killing the sequence drops the nested actions.
TEST_F(TweenTest, ANestedCompletionActionMayKillItsSequence) {
    float a = 0.0f;
    // Tells whether the action's captures are still alive. The action holds its own share, and the
    // weak pointer watches without keeping the number alive.
    auto token = std::make_shared<int>(7);
    const std::weak_ptr<int> watch = token;
    bool capturesAliveAfterKill = false;
    const SequenceHandle s = Tweens::NewSequence();
    s.Append(Tweens::To(&a, 1.0f, 0.25f).OnComplete([&, token] {
        s.Kill();
        // Runs after the kill, inside the same action. If the kill had freed the action, its share
        // would be gone and the pointer expired.
        capturesAliveAfterKill = !watch.expired();
    }));
    // Keeps the sequence unfinished when the nested tween completes, so the kill hits a running
    // sequence.
    s.AppendInterval(0.5f);
    // Gives up the test's own share, leaving the one in the action as the last. Without this the
    // check could not fail.
    token.reset();
    Run(0.25);
    EXPECT_TRUE(capturesAliveAfterKill);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FLOAT_EQ(a, 1.0f);
}

TEST_F(TweenTest, CompletingALoopingSequenceJumpsToTheEndAndRunsItsLastRoundOnce) {
    // Four rounds of: a 0.5 s move of `value` from 0 to 1, then a callback. Killed with
    // completion at `killAt`, the rounds left are skipped: the value ends at 1 and the
    // callbacks are those already run plus the last round's one.
    struct Case {
        double killAt;
        int callbacks;
    };
    // At 1.25 s two rounds have run their callbacks and the third is under way; the jump adds the
    // last round's one, giving 3. At 1.75 s three have run and the fourth is under way, giving 4.
    // At 0.0 no frame has run yet.
    const Case cases[] = {{0.0, 1}, {0.25, 1}, {1.25, 3}, {1.75, 4}};
    for (const Case& c : cases) {
        float value = 0.0f;
        int callbacks = 0;
        int completions = 0;
        const SequenceHandle sequence = Tweens::NewSequence();
        sequence.Append(Tweens::To(&value, 1.0f, 0.5f).SetEase(Ease::Linear)).AppendCallback([&] {
            ++callbacks;
        });
        sequence.SetLoops(4).OnComplete([&] { ++completions; });
        Run(c.killAt);
        sequence.Kill(true);
        EXPECT_FLOAT_EQ(value, 1.0f) << c.killAt;
        EXPECT_EQ(callbacks, c.callbacks) << c.killAt;
        EXPECT_EQ(completions, 1) << c.killAt;
        // Nothing may follow after the kill, although the four rounds would not have been over
        // yet.
        Run(2.0);
        EXPECT_EQ(callbacks, c.callbacks) << c.killAt;
    }
}

TEST_F(TweenTest, AChainOfSetUpsMayBeKeptByReference) {
    float value = 0.0f;
    int done = 0;
    // A const reference keeps a returned value alive, but not a temporary that a returned
    // reference points into. The set-up calls therefore have to return their handles by value, or
    // the two calls below would use dead ones.
    const TweenHandle& tween = Tweens::To(&value, 1.0f, 0.25f).SetEase(Ease::Linear);
    const SequenceHandle& sequence = Tweens::NewSequence().AppendInterval(0.25f);
    tween.OnComplete([&] { ++done; });
    sequence.OnComplete([&] { ++done; });
    Run(0.25);
    EXPECT_EQ(done, 2);
}

TEST_F(TweenTest, ACurveEasesOverItsOwnKeyTimes) {
    float value = 0.0f;
    // A straight line from (0, 0) to (2, 1): at half the tween it is read at 1.
    Tweens::To(&value, 10.0f, 1.0f).SetEase(AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 1.0f));
    Run(0.5);
    // Reading the curve at 0.5, without scaling to its last key, would give 2.5 instead.
    EXPECT_NEAR(value, 5.0f, 1e-5);
}

TEST_F(TweenTest, RotationsTakeTheShortestWay) {
    Transform& tr = object->GetTransform();
    // From 350 to 10 is 20 degrees through 0, so half way faces 0. The long way round would face
    // 180. The same turn is made once with quaternions and once with Euler angles.
    tr.SetRotation(Transform::EulerToQuat({0.0f, 350.0f, 0.0f}));
    Tweens::Rotate(tr, Transform::EulerToQuat({0.0f, 10.0f, 0.0f}), 1.0f).SetEase(Ease::Linear);
    GameObject& other = scene->CreateObject("Other");
    other.GetTransform().SetEulerAngles({0.0f, 350.0f, 0.0f});
    Tweens::RotateEuler(other.GetTransform(), {0.0f, 10.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    Run(0.5);
    const glm::quat facingZ = Transform::EulerToQuat({0.0f, 0.0f, 0.0f});
    // The absolute value is needed because a quaternion and its negative stand for the same
    // rotation; 1 means that they agree.
    EXPECT_NEAR(std::abs(glm::dot(tr.Rotation(), facingZ)), 1.0f, 1e-5);
    EXPECT_NEAR(std::abs(glm::dot(other.GetTransform().Rotation(), facingZ)), 1.0f, 1e-5);
}

// The menu camera's sway: from E - v/2 to E + v/2 and back, forever, in-out sine.
TEST_F(TweenTest, EulerSwayGoesBackAndForth) {
    Transform& camera = object->GetTransform();
    // This form is given its start as well as its end, so the rotation the camera has now does not
    // matter.
    Tweens::RotateEuler(camera, {10.0f, -10.0f, 0.0f}, {10.0f, 10.0f, 0.0f}, 1.0f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
    auto facing = [&](const glm::vec3& degrees) {
        return std::abs(glm::dot(camera.Rotation(), Transform::EulerToQuat(degrees)));
    };
    // Half of the first round, where the in-out sine is at exactly one half: the yaw is midway
    // between -10 and 10.
    Run(0.5);
    EXPECT_NEAR(facing({10.0f, 0.0f, 0.0f}), 1.0f, 1e-6);
    // On the way back, 0.75 into the round: -10 + 20 * (1 - cos(0.75 pi)) / 2.
    Run(0.75);
    // The square root of 0.5 stands for -cos(0.75 pi). The share is 1.7071 / 2 = 0.854, so the yaw
    // is -10 + 17.07, about 7.07 degrees.
    EXPECT_NEAR(facing({10.0f, -10.0f + 20.0f * 0.5f * (1.0f + std::sqrt(0.5f)), 0.0f}), 1.0f,
                1e-6);
}

TEST_F(TweenTest, MaterialPropertiesByName) {
    auto material = std::make_shared<Material>();
    material->SetColor("_FaceColor", {1.0f, 1.0f, 1.0f, 1.0f});
    material->SetFloat("_FaceDilate", -1.0f);
    Tweens::MaterialColor(material, "_FaceColor", {1.0f, 0.0f, 0.0f, 0.0f}, 0.5f)
        .SetEase(Ease::Linear);
    Tweens::MaterialFloat(material, "_FaceDilate", 0.0f, 1.0f).SetEase(Ease::Linear);
    Run(0.25);
    // Red has the same start and end and stays at 1; the other three are half way from 1 to 0.
    EXPECT_EQ(material->GetColor("_FaceColor"), glm::vec4(1.0f, 0.5f, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(material->GetFloat("_FaceDilate"), -0.75f);
    // Both tweens are registered under the address of the material, so the plain pointer is what
    // finds them.
    EXPECT_EQ(Tweens::KillByTarget(material.get()), 2);
}

TEST_F(TweenTest, ATweenOfADestroyedObjectStopsSilently) {
    Transform& tr = object->GetTransform();
    int completions = 0;
    const TweenHandle tween = Tweens::LocalMoveY(tr, 5.0f, 0.5f).OnComplete([&] { ++completions; });
    Run(0.125);
    Destroy(object);
    // Runs far beyond the planned end at 0.5 s, so a completion action that was merely late would
    // be counted too.
    Run(1.0);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, TweensOfAnUnloadedSceneEnd) {
    float value = 0.0f;
    // Ten seconds long and bound to a plain float, so neither its time nor a destroyed target can
    // be what ends it.
    const TweenHandle tween = Tweens::To(&value, 1.0f, 10.0f);
    Run(0.125);
    t.EmptyScene("Next");
    // Checked without another frame: loading the next scene has to end the tween by itself.
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, CompletionActionsMayStartNewTweens) {
    float value = 0.0f;
    // Adds a tween while the engine is still in the middle of updating the others. The new one
    // starts from the value reached, so it goes from 1 back to 0.
    Tweens::To(&value, 1.0f, 0.25f).SetEase(Ease::Linear).OnComplete([&] {
        Tweens::To(&value, 0.0f, 0.25f).SetEase(Ease::Linear);
    });
    Run(0.25);
    // The new tween does not move the value in the frame that started it; its first step comes
    // with the next frame.
    EXPECT_FLOAT_EQ(value, 1.0f);
    Run(0.125);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

}  // namespace
}  // namespace orbrace
