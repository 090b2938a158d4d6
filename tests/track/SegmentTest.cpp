// A track segment as orbs roll through it: the current / last segment bookkeeping with
// overlapping volumes, the squirt's push on entry, and the hosting of card effects.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "race_types/CardType.h"
#include "support/TestEngine.h"
#include "track/Orb.h"
#include "track/Segment.h"
#include "track/SegmentController.h"
#include "track/SegmentEffect.h"
#include "util/AutoColorizer.h"

namespace orbrace {
namespace {

// Counts how the segment switches it.
class RecordingEffect final : public SegmentEffect {
public:
    void Activate() override {
        ++activations;
        // The base call is needed besides the counting, because the tests also look at whether the
        // effect's object is active.
        SegmentEffect::Activate();
    }
    void Deactivate() override {
        ++deactivations;
        SegmentEffect::Deactivate();
    }
    int activations = 0;
    int deactivations = 0;
};

class SegmentTest : public ::testing::Test {
protected:
    // The time scale is shared by the whole process. Resetting it here also covers a test that
    // ends early while time is frozen.
    void TearDown() override { Time::SetTimeScale(1.0f); }

    // A trigger volume 4 wide, 2 high and `length` long, centred at z.
    Segment& MakeSegment(const char* name, float z, float length = 10.0f) {
        GameObject& object = scene->CreateObject(name);
        object.GetTransform().SetPosition({0.0f, 0.0f, z});
        auto& volume = object.AddComponent<BoxCollider>();
        volume.SetTrigger(true);
        volume.SetSize({4.0f, 2.0f, length});
        return object.AddComponent<Segment>();
    }

    // A weightless orb (no race manager: menu mode, which only caps speeds above 12).
    Orb& MakeOrb(Element element, const glm::vec3& position) {
        GameObject& object = scene->CreateObject("Orb");
        object.GetTransform().SetPosition(position);
        object.AddComponent<SphereCollider>().SetRadius(0.5f);
        object.AddComponent<Rigidbody>().SetUseGravity(false);
        Orb& orb = object.AddComponent<Orb>();
        orb.element = element;
        return orb;
    }

    // Puts the orb on the centre line at z and runs one physics step, in which the segments notice
    // who came in or went out. Without gravity or a speed of its own the orb then stays where it
    // was put.
    void MoveTo(Orb& orb, float z) {
        orb.rigidBody->MovePosition({0.0f, 0.0f, z});
        t.Frame(Time::FIXED_DELTA_TIME);
    }

    // Must stay declared before the scene pointer, whose initializer calls into it; members are
    // built in the order of declaration.
    test::TestEngine t;
    Scene* scene = &t.EmptyScene();
};

TEST_F(SegmentTest, OverlappingSegmentsKeepTheNewestAsCurrent) {
    // A spans z -5..5, B spans 3..13.
    Segment& a = MakeSegment("A", 0.0f);
    Segment& b = MakeSegment("B", 8.0f);
    Orb& orb = MakeOrb(Element::Fire, {0.0f, 0.0f, -20.0f});

    struct Stop {
        float z;
        const Segment* current;
        const Segment* last;
        size_t insideA, insideB;
    };
    // The rows build on each other and cannot be reordered. With its radius of 0.5 the orb at z 4
    // reaches from 3.5 to 4.5, inside both volumes, and at z 8 it touches only B. The last segment
    // changes when the current one is replaced or lost: entering B makes A the last one although
    // the orb is still in A, and leaving A afterwards changes neither.
    const Stop stops[] = {
        {-2.0f, &a, nullptr, 1, 0},  // in A
        {4.0f, &b, &a, 1, 1},        // entered B while still in A
        {8.0f, &b, &a, 0, 1},        // left A: B stays current
        {20.0f, nullptr, &b, 0, 0},  // left B: off the track
        {-2.0f, &a, &b, 1, 0},       // back into A
    };
    for (const Stop& stop : stops) {
        MoveTo(orb, stop.z);
        SCOPED_TRACE(testing::Message() << "at z " << stop.z);
        EXPECT_EQ(orb.currentSegment.Get(), stop.current);
        EXPECT_EQ(orb.lastSegment.Get(), stop.last);
        EXPECT_EQ(a.PlayerInsideList().size(), stop.insideA);
        EXPECT_EQ(b.PlayerInsideList().size(), stop.insideB);
    }
}

TEST_F(SegmentTest, ABallThatIsNoOrbIsIgnored) {
    Segment& a = MakeSegment("A", 0.0f);
    GameObject& ball = scene->CreateObject("Ball");
    ball.GetTransform().SetPosition({0.0f, 0.0f, -20.0f});
    ball.AddComponent<SphereCollider>().SetRadius(0.5f);
    auto& body = ball.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    // In at z 0 and out at z 20, so both entering and leaving are met by a body that has a
    // collider but no Orb.
    body.MovePosition({0.0f, 0.0f, 0.0f});
    t.Frame(Time::FIXED_DELTA_TIME);
    body.MovePosition({0.0f, 0.0f, 20.0f});
    t.Frame(Time::FIXED_DELTA_TIME);
    EXPECT_TRUE(a.PlayerInsideList().empty());
}

// The speed on entry is multiplied by the factor: 5 becomes 6.5 for Water and 7 for the others,
// well below the menu cap of 12 that would otherwise hide the result.
struct SquirtCase {
    Element element;
    float factor;
};

class SquirtEntry : public SegmentTest, public ::testing::WithParamInterface<SquirtCase> {};

TEST_P(SquirtEntry, OrbsEnteringASquirtedSegmentAreSpedUp) {
    Segment& segment = MakeSegment("A", 0.0f, 4.0f);
    segment.ApplyEffect(CardType::Squirt);
    Orb& orb = MakeOrb(GetParam().element, {0.0f, 0.0f, -4.0f});
    orb.rigidBody->SetVelocity({0.0f, 0.0f, 5.0f});
    // The volume reaches from z -2 to 2, so the orb touches it with its centre at -2.5. That is
    // 1.5 units at speed 5, about 0.3 s or 18 frames, well within the 60 allowed.
    ASSERT_TRUE(t.FramesUntil([&] { return orb.currentSegment.Get() == &segment; }, 60));
    EXPECT_NEAR(orb.rigidBody->Velocity().z, 5.0f * GetParam().factor, 1e-4f);
    // At speed 7 another 20 frames carry the orb about 2.3 units, so it is still inside the volume
    // and a push repeated while inside would show.
    t.Frames(20);
    EXPECT_NEAR(orb.rigidBody->Velocity().z, 5.0f * GetParam().factor, 1e-4f) << "once, at entry";
}

// GoogleTest needs a different name for each case, which holds as long as no element is listed
// twice.
INSTANTIATE_TEST_SUITE_P(
    Elements, SquirtEntry,
    ::testing::Values(SquirtCase{Element::Fire, 1.4f}, SquirtCase{Element::Water, 1.3f},
                      SquirtCase{Element::Earth, 1.4f}, SquirtCase{Element::Air, 1.4f}),
    [](const auto& info) { return std::string(EnumName(info.param.element)); });

// What decides is the effect being replaced, not the new card. None to Squirt leaves the speed at
// 1, Squirt to Squirt gives 1.4, Squirt to Cyclone gives 1.4 x 1.4 = 1.96, and Cyclone to
// Earthquake changes nothing. No frame runs between the cards, so each change comes from
// ApplyEffect itself.
TEST_F(SegmentTest, OrbsAlreadyInsideArePushedOnlyByASquirtReplacingASquirt) {
    Segment& segment = MakeSegment("A", 0.0f);
    Orb& orb = MakeOrb(Element::Earth, {0.0f, 0.0f, 0.0f});
    // The segment learns of the orb only in a physics step, so one has to pass before a card can
    // reach orbs inside.
    t.Frame(Time::FIXED_DELTA_TIME);
    ASSERT_EQ(orb.currentSegment.Get(), &segment);
    orb.rigidBody->SetVelocity({0.0f, 0.0f, 1.0f});

    segment.ApplyEffect(CardType::Squirt);
    EXPECT_NEAR(orb.rigidBody->Velocity().z, 1.0f, 1e-5f) << "the effect before was none";
    segment.ApplyEffect(CardType::Squirt);
    EXPECT_NEAR(orb.rigidBody->Velocity().z, 1.4f, 1e-5f);
    segment.ApplyEffect(CardType::Cyclone);
    EXPECT_NEAR(orb.rigidBody->Velocity().z, 1.96f, 1e-5f) << "the squirt it replaces pushes";
    segment.ApplyEffect(CardType::Earthquake);
    EXPECT_NEAR(orb.rigidBody->Velocity().z, 1.96f, 1e-5f);
}

// Counted from the first card, the second comes at 6 s and moves the end from 10 s to 16 s. The
// frozen stretch adds nothing, so the checks fall at 15 s, past the first end but still running,
// and at 17 s, when the effect is over and the end time is back at 0.
TEST_F(SegmentTest, AnEffectLastsTenSecondsOfGameTimeFromTheLatestCard) {
    Segment& segment = MakeSegment("A", 0.0f);
    t.Frames(60);  // the clock away from 0
    segment.ApplyEffect(CardType::Squirt);
    const float firstEnd = segment.CardEffectEndTime();
    EXPECT_NEAR(firstEnd, Time::time() + 10.0f, 1e-4f);
    t.Frames(6 * 60);
    segment.ApplyEffect(CardType::Earthquake);
    EXPECT_NEAR(segment.CardEffectEndTime(), Time::time() + 10.0f, 1e-4f) << "started again";

    // A pause does not shorten it.
    Time::SetTimeScale(0.0f);
    t.Frames(20 * 60);
    Time::SetTimeScale(1.0f);
    EXPECT_EQ(segment.cardType, CardType::Earthquake);
    t.Frames(9 * 60);
    EXPECT_EQ(segment.cardType, CardType::Earthquake);
    t.Frames(2 * 60);
    EXPECT_EQ(segment.cardType, CardType::None);
    EXPECT_EQ(segment.CardEffectEndTime(), 0.0f);

    // Once over, an entering orb is not pushed.
    Orb& orb = MakeOrb(Element::Fire, {0.0f, 0.0f, -8.0f});
    orb.rigidBody->SetVelocity({0.0f, 0.0f, 5.0f});
    ASSERT_TRUE(t.FramesUntil([&] { return orb.currentSegment.Get() == &segment; }, 60));
    EXPECT_NEAR(orb.rigidBody->Velocity().z, 5.0f, 1e-4f);
}

// A segment with a recording effect per card type; all start switched off.
class SegmentEffects : public SegmentTest {
protected:
    void SetUp() override {
        GameObject& object = scene->CreateObject("Segment");
        auto& volume = object.AddComponent<BoxCollider>();
        volume.SetTrigger(true);
        volume.SetSize({4.0f, 2.0f, 10.0f});
        for (CardType type : {CardType::Squirt, CardType::Cyclone, CardType::Earthquake}) {
            GameObject& child =
                scene->CreateObject(std::string(EnumName(type)), &object.GetTransform());
            // Switched off before the effect is added, so that any activation counted later comes
            // from the segment.
            child.SetActive(false);
            RecordingEffect& effect = child.AddComponent<RecordingEffect>();
            effect.cardType = type;
            effects.push_back(&effect);
        }
        // Added after the children, so that the effects are already there whenever the segment
        // looks for them.
        segment = &object.AddComponent<Segment>();
    }
    // Only for Squirt, Cyclone and Earthquake: the result is dereferenced unchecked, and no other
    // card type has an effect object here. The cast holds because each effect under this segment
    // is a RecordingEffect.
    RecordingEffect& Effect(CardType type) {
        return *static_cast<RecordingEffect*>(segment->EffectFor(type));
    }

    Segment* segment = nullptr;
    std::vector<RecordingEffect*> effects;
};

// Follows one segment through four cards without a frame between them, so the switching is seen to
// happen inside ApplyEffect and not in a later update.
TEST_F(SegmentEffects, ANewCardSwitchesTheOthersOffExceptTheSquirt) {
    ASSERT_NE(segment->EffectFor(CardType::Cyclone), nullptr) << "inactive effects are found";
    segment->ApplyEffect(CardType::Squirt);
    EXPECT_TRUE(Effect(CardType::Squirt).GetGameObject().ActiveSelf());

    segment->ApplyEffect(CardType::Cyclone);
    EXPECT_TRUE(Effect(CardType::Squirt).GetGameObject().ActiveSelf()) << "never switched off";
    EXPECT_EQ(Effect(CardType::Squirt).deactivations, 0);
    EXPECT_TRUE(Effect(CardType::Cyclone).GetGameObject().ActiveSelf());

    segment->ApplyEffect(CardType::Earthquake);
    EXPECT_FALSE(Effect(CardType::Cyclone).GetGameObject().ActiveSelf());
    EXPECT_TRUE(Effect(CardType::Earthquake).GetGameObject().ActiveSelf());
    EXPECT_EQ(Effect(CardType::Earthquake).activations, 1);

    // An explosion card has no effect object here: it still takes the segment.
    segment->ApplyEffect(CardType::Explode);
    EXPECT_EQ(segment->cardType, CardType::Explode);
    EXPECT_TRUE(Effect(CardType::Earthquake).GetGameObject().ActiveSelf());

    // 11 s is past the 10 s that the Explode card lasts. Its end switches off the Earthquake,
    // which had stayed on because Explode brought no effect of its own, while the Squirt object
    // stays on even now.
    t.Frames(11 * 60);
    EXPECT_EQ(segment->cardType, CardType::None);
    EXPECT_FALSE(Effect(CardType::Earthquake).GetGameObject().ActiveSelf());
    EXPECT_TRUE(Effect(CardType::Squirt).GetGameObject().ActiveSelf());
}

TEST_F(SegmentEffects, TintsAreReplacedOnlyWhenTheColourChanges) {
    const glm::vec4 white(1.0f);
    const glm::vec4 blue(208 / 255.0f, 208 / 255.0f, 1.0f, 1.0f);

    segment->ApplyColor(white);
    EXPECT_EQ(segment->GetComponentInChildren<AutoColorizer>(true), nullptr)
        << "an untinted segment ignores white";

    segment->ApplyColor(blue);
    AutoColorizer* first = segment->GetComponent<AutoColorizer>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->definedColor, blue);
    EXPECT_FLOAT_EQ(first->totalTime, 1.5f);

    // The difference of 0.000001 is too small to count as a new colour, so the colorizer already
    // there is kept. The pointer comparison would notice a new one even if it had equal values.
    segment->ApplyColor(blue + glm::vec4(0.000001f));
    EXPECT_EQ(segment->GetComponent<AutoColorizer>(), first) << "the same colour: nothing new";

    // White was ignored at the start because nothing had been tinted; after blue it is a real
    // change and gets a colorizer of its own.
    segment->ApplyColor(white);
    AutoColorizer* back = segment->GetComponent<AutoColorizer>();
    ASSERT_NE(back, nullptr);
    EXPECT_NE(back, first);
    EXPECT_EQ(back->definedColor, white);
    // The new colorizer takes the place of the old one; two on the same segment would give a count
    // of 2.
    EXPECT_EQ(segment->GetComponentsInChildren<AutoColorizer>(true).size(), 1u);
}

}  // namespace
}  // namespace orbrace

namespace orbrace {
namespace {

// Four segments 10 apart, front segment at z 30, minSegmentOrbDistance 15.
TEST(SegmentControllerTest, TheRearmostSegmentJumpsAheadByTheTrackLength) {
    test::TestEngine t(test::TestData() / "race");
    Scene& scene = t.LoadScene("EndlessTrack");
    t.Frame();
    auto* controller = scene.FindObjectOfType<SegmentController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_FLOAT_EQ(controller->StepDistance(), 40.0f) << "4 segments x 10 apart";
    Rigidbody& orb = *scene.Find("Orb")->GetComponent<Rigidbody>();

    // Reads the positions in the order of the controller's list, so the comparisons check the
    // order as well: a segment that jumps ahead must also move to the end of the list.
    auto zs = [&] {
        std::vector<float> z;
        for (const Ref<Segment>& s : controller->SegmentList()) {
            z.push_back(s->GetTransform().Position().z);
        }
        return z;
    };
    orb.MovePosition({0.0f, 0.0f, 15.0f});  // 30 - 15 = 15: not less than 15
    t.Frames(3);
    EXPECT_EQ(zs(), (std::vector<float>{0, 10, 20, 30}));

    // Now 30 - 16 = 14 is less than 15, so the rearmost segment goes from 0 to 0 + 40 = 40 and
    // becomes the front.
    orb.MovePosition({0.0f, 0.0f, 16.0f});
    t.Frame();
    EXPECT_EQ(zs(), (std::vector<float>{10, 20, 30, 40})) << "one segment a frame";
    t.Frame();
    EXPECT_EQ(zs(), (std::vector<float>{10, 20, 30, 40})) << "the orb is 24 from the front";

    // At 40 the front is 0 away, then 10, then 20: two moves, one a frame.
    orb.MovePosition({0.0f, 0.0f, 40.0f});
    // Two frames are used for the moves, 10 to 50 and 20 to 60; the other two show that the track
    // then stays put.
    t.Frames(4);
    EXPECT_EQ(zs(), (std::vector<float>{30, 40, 50, 60}));
}

}  // namespace
}  // namespace orbrace
