// Each card effect as a player sees it from the race camera: a frame just before the card and
// one 0.2 s after must differ where the effect happens, and stay the same elsewhere. The race
// is held still for the pictures (orbs fixed in place, camera parked, interface hidden), so
// that only the effect can change the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "cards/Cyclone.h"
#include "cards/Earthquake.h"
#include "game/ProcessWideValues.h"
#include "modes/QuickRaceData.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/ui/EventSystem.h"
#include "race/GameManager.h"
#include "race_types/CardType.h"
#include "race_types/Element.h"
#include "race_types/PlayerType.h"
#include "race_ui/CameraController.h"
#include "support/PictureCheck.h"
#include "support/Processes.h"
#include "support/WindowedEngine.h"
#include "track/Orb.h"
#include "track/Segment.h"
#include "util/CameraShake.h"

namespace orbrace::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* IN_XVFB = "ORBRACE_CARD_EFFECTS_IN_XVFB";
// Set to a folder to keep the pictures there.
constexpr const char* KEEP = "ORBRACE_KEEP_EFFECT_SHOTS";
constexpr int WIDTH = 800;
constexpr int HEIGHT = 450;
// A pixel counts as changed when a channel moved by more than this (0..255).
constexpr float CHANGED = 40.0f;
// Frames between two effects: long enough for the particles of one-shot effects to die.
constexpr int REST = 100;

TEST(CardEffectsOnScreen, EachEffectChangesItsOwnPartOfThePictureOnly) {
    const std::string command =
        InXvfbCommand(IN_XVFB, "CardEffectsOnScreenInXvfb.*", "1024x768x24");
    if (command.empty()) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    const CommandOutcome run = RunCommand(command);
    EXPECT_EQ(run.exitCode, 0) << "rerun with: " << command << "\n" << run.output;
}

// A box of the picture, in pixels.
struct Box {
    glm::vec2 min{1e9f};
    glm::vec2 max{-1e9f};
    void Add(const glm::vec2& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    Box Grown(float pixels) const { return {min - pixels, max + pixels}; }
    bool Contains(int x, int y) const {
        return x >= min.x && x <= max.x && y >= min.y && y <= max.y;
    }
};

// Of the changed pixels between two frames: the share inside `region`, and how many lie
// outside `allowed`.
struct Change {
    float insideShare = 0.0f;
    int outside = 0;
};

Change Compare(const PictureCheck& before, const PictureCheck& after, const Box& region,
               const Box& allowed) {
    int inside = 0;
    int insideChanged = 0;
    Change change;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const glm::vec3 d = glm::abs(after.At(x, y) - before.At(x, y));
            const bool changed = std::max({d.r, d.g, d.b}) > CHANGED;
            if (region.Contains(x, y)) {
                ++inside;
                insideChanged += changed;
            } else if (changed && !allowed.Contains(x, y)) {
                ++change.outside;
            }
        }
    }
    change.insideShare = inside > 0 ? static_cast<float>(insideChanged) / inside : 0.0f;
    return change;
}

class CardEffectsOnScreenInXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv(IN_XVFB) == nullptr) {
            GTEST_SKIP() << "runs inside xvfb-run only (started by CardEffectsOnScreen.*)";
        }
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        PlayerPrefs::DeleteAll();
        // Nobody plays a card but the test: four keyboard racers.
        for (int i = 1; i <= 4; ++i) {
            PlayerPrefs::SetInt("PlayerInput" + std::to_string(i),
                                static_cast<int>(PlayerType::Keyboard));
        }
        GameManager::modeData = std::make_unique<QuickRaceData>();
        windowed_ = std::make_unique<WindowedEngine>(WIDTH, HEIGHT);
        ASSERT_TRUE(windowed_->installed);
        shots_ = std::make_unique<PictureFolder>(KEEP, "orbrace-effect-shots");
        Engine& engine = windowed_->engine;
        ASSERT_TRUE(engine.Scenes().LoadScene("Game"));
        engine.ApplySceneSwitch();
        // The opening spin is not what is looked at here.
        Scene().FindObjectOfType<CameraController>()->initialAnimationDuration = 0.3f;
        manager_ = GameManager::I();
        ASSERT_NE(manager_, nullptr);
        ASSERT_TRUE(FramesUntil([&] { return manager_->state == GameState::SelectPlayer; }, 1200));
        Frames(30);
        GameObject* confirm = Scene().Find("Race Canvas/Player Select/Confirm");
        ASSERT_NE(confirm, nullptr);
        windowed_->script->Click(EventSystem::ScreenPointOf(*confirm));
        ASSERT_TRUE(FramesUntil([&] { return manager_->state == GameState::Ocurring; }, 10));
        // On into the track, to where the earth orb has platforms to shake.
        ASSERT_TRUE(FramesUntil(
            [&] {
                const Segment* s = OrbOf(Element::Earth).currentSegment.Get();
                return s != nullptr && !s->earthquakePlatformArray.empty();
            },
            900));
        HoldTheRaceStill();
    }
    void TearDown() override {
        if (windowed_) {
            windowed_->engine.Shutdown();
            windowed_.reset();
        }
        ProcessWideValues::Reset();
        PlayerPrefs::DeleteAll();
        shots_.reset();
    }

    orbrace::Scene& Scene() const { return *windowed_->engine.Scenes().ActiveScene(); }
    Orb& OrbOf(Element element) const { return *manager_->GetOrb(element); }
    Camera& MainCamera() const { return *Camera::Main(); }

    void HoldTheRaceStill() {
        // A body held in place leaves its trigger volumes: the orbs keep the segments they
        // had, as if they were still rolling there.
        struct Held {
            Orb* orb;
            Ref<Segment> current;
            Ref<Segment> last;
        };
        std::vector<Held> held;
        for (Orb* orb : Scene().FindObjectsOfType<Orb>()) {
            held.push_back({orb, orb->currentSegment, orb->lastSegment});
            orb->rigidBody->SetVelocity(glm::vec3(0.0f));
            orb->rigidBody->SetAngularVelocity(glm::vec3(0.0f));
            orb->rigidBody->SetKinematic(true);
        }
        Frames(6);
        for (const Held& h : held) {
            h.orb->currentSegment = h.current;
            h.orb->lastSegment = h.last;
        }
        Scene().FindObjectOfType<CameraController>()->followingOrbs = false;
        Scene().Find("Race Canvas")->SetActive(false);
        // Whatever still moves (the camera's last glide, the orbs settling) comes to rest.
        Frames(20);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            windowed_->engine.Step(1.0 / 60.0);
        }
    }
    template <class F>
    bool FramesUntil(F done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            Frames(1);
        }
        return done();
    }
    std::unique_ptr<PictureCheck> Shoot(const std::string& name) {
        auto picture = std::make_unique<PictureCheck>(shots_->Shoot(windowed_->engine, name));
        EXPECT_TRUE(picture->Is(WIDTH, HEIGHT)) << name;
        return picture;
    }

    glm::vec2 OnScreen(const glm::vec3& world) const {
        return glm::vec2(MainCamera().WorldToScreenPoint(world));
    }
    // The picture of a level circle in the world.
    Box CircleBox(const glm::vec3& center, float radius, float height) const {
        Box box;
        for (int i = 0; i < 32; ++i) {
            const float a = glm::two_pi<float>() * static_cast<float>(i) / 32.0f;
            const glm::vec3 p = center + radius * glm::vec3(std::cos(a), 0.0f, std::sin(a));
            box.Add(OnScreen(p));
            box.Add(OnScreen(p + glm::vec3(0.0f, height, 0.0f)));
        }
        return box;
    }
    // The picture of a segment's floor and the air above it, `extra` units wider all round.
    Box SegmentBox(const Segment& segment, float extra, float height) const {
        const Transform& t = segment.GetTransform();
        Box box;
        for (float x : {-5.0f - extra, 5.0f + extra}) {
            for (float z : {-7.0f - extra, 7.0f + extra}) {
                for (float y : {0.0f, height}) {
                    box.Add(OnScreen(t.TransformPoint(glm::vec3(x, y, z))));
                }
            }
        }
        return box;
    }

    // Plays the card, then checks the frame 0.2 s later against the one just before.
    void ExpectVisible(const std::string& name, const std::function<void()>& play,
                       const std::function<Box()>& region, float minShare) {
        const auto before = Shoot(name + "-before");
        const Box where = region();
        play();
        Frames(11);  // with the one that takes the picture, 12 frames: 0.2 s
        const auto after = Shoot(name + "-after");
        const Change change = Compare(*before, *after, where, where.Grown(WIDTH * 0.04f));
        EXPECT_GE(change.insideShare, minShare)
            << name << ": too little changes where it happens (" << where.min.x << ","
            << where.min.y << ")-(" << where.max.x << "," << where.max.y << ")";
        EXPECT_LE(change.outside, WIDTH * HEIGHT / 500)
            << name << ": the picture changes elsewhere";
    }

    std::unique_ptr<WindowedEngine> windowed_;
    GameManager* manager_ = nullptr;
    std::unique_ptr<PictureFolder> shots_;
};

TEST_F(CardEffectsOnScreenInXvfb, EachEffectChangesItsOwnPartOfThePictureOnly) {
    CardHandler& cards = manager_->cardHandler;

    const glm::vec3 fire = OrbOf(Element::Fire).GetTransform().Position();
    ExpectVisible(
        "explosion", [&] { cards.ExecuteCardEffect(nullptr, CardType::Explode, true); },
        [&] { return CircleBox(fire, CardHandler::EXPLOSION_RADIUS, 3.0f); }, 0.08f);
    Frames(REST);

    ASSERT_NE(OrbOf(Element::Water).currentSegment.Get(), nullptr);
    const Segment& wet = *OrbOf(Element::Water).currentSegment;
    ExpectVisible(
        "squirt", [&] { cards.ExecuteCardEffect(nullptr, CardType::Squirt, true); },
        [&] { return SegmentBox(wet, 0.0f, 1.5f); }, 0.04f);
    Frames(REST);

    ASSERT_NE(OrbOf(Element::Air).currentSegment.Get(), nullptr);
    Segment& windy = *OrbOf(Element::Air).currentSegment;
    const glm::vec3 air = OrbOf(Element::Air).GetTransform().Position();
    ExpectVisible(
        "cyclone", [&] { cards.ExecuteCardEffect(nullptr, CardType::Cyclone, true); },
        [&] { return CircleBox(air, Cyclone::MAX_DISTANCE_FROM_ORB * 0.5f, 6.0f); }, 0.05f);
    // Switched off by hand, so that its whirl stays out of the next pictures.
    if (Cyclone* cyclone = windy.GetComponentInChildren<Cyclone>()) {
        cyclone->Deactivate();
    }
    Frames(REST);

    Orb& water = OrbOf(Element::Water);
    ASSERT_NE(water.lastSegment.Get(), nullptr) << "the water orb has a segment to go back to";
    const glm::vec3 leaves = water.GetTransform().Position();
    const glm::vec3 lands = water.lastSegment->GetTransform().Position();
    ExpectVisible(
        "teleport", [&] { water.TeleportBackToLastSegment(); },
        [&] {
            Box both = CircleBox(leaves, 2.0f, 2.5f);
            const Box there = CircleBox(lands, 2.0f, 3.0f);
            both.Add(there.min);
            both.Add(there.max);
            return both;
        },
        0.04f);
    Frames(REST);

    // The camera trembles with the earthquake, so the frame after it is compared once the
    // tremble is over; at 0.2 s the camera is off its place by a little only.
    Segment& shaken = *OrbOf(Element::Earth).currentSegment;
    const glm::vec3 parked = MainCamera().GetTransform().Position();
    const auto before = Shoot("earthquake-before");
    const Box where = SegmentBox(shaken, 5.0f, 4.0f);
    cards.ExecuteCardEffect(nullptr, CardType::Earthquake, true);
    Frames(11);
    const float tremble = glm::distance(MainCamera().GetTransform().Position(), parked);
    EXPECT_GT(tremble, 0.01f) << "the camera shakes";
    EXPECT_LT(tremble, 0.5f) << "a little";
    const auto during = Shoot("earthquake-after");
    EXPECT_GE(Compare(*before, *during, where, where).insideShare, 0.06f);
    Frames(60);
    EXPECT_FALSE(MainCamera().GetComponent<CameraShake>()->IsShaking());
    EXPECT_NEAR(glm::distance(MainCamera().GetTransform().Position(), parked), 0.0f, 1e-3f)
        << "the camera is back where it was";
    const auto later = Shoot("earthquake-later");
    const Change change = Compare(*before, *later, where, where.Grown(WIDTH * 0.04f));
    EXPECT_GE(change.insideShare, 0.03f) << "the dust is still rising";
    EXPECT_LE(change.outside, WIDTH * HEIGHT / 500) << "the earthquake shows elsewhere";
}

}  // namespace
}  // namespace orbrace::test
