/*
 * Plays cards through the manager's card handler, or drives an effect directly, and checks what
 * becomes of the orbs, segments and platforms. The helpers build each scene by hand: segments with
 * inactive effect children, and a card object where a human player is meant. Game time advances
 * only when a test runs frames, so a force can be read before it turns into velocity. CycloneTest
 * adds a ready Air orb, segment and cyclone, and mostly calls the cyclone's FixedUpdate itself to
 * measure single pushes.
 */
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cards/Card.h"
#include "cards/CardHandler.h"
#include "cards/CardsFixture.h"
#include "cards/Cyclone.h"
#include "cards/Earthquake.h"
#include "cards/Squirt.h"
#include "race_types/CardType.h"
#include "track/Segment.h"
#include "util/AutoColorizer.h"

namespace orbrace {
namespace {

class CardEffectsTest : public test::CardsFixture {
protected:
    // A segment carrying the three effect objects (inactive) and one platform (inactive).
    Segment& AddSegment(const char* name, const glm::vec3& position) {
        GameObject& object = scene->CreateObject(name);
        object.GetTransform().SetPosition(position);
        AddEffect<Squirt>(object, "SquirtEffect", CardType::Squirt);
        AddEffect<Cyclone>(object, "CycloneEffect", CardType::Cyclone);
        AddEffect<Earthquake>(object, "EarthquakeEffect", CardType::Earthquake);
        GameObject& platform = scene->CreateObject("Platform", &object.GetTransform());
        // Starts inactive so that the earthquake test can see the effect switch it on.
        platform.SetActive(false);
        Segment& segment = object.AddComponent<Segment>();
        segment.earthquakePlatformArray.emplace_back(&platform.GetTransform());
        return segment;
    }
    template <class T>
    static T& AddEffect(GameObject& segment, const char* name, CardType type) {
        GameObject& object = segment.GetScene().CreateObject(name, &segment.GetTransform());
        object.SetActive(false);
        T& effect = object.AddComponent<T>();
        effect.cardType = type;
        return effect;
    }
    template <class T>
    T& EffectOn(Segment& segment) {
        // The effect objects start inactive, so the search has to include inactive children, which
        // is what the argument asks for.
        T& effect = *segment.GetComponentInChildren<T>(true);
        // Tests that call Activate themselves bypass the card handler, so the effect is given the
        // manager's orbs here.
        effect.orbs = manager->Orbs();
        return effect;
    }
    // A played card of a human (no hand needed).
    Card& HumanCard(CardType type) {
        Card& card = scene->CreateObject("Card").AddComponent<Card>();
        card.type = type;
        return card;
    }
    // One physics step of 0.02 s.
    void Step() { t.Frame(Time::FIXED_DELTA_TIME); }

    CardHandler& handler() { return manager->cardHandler; }
};

// Strength 700 falling linearly to 0 at 7 units, as a force over one 0.02 s step: an orb
// of mass m at distance d gains 700 (1 - d/7) / m * 0.02 units/s directly away from the
// Fire orb.
TEST_F(CardEffectsTest, ExplosionPushesOtherOrbsWithinSevenUnitsOncePerCollider) {
    Orb& fire = AddOrb(Element::Fire, {0.0f, 0.0f, 0.0f});
    Orb& near = AddOrb(Element::Water, {3.5f, 0.0f, 0.0f});
    Orb& heavy = AddOrb(Element::Earth, {0.0f, 0.0f, 5.25f}, 2.0f);
    Orb& twoColliders = AddOrb(Element::Air, {-3.5f, 0.0f, 0.0f});
    // The second collider sits on a child without a body of its own, so a push on it lands on the
    // parent orb's body.
    scene->CreateObject("SecondCollider", &twoColliders.GetTransform())
        .AddComponent<SphereCollider>();
    GameObject& far = scene->CreateObject("Far");
    far.GetTransform().SetPosition({0.0f, 0.0f, -8.0f});
    Rigidbody& farBody = far.AddComponent<Rigidbody>();
    // Gravity would give this orb a velocity within the single step and spoil the zero expected of
    // it below.
    farBody.SetUseGravity(false);
    far.AddComponent<SphereCollider>();
    Orb& farOrb = far.AddComponent<Orb>();
    Card& card = HumanCard(CardType::Explode);

    handler().ExecuteCardEffect(&card, CardType::Explode, false);
    // The explosion only gathers forces; they show up as velocity once this step has run.
    Step();

    EXPECT_FALSE(card.Valid()) << "an explosion always takes place";
    EXPECT_NEAR(fire.rigidBody->Velocity().x, 0.0f, 1e-5f) << "the Fire orb is never pushed";
    EXPECT_NEAR(glm::length(fire.rigidBody->Velocity()), 0.0f, 1e-5f);
    // At 3.5 of 7 units half the strength is left: 700 * 0.5 * 0.02 = 7 units/s for a mass of 1.
    EXPECT_NEAR(near.rigidBody->Velocity().x, 7.0f, 1e-3f);
    EXPECT_NEAR(near.rigidBody->Velocity().y, 0.0f, 1e-5f) << "no upward lift";
    // At 5.25 units a quarter of the strength is left, and the mass of 2 halves the result: 1.75
    // units/s.
    EXPECT_NEAR(heavy.rigidBody->Velocity().z, 700.0f * 0.25f / 2.0f * 0.02f, 1e-3f);
    EXPECT_NEAR(twoColliders.rigidBody->Velocity().x, -14.0f, 1e-3f) << "pushed once per collider";
    EXPECT_NEAR(glm::length(farOrb.rigidBody->Velocity()), 0.0f, 1e-5f);
}

TEST_F(CardEffectsTest, ExplosionWithNobodyAroundStillShowsItselfForFiveSeconds) {
    Orb& fire = AddOrb(Element::Fire, {2.0f, 1.0f, 30.0f});
    handler().explosionTemplate = Template("Boom", {{"name", "Boom"}});
    Card& card = HumanCard(CardType::Explode);
    handler().ExecuteCardEffect(&card, CardType::Explode, false);
    EXPECT_FALSE(card.Valid());
    // The reference turns false once the object is destroyed, so it can be tested safely after the
    // explosion has gone.
    const Ref<GameObject> boom(scene->Find("Boom"));
    ASSERT_TRUE(boom);
    EXPECT_EQ(boom->GetTransform().Position(), fire.GetTransform().Position());
    // 290 frames of 1/60 s come to about 4.83 s, just short of the five-second life.
    t.Frames(4 * 60 + 50, 1.0 / 60.0);
    EXPECT_TRUE(boom) << "still there after 4.8 s";
    t.Frames(20);
    EXPECT_FALSE(boom) << "gone after 5 s";
}

TEST_F(CardEffectsTest, CardWithoutEffectIsLoggedAndStays) {
    Card& card = HumanCard(CardType::None);
    ::testing::internal::CaptureStderr();
    handler().ExecuteCardEffect(&card, CardType::None, false);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Card without effect=None"), std::string::npos) << log;
    EXPECT_TRUE(card.Valid());
}

TEST_F(CardEffectsTest, ElementOfEachCardType) {
    EXPECT_EQ(CardHandler::GetElement(CardType::Explode), Element::Fire);
    EXPECT_EQ(CardHandler::GetElement(CardType::Squirt), Element::Water);
    EXPECT_EQ(CardHandler::GetElement(CardType::Cyclone), Element::Air);
    EXPECT_EQ(CardHandler::GetElement(CardType::Earthquake), Element::Earth);
    EXPECT_EQ(CardHandler::GetElement(CardType::None), Element::None);
    // The four card types above each have an element, so a number that matches none of them must
    // fall back to None.
    EXPECT_EQ(CardHandler::GetElement(static_cast<CardType>(3)), Element::None);
}

// A segment card goes only when its element's orb is on a segment; a human keeps a refused
// card, a computer player is simply told no.
TEST_F(CardEffectsTest, SegmentCardsNeedTheirOrbOnTheTrack) {
    for (CardType type : {CardType::Squirt, CardType::Cyclone, CardType::Earthquake}) {
        SCOPED_TRACE(std::string(EnumName(type)));
        // Empties the manager's orb list, so that an orb left from an earlier pass cannot be taken
        // for this pass's orb.
        manager->nonNullOrbArray.clear();
        Orb& orb = AddOrb(CardHandler::GetElement(type), {0.0f, 0.0f, 0.0f});
        Segment& segment = AddSegment("Segment", {0.0f, 0.0f, 0.0f});
        Card& card = HumanCard(type);

        handler().ExecuteCardEffect(&card, type, false);
        EXPECT_TRUE(card.Valid()) << "refused while the orb is between segments";
        // The computer player's route has no card that could be kept, so its refusal shows in the
        // return value alone.
        EXPECT_FALSE(handler().ApplySegmentEffect(type, true));
        EXPECT_EQ(segment.cardType, CardType::None);

        // Set by hand in place of the orb rolling onto the segment. The same card is then played
        // again, which shows that the refusal left it usable.
        orb.currentSegment = Ref<Segment>(segment);
        handler().ExecuteCardEffect(&card, type, false);
        EXPECT_FALSE(card.Valid());
        EXPECT_EQ(segment.cardType, type);
        EXPECT_TRUE(segment.EffectFor(type)->GetGameObject().ActiveSelf());
    }
}

TEST_F(CardEffectsTest, SquirtTintsItsSegmentBlue) {
    Orb& water = AddOrb(Element::Water, {0.0f, 0.0f, 0.0f});
    Segment& segment = AddSegment("Segment", {0.0f, 0.0f, 0.0f});
    water.currentSegment = Ref<Segment>(segment);
    // A computer player's move: there is no card object, hence the null pointer, and the last
    // argument is true.
    handler().ExecuteCardEffect(nullptr, CardType::Squirt, true);
    const auto* tint = segment.GetComponentInChildren<AutoColorizer>(true);
    ASSERT_NE(tint, nullptr);
    // The test compares the colour the tint is heading for, not the material's present colour, so
    // no frames need to pass. 208/255 is about 0.816.
    const glm::vec4 expected(208.0f / 255.0f, 208.0f / 255.0f, 1.0f, 1.0f);
    EXPECT_TRUE(Colorizer::ColorsEqual(tint->definedColor, expected));
}

class CycloneTest : public CardEffectsTest {
protected:
    void SetUp() override {
        CardEffectsTest::SetUp();
        air = &AddOrb(Element::Air, {0.0f, 0.0f, 0.0f});
        segment = &AddSegment("Segment", {0.0f, 0.0f, 0.0f});
        cyclone = &EffectOn<Cyclone>(*segment);
    }
    // Activates the cyclone at the Air orb's x and z, keeping its own height of 2.
    void PlaceCycloneAt(float x, float z) {
        // The orb's height of 5 differs from the cyclone's 2, so the check below would notice if
        // Activate copied y as well.
        air->GetTransform().SetPosition({x, 5.0f, z});
        cyclone->GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
        cyclone->Activate();
        // A failed ASSERT leaves only this helper, not the calling test, which would carry on with
        // a misplaced cyclone.
        ASSERT_EQ(cyclone->GetTransform().Position(), glm::vec3(x, 2.0f, z));
    }
    // The force one push step gathers on the orb, in newtons.
    glm::vec3 PushOn(Orb& orb) {
        // Pushes from earlier calls may still be pending, as no physics step need have run in
        // between; the difference isolates this one.
        const glm::vec3 before = orb.rigidBody->PendingForce();
        cyclone->FixedUpdate();
        return orb.rigidBody->PendingForce() - before;
    }

    Orb* air = nullptr;
    Segment* segment = nullptr;
    Cyclone* cyclone = nullptr;
};

// The push is the orb-to-cyclone direction d = (dx, dz) turned a quarter turn: (-dz, dx)/|d|
// on world x and y, never along z; its size is 550 per second times the step, as an
// acceleration (so the force grows with the mass).
TEST_F(CycloneTest, PushesSidewaysAndVerticallyByTheQuarterTurnedDirection) {
    struct Case {
        const char* name;
        glm::vec2 cycloneXZ;
        glm::vec3 orbPosition;
        glm::vec2 expectedXY;
    };
    // Diagonal, traced: the cyclone is at the origin and the orb at x 3, z 4, so d = (-3, -4) with
    // length 5, and (-dz, dx)/5 = (0.8, -0.6). In the last case d is zero and has no direction, so
    // a fixed upward push is expected.
    const std::vector<Case> cases = {
        {"CycloneAheadPushesTowardsMinusX", {0.0f, 10.0f}, {0.0f, 1.0f, 0.0f}, {-1.0f, 0.0f}},
        {"CycloneBehindPushesTowardsPlusX", {0.0f, -10.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f}},
        {"OrbOnTheMinusXSideIsPushedUp", {10.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f}},
        {"OrbOnThePlusXSideIsPushedDown", {-5.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, -1.0f}},
        {"Diagonal", {0.0f, 0.0f}, {3.0f, 1.0f, 4.0f}, {0.8f, -0.6f}},
        {"RightUnderTheCycloneIsPushedUp", {4.0f, 4.0f}, {4.0f, 1.0f, 4.0f}, {0.0f, 1.0f}},
    };
    Orb& orb = AddOrb(Element::Fire, {0.0f, 0.0f, 0.0f}, 2.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceCycloneAt(c.cycloneXZ.x, c.cycloneXZ.y);
        orb.GetTransform().SetPosition(c.orbPosition);
        const glm::vec3 force = PushOn(orb);
        // The mass of 2 tells an acceleration from a plain force: for a step of 0.02 s the size is
        // 550 * 0.02 * 2 = 22 newtons.
        const float size = 550.0f * Time::deltaTime() * 2.0f;
        EXPECT_NEAR(force.x, c.expectedXY.x * size, 1e-3f * size);
        EXPECT_NEAR(force.y, c.expectedXY.y * size, 1e-3f * size);
        EXPECT_EQ(force.z, 0.0f);
    }
}

TEST_F(CycloneTest, ReachesTwelveUnitsInXAndZOnly) {
    struct Case {
        glm::vec3 orbPosition;
        bool pushed;
    };
    Orb& orb = AddOrb(Element::Water, {0.0f, 0.0f, 0.0f});
    PlaceCycloneAt(0.0f, 0.0f);
    // The limit itself is out of reach: 12.0 gets no push. The orb at height 50 shows that y is
    // ignored, and the one at (8, 9) that the reach is a circle: each coordinate is below 12, but
    // the distance is about 12.04.
    for (const Case& c : {Case{{11.9f, 0.0f, 0.0f}, true}, Case{{12.0f, 0.0f, 0.0f}, false},
                          Case{{0.0f, 0.0f, -11.9f}, true}, Case{{0.0f, 50.0f, 11.9f}, true},
                          Case{{8.0f, 0.0f, 9.0f}, false}}) {
        SCOPED_TRACE(testing::PrintToString(c.orbPosition.x) + "," +
                     testing::PrintToString(c.orbPosition.z));
        orb.GetTransform().SetPosition(c.orbPosition);
        EXPECT_EQ(glm::length(PushOn(orb)) > 0.0f, c.pushed);
    }
}

TEST_F(CycloneTest, LeavesTheAirOrbAndRecentlyTeleportedOrbsAlone) {
    Orb& orb = AddOrb(Element::Earth, {1.0f, 0.0f, 0.0f});
    PlaceCycloneAt(0.5f, 0.0f);
    // Half a unit from the cyclone is well within reach, so a zero push can only come from the Air
    // orb being exempt.
    air->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(PushOn(*air), glm::vec3(0.0f)) << "the Air orb in its own cyclone";

    t.Frames(10);
    const float now = Time::time();
    // A teleport exactly 5 s ago, to the float.
    float fiveAgo = now - 5.0f;
    // now - 5.0f is rounded, so subtracting it from now need not give 5 again. The first loop
    // raises the value until the difference is no more than 5, the second lowers it until it is no
    // less.
    while (now - fiveAgo > 5.0f) {
        fiveAgo = std::nextafter(fiveAgo, std::numeric_limits<float>::infinity());
    }
    while (now - fiveAgo < 5.0f) {
        fiveAgo = std::nextafter(fiveAgo, -std::numeric_limits<float>::infinity());
    }
    ASSERT_EQ(now - fiveAgo, 5.0f);
    struct Case {
        float lastTeleportTime;
        bool pushed;
    };
    // A teleport exactly 5 s old still shields the orb, while one of 5.1 s no longer does.
    for (const Case& c : {Case{0.0f, true}, Case{now - 1.0f, false}, Case{fiveAgo, false},
                          Case{now - 5.1f, true}}) {
        SCOPED_TRACE(c.lastTeleportTime);
        orb.lastTeleportTime = c.lastTeleportTime;
        EXPECT_EQ(glm::length(PushOn(orb)) > 0.0f, c.pushed);
    }
}

TEST_F(CycloneTest, PushesOnlyWhileItsObjectIsActive) {
    Orb& orb = AddOrb(Element::Fire, {3.0f, 0.0f, 0.0f});
    PlaceCycloneAt(0.0f, 0.0f);
    Step();
    const float pushedY = orb.rigidBody->Velocity().y;
    EXPECT_LT(pushedY, 0.0f) << "down, on the +x side of the cyclone";
    cyclone->Deactivate();
    Step();
    // Deactivating ends the push but not the motion: the speed already gained must stay as it was.
    EXPECT_FLOAT_EQ(orb.rigidBody->Velocity().y, pushedY);
}

// Up 0.2 over 0.3 s, back down in a thousandth of a second, endlessly; a second earthquake
// on the same segment adds its own shaking.
TEST_F(CardEffectsTest, EarthquakeShakesTheSegmentPlatformsEndlessly) {
    Orb& earth = AddOrb(Element::Earth, {0.0f, 0.0f, 0.0f});
    Segment& segment = AddSegment("Segment", {0.0f, 3.0f, 0.0f});
    earth.currentSegment = Ref<Segment>(segment);
    Transform& platform = *segment.earthquakePlatformArray.at(0);
    handler().ExecuteCardEffect(nullptr, CardType::Earthquake, true);
    EXPECT_TRUE(platform.GetGameObject().ActiveSelf());
    // Each call runs one more frame of the given length, so the times add up over the calls. The
    // segment stands at height 3, which is subtracted to leave only the shake.
    const auto heightAfter = [&](double seconds) {
        t.Frame(seconds);
        return platform.Position().y - 3.0f;
    };
    // Halfway up, only the bounds are checked, so the test does not depend on the easing of the
    // rise.
    const float rising = heightAfter(0.15);
    EXPECT_GT(rising, 0.0f);
    EXPECT_LT(rising, 0.2f);
    EXPECT_NEAR(heightAfter(0.149), 0.2f, 0.01f);
    // The frames so far add up to 0.301 s, one full round of 0.3 s up and 0.001 s down.
    EXPECT_NEAR(heightAfter(0.002), 0.0f, 1e-4f) << "dropped back";
    EXPECT_GT(heightAfter(0.15), 0.05f) << "and rising again";

    // Finish the round, then shake twice over.
    t.Frame(0.149);
    // Now 0.602 s have passed, exactly two rounds, so the platform is back at its base height when
    // the second shake starts.
    t.Frame(0.002);
    ASSERT_NEAR(platform.Position().y - 3.0f, 0.0f, 1e-4f);
    handler().ExecuteCardEffect(nullptr, CardType::Earthquake, true);
    // One shake never lifts the platform above 0.2, so a greater height proves that both are at
    // work.
    EXPECT_GT(heightAfter(0.25), 0.2f) << "two shakes add up";
}

}  // namespace
}  // namespace orbrace
