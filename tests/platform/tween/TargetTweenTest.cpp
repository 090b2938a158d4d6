/*
 * Runs tweens on scene objects, user interface components and label materials, and checks both the
 * values they pass through and the ways they end. A test starts its tweens in an empty scene,
 * moves the engine on by a fixed number of equal frames, and reads the target back. Most moves are
 * linear, so the expected value is a plain share of the way. The later tests look at ownership:
 * tweens are found by their target even inside sequences, killing them leaves the rest of a
 * sequence running, and destroying the target ends the sequence too.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichTextLabel.h"
#include "support/TestEngine.h"

namespace orbrace {
namespace {

// Frames of 1/64 s keep the clocks exact in binary floating point.
constexpr double STEP = 1.0 / 64.0;

// Gives each test its own engine and an empty scene. The scene pointer is borrowed from the engine
// and is good for as long as that scene is loaded.
class TargetTweenTest : public ::testing::Test {
protected:
    void SetUp() override { scene = &t.EmptyScene(); }
    // Turns seconds into whole frames, rounded to the nearest by the added half: 0.25 s is 16
    // frames. Times that are multiples of 1/64 s are met exactly.
    void Run(double seconds) { t.Frames(static_cast<int>(seconds / STEP + 0.5), STEP); }

    test::TestEngine t;
    Scene* scene = nullptr;
};

// The two tweens have different lengths, so one moment shows two different shares of the way.
TEST_F(TargetTweenTest, LabelMaterialPropertiesByTheirNamedConstants) {
    auto& label = scene->CreateObject("Label").AddComponent<RichTextLabel>();
    // The start values are set before the tweens begin. After 0.125 s the dilate is half way from
    // -1 to 0, and the alpha a quarter of the way from 0 to 1.
    label.Material()->SetFloat(RichTextLabel::FACE_DILATE, -1.0f);
    label.Material()->SetColor(RichTextLabel::FACE_COLOR, {1.0f, 1.0f, 1.0f, 0.0f});
    Tweens::MaterialFloat(label.Material(), RichTextLabel::FACE_DILATE, 0, .25f)
        .SetEase(Ease::Linear);
    Tweens::MaterialColor(label.Material(), RichTextLabel::FACE_COLOR, glm::vec4(1.0f), .5f)
        .SetEase(Ease::Linear);
    Run(0.125);
    // Read from the material used for drawing, so the test fails if the tween changes a material
    // that is not shown.
    EXPECT_FLOAT_EQ(label.RenderMaterial()->GetFloat(RichTextLabel::FACE_DILATE), -0.5f);
    EXPECT_FLOAT_EQ(label.RenderMaterial()->GetColor(RichTextLabel::FACE_COLOR).a, 0.25f);
    // Another label of the same font is not touched.
    auto& other = scene->CreateObject("Other").AddComponent<RichTextLabel>();
    // Both labels now share one base material, yet the first draws with its own instance. If they
    // drew with the same one, the tween would show on both.
    other.SetSharedMaterial(label.SharedMaterial());
    EXPECT_NE(other.RenderMaterial(), label.RenderMaterial());
    Run(0.5);
    EXPECT_FLOAT_EQ(label.RenderMaterial()->GetFloat(RichTextLabel::FACE_DILATE), 0.0f);
}

// Group and image sit on one object but own their tweens separately: killing the group's leaves
// the image's to be counted and killed on its own.
TEST_F(TargetTweenTest, GroupAndGraphicTweens) {
    GameObject& panel = scene->CreateObject("Panel");
    auto& group = panel.AddComponent<CanvasGroup>();
    auto& image = panel.AddComponent<Image>();
    image.SetColor({0.0f, 0.0f, 0.0f, 1.0f});
    group.Fade(0.0f, 0.5f).SetEase(Ease::Linear);
    image.TweenColor({1.0f, 0.5f, 0.0f, 0.0f}, 0.5f).SetEase(Ease::Linear);
    Run(0.25);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.5f);
    // Compared exactly, which works because these halves have exact binary values.
    EXPECT_EQ(image.Color(), glm::vec4(0.5f, 0.25f, 0.0f, 0.5f));
    // Killed without completing, so the group keeps its 0.5. The check after the next run shows
    // that it stays there.
    EXPECT_EQ(group.KillTweens(), 1);
    // With true the tween first jumps to its end, so the image has its final colour at once and
    // without another frame.
    EXPECT_EQ(image.KillTweens(true), 1);
    EXPECT_EQ(image.Color(), glm::vec4(1.0f, 0.5f, 0.0f, 0.0f));
    // A fade of the graphic changes its alpha only.
    image.SetColor({0.2f, 0.4f, 0.6f, 0.0f});
    image.Fade(1.0f, 0.5f).SetEase(Ease::Linear);
    Run(0.5);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.5f);
    EXPECT_EQ(image.Color(), glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
}

TEST_F(TargetTweenTest, TransformTweensHalfway) {
    // Each call on its own object placed at local (1, 1, 1), linear over 1 s, looked at
    // after 0.5 s.
    struct Case {
        std::string name;
        // May set its own starting pose first, as two of the rotation cases do.
        std::function<TweenHandle(Transform&)> start;
        std::function<bool(const Transform&)> halfway;
    };
    const auto near = [](const glm::vec3& a, const glm::vec3& b) {
        return glm::length(a - b) < 1e-4f;
    };
    const Case cases[] = {
        {"Move",
         [](Transform& tr) {
             // The object has no parent, so its world position is (1, 1, 1) as well, and half way
             // to (4, 0, 0) is (2.5, 0.5, 0.5).
             return Tweens::Move(tr, {4, 0, 0}, 1);
         },
         [&](const Transform& tr) {
             return near(tr.Position(), {2.5f, 0.5f, 0.5f});
         }},
        {"LocalMove",
         [](Transform& tr) {
             return Tweens::LocalMove(tr, {0, 4, 0}, 1);
         },
         [&](const Transform& tr) {
             return near(tr.LocalPosition(), {0.5f, 2.5f, 0.5f});
         }},
        {"LocalMoveX", [](Transform& tr) { return Tweens::LocalMoveX(tr, -2, 1); },
         [&](const Transform& tr) {
             // The other two axes must stay at 1; starting from zero would hide a tween that wrote
             // zero to them.
             return near(tr.LocalPosition(), {-0.5f, 1, 1});
         }},
        {"LocalMoveY", [](Transform& tr) { return Tweens::LocalMoveY(tr, -1500, 1); },
         [&](const Transform& tr) {
             // Half way from 1 to -1500 is (1 - 1500) / 2 = -749.5.
             return near(tr.LocalPosition(), {1, -749.5f, 1});
         }},
        {"LocalMoveZ", [](Transform& tr) { return Tweens::LocalMoveZ(tr, 3, 1); },
         [&](const Transform& tr) {
             return near(tr.LocalPosition(), {1, 1, 2});
         }},
        {"Scale uniform", [](Transform& tr) { return Tweens::Scale(tr, 3.0f, 1); },
         [&](const Transform& tr) { return near(tr.LocalScale(), glm::vec3(2)); }},
        {"Scale",
         [](Transform& tr) {
             return Tweens::Scale(tr, {1, 3, 5}, 1);
         },
         [&](const Transform& tr) {
             // Scale starts at 1 on each axis, so half way to (1, 3, 5) is (1, 2, 3).
             return near(tr.LocalScale(), {1, 2, 3});
         }},
        // From yaw 170 to -170 the short way: through 180, not through 0.
        {"RotateEuler",
         [](Transform& tr) {
             tr.SetEulerAngles({0, 170, 0});
             return Tweens::RotateEuler(tr, {0, -170, 0}, 1);
         },
         [](const Transform& tr) {
             // A quaternion and its negative are the same rotation, hence the absolute value. A
             // dot product above 0.99999 means that the two differ by about half a degree at most.
             return std::abs(glm::dot(tr.Rotation(), Transform::EulerToQuat({0, 180, 0}))) >
                    0.99999f;
         }},
        {"LocalRotateEuler",
         [](Transform& tr) {
             tr.SetLocalEulerAngles({0, 0, 350});
             return Tweens::LocalRotateEuler(tr, {0, 0, 30}, 1);
         },
         [](const Transform& tr) {
             // From 350 to 30 the short way is 40 degrees, and half of that leads through 0 to 10.
             // The long way would give 190.
             return std::abs(glm::dot(tr.LocalRotation(), Transform::EulerToQuat({0, 0, 10}))) >
                    0.99999f;
         }},
        {"Rotate",
         [](Transform& tr) {
             return Tweens::Rotate(tr, Transform::EulerToQuat({90, 0, 0}), 1);
         },
         [](const Transform& tr) {
             return std::abs(glm::dot(tr.Rotation(), Transform::EulerToQuat({45, 0, 0}))) >
                    0.99999f;
         }},
        {"LocalRotate",
         [](Transform& tr) {
             return Tweens::LocalRotate(tr, Transform::EulerToQuat({0, 0, -60}), 1);
         },
         [](const Transform& tr) {
             return std::abs(glm::dot(tr.LocalRotation(), Transform::EulerToQuat({0, 0, -30}))) >
                    0.99999f;
         }},
    };
    for (const Case& c : cases) {
        Transform& tr = scene->CreateObject(c.name).GetTransform();
        tr.SetLocalPosition(glm::vec3(1));
        // The ease is set here for all the cases, so half the time is half the way.
        const TweenHandle handle = c.start(tr).SetEase(Ease::Linear);
        Run(0.5);
        EXPECT_TRUE(c.halfway(tr)) << c.name;
        // Exactly one tween must be registered under the transform itself. Killing it also keeps
        // it from running on during the next cases.
        EXPECT_EQ(Tweens::KillByTarget(&tr), 1) << c.name;
        EXPECT_FALSE(handle.IsActive()) << c.name;
    }
}

// MoveBy adds what has changed since its last frame and does not write a position worked out from
// its start, so it can share the position with other writers.
TEST_F(TargetTweenTest, MoveByAddsToOtherMovementsOfThePosition) {
    Transform& tr = scene->CreateObject("Camera").GetTransform();
    tr.SetPosition({1.0f, 10.0f, 0.0f});
    Tweens::MoveBy(tr, {0.0f, -4.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    Tweens::MoveBy(tr, {2.0f, 0.0f, 0.0f}, 0.5f).SetEase(Ease::Linear);
    // By now the sink has taken 1 off the height, leaving 9, and the sideways move has made 1 of
    // its 2.
    Run(0.25);
    // Something else keeps setting x and z (the camera's spin): the sinking goes on.
    tr.SetPosition({7.0f, tr.Position().y, 3.0f});
    // The rest of both moves is added to what was set by hand: x gets its other half, 7 + 1, y
    // goes from 9 to 6, and z stays at 3.
    Run(0.75);
    EXPECT_NEAR(tr.Position().x, 7.0f + 1.0f, 1e-4f);
    EXPECT_NEAR(tr.Position().y, 6.0f, 1e-4f);
    EXPECT_NEAR(tr.Position().z, 3.0f, 1e-4f);
}

TEST_F(TargetTweenTest, LoopedShakesOfMoveByDoNotDrift) {
    // Up 0.2 in 0.1 s, down again in 0.15 s, forever: after whole rounds the platform is
    // back where it was, whatever the frames.
    Transform& platform = scene->CreateObject("Platform").GetTransform();
    platform.SetPosition({0.0f, 1.0f, 0.0f});
    const SequenceHandle shake = Tweens::NewSequence();
    // The first move ends after 6.4 frames, so the turn falls inside a frame. What is left of that
    // frame has to go to the move down, or the round would not close.
    shake.Append(Tweens::MoveBy(platform, {0.0f, 0.2f, 0.0f}, 0.1f))
        .Append(Tweens::MoveBy(platform, {0.0f, -0.2f, 0.0f}, 0.15f));
    shake.SetLoops(-1);
    // An error made in one round would be carried into the next, so eight rounds show a drift that
    // one might hide.
    for (int round = 1; round <= 8; ++round) {
        Run(0.25);
        EXPECT_NEAR(platform.Position().y, 1.0f, 1e-5f) << round;
    }
    Run(0.125);  // the way down, 0.025 s in
    EXPECT_GT(platform.Position().y, 1.0f);
    // Both moves are the platform's: killing them ends the shake.
    EXPECT_EQ(Tweens::KillByTarget(&platform), 2);
    EXPECT_FALSE(shake.IsActive());
}

// One fade runs alone and the other inside a sequence, both on the same group, so either way of
// destroying it has to reach both.
TEST_F(TargetTweenTest, DestroyingTheTargetStopsItsTweensAloneOrInASequence) {
    // Destroying only the component, or its whole object.
    for (const bool wholeObject : {false, true}) {
        GameObject& card = scene->CreateObject("Card");
        auto& group = card.AddComponent<CanvasGroup>();
        int alone = 0;
        int inSequence = 0;
        const TweenHandle fade = group.Fade(0.0f, 1.0f).OnComplete([&] { ++alone; });
        const SequenceHandle sequence = Tweens::NewSequence();
        sequence.Append(group.Fade(0.5f, 1.0f)).AppendCallback([&] { ++inSequence; });
        Run(0.25);
        if (wholeObject) {
            Destroy(&card);
        } else {
            Destroy(&group);
        }
        // Longer than either fade, so a completion or the callback would have run by now if
        // anything had survived.
        Run(2.0);
        EXPECT_FALSE(fade.IsActive()) << wholeObject;
        // Unlike a kill by target, destroying the target ends the whole sequence, and the callback
        // queued behind the fade does not run.
        EXPECT_FALSE(sequence.IsActive()) << wholeObject;
        EXPECT_EQ(alone + inSequence, 0) << wholeObject;
    }
}

// The card's tween lies two levels deep, in a sequence inside a sequence, beside a tween of
// another object that must not notice the kill.
TEST_F(TargetTweenTest, KillByTargetReachesIntoSequences) {
    Transform& card = scene->CreateObject("Card").GetTransform();
    Transform& other = scene->CreateObject("Other").GetTransform();
    for (const bool complete : {false, true}) {
        // Both passes use the same two objects, so the places left by the first pass are put back.
        card.SetLocalPosition(glm::vec3(0.0f));
        other.SetLocalPosition(glm::vec3(0.0f));
        int cardDone = 0;
        int after = 0;
        const SequenceHandle outer = Tweens::NewSequence();
        const SequenceHandle inner = Tweens::NewSequence();
        inner.Append(Tweens::LocalMoveY(card, 4.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
            ++cardDone;
        }));
        outer.Append(inner)
            .Join(Tweens::LocalMoveY(other, 4.0f, 1.0f).SetEase(Ease::Linear))
            .AppendCallback([&] { ++after; });
        Run(0.25);
        // A quarter of the way up, the card is at 1. A plain kill leaves it there; a completing
        // one lifts it to 4 and runs its action straight away.
        EXPECT_EQ(Tweens::KillByTarget(&card, complete), 1) << complete;
        EXPECT_FLOAT_EQ(card.LocalPosition().y, complete ? 4.0f : 1.0f) << complete;
        EXPECT_EQ(cardDone, complete ? 1 : 0) << complete;
        // Brings the time to 1.25 s, past the other object's move and the callback behind it.
        Run(1.0);
        // The rest of the sequence goes on; the killed tween stays where it was left.
        EXPECT_FLOAT_EQ(card.LocalPosition().y, complete ? 4.0f : 1.0f) << complete;
        EXPECT_FLOAT_EQ(other.LocalPosition().y, 4.0f) << complete;
        EXPECT_EQ(cardDone, complete ? 1 : 0) << complete;
        EXPECT_EQ(after, 1) << complete;
        EXPECT_FALSE(outer.IsActive());
    }
}

TEST_F(TargetTweenTest, KillByTargetNeverRunsANestedCompletionTwice) {
    Transform& card = scene->CreateObject("Card").GetTransform();
    int done = 0;
    int after = 0;
    const SequenceHandle sequence = Tweens::NewSequence();
    sequence.Append(Tweens::LocalMoveY(card, 1.0f, 0.25f).OnComplete([&] { ++done; }))
        .AppendInterval(1.0f)
        .AppendCallback([&] { ++after; });
    // The move ended at 0.25 s, so the sequence is now in its interval. The tween still belongs to
    // it and can be found by its target.
    Run(0.5);
    ASSERT_EQ(done, 1);
    // Still counts as one killed tween, but its completion action has run already and must not run
    // again.
    EXPECT_EQ(Tweens::KillByTarget(&card, true), 1);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(sequence.IsActive()) << "its callback is still to come";
    // The interval keeps its full length: the callback is due at 1.25 s and the clock gets to 1.5
    // s.
    Run(1.0);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace orbrace
