#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "support/TestEngine.h"

namespace orbrace {
namespace {

class Particles : public ::testing::Test {
protected:
    Particles() : scene(t.EmptyScene()) {
        system = &scene.CreateObject("Effect").AddComponent<ParticleSystem>();
        // These runs have no window: the particles are read here, so they are simulated.
        system->simulateHeadless = true;
        system->emissionRate = 0.0f;
        system->looping = false;
        system->duration = 1.0f;
        system->startLifetime = 0.5f;
        system->bursts = {{0.0f, 25}, {0.5f, 10}};
        system->Play();
    }
    ~Particles() override { Time::SetTimeScale(1.0f); }

    test::TestEngine t;
    Scene& scene;
    ParticleSystem* system;
};

TEST_F(Particles, BurstsEmitOnTimeAndParticlesDieAfterTheirLifetime) {
    t.Frame();
    EXPECT_EQ(system->Particles().size(), 25u);
    // Lifetimes vary by +-20 %: all of the first burst is gone by 0.6 s, and the second
    // burst came at 0.5 s.
    t.Frames(36);  // 0.6 s after the first frame
    EXPECT_EQ(system->Particles().size(), 10u);
    // The second burst lives at most until 0.5 + 0.6 = 1.1 s. These frames run to about 1.6 s,
    // also past the duration, so nothing remains to emit or age.
    t.Frames(60);
    EXPECT_TRUE(system->Particles().empty());
    EXPECT_FALSE(system->IsAlive());
}

TEST_F(Particles, FreezeWhileTheTimeScaleIsZero) {
    system->startSpeed = 4.0f;
    t.Frame();
    const glm::vec3 before = system->Particles().front().position;
    Time::SetTimeScale(0.0f);
    // At normal speed 120 frames are 2 s, enough to kill the first burst and fire the second. An
    // unchanged count of 25 shows that both ageing and emission stopped.
    t.Frames(120);
    EXPECT_EQ(system->Particles().size(), 25u);
    EXPECT_EQ(system->Particles().front().position, before);
}

TEST_F(Particles, AHugeEmissionRateSetInCodeFillsUpToTheCapacity) {
    system->bursts.clear();
    system->maxParticles = 40;
    // Even one frame's share, about 5e36 particles, is far beyond any integer type, so the amount
    // has to be limited before it becomes a count.
    system->emissionRate = 3e38f;
    t.Frame();
    EXPECT_EQ(system->Particles().size(), 40u);
    t.Frame();
    EXPECT_EQ(system->Particles().size(), 40u);
}

// Headless, a system nobody reads spawns nothing, but its emission clock runs as a
// simulated one's does: it plays, loops and ends at the same frames.
TEST_F(Particles, UnreadSystemsWithoutAWindowKeepOnlyTheirClock) {
    ParticleSystem& unread = scene.CreateObject("Unread").AddComponent<ParticleSystem>();
    ParticleSystem& looping = scene.CreateObject("Looping").AddComponent<ParticleSystem>();
    for (ParticleSystem* s : {&unread, &looping}) {
        s->duration = system->duration;
        s->bursts = system->bursts;
        s->emissionRate = 30.0f;
    }
    unread.looping = false;
    unread.Play();
    for (int frame = 0; frame < 90; ++frame) {
        t.Frame();
        EXPECT_TRUE(unread.Particles().empty()) << frame;
        EXPECT_EQ(unread.IsPlaying(), system->IsPlaying()) << frame;
        EXPECT_TRUE(looping.IsPlaying()) << frame;
    }
    EXPECT_FALSE(unread.IsPlaying());
    EXPECT_FALSE(unread.IsAlive());
    unread.Emit(5);
    EXPECT_EQ(unread.Particles().size(), 5u) << "code that emits by hand gets its particles";
    t.Frame();
    EXPECT_TRUE(unread.Particles().empty());
}

TEST_F(Particles, ColourAndSizeBlendOverLife) {
    system->startColor = {1, 0, 0, 1};
    system->endColor = {0, 0, 1, 0};
    system->endSize = 3.0f;
    EXPECT_EQ(system->ColorAt(0.0f), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(system->ColorAt(0.5f), glm::vec4(0.5f, 0, 0.5f, 0.5f));
    // A life fraction above 1 is held at the end colour instead of being extrapolated.
    EXPECT_EQ(system->ColorAt(2.0f), glm::vec4(0, 0, 1, 0));
    const ParticleSystem::Particle p{{0, 0, 0}, {0, 0, 0}, 0.25f, 1.0f, 2.0f};
    EXPECT_FLOAT_EQ(system->SizeAt(p), 2.0f * 1.5f);  // a quarter of the way from 1x to 3x
}

// Where particles start and go, by shape, from an object turned a quarter turn about x (its
// +y along the world's +z), so that a shape that ignored the object's turn would show.
TEST_F(Particles, ShapesStartAndHeadWhereTheySay) {
    system->GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
    system->GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    const glm::vec3 center{1.0f, 2.0f, 3.0f};
    struct Case {
        ParticleShape shape;
        // Offset from the object and heading of a new particle are fine.
        bool (*fits)(const glm::vec3& offset, const glm::vec3& heading);
    };
    const Case cases[] = {
        {ParticleShape::Ring,
         [](const glm::vec3& o, const glm::vec3& h) {
             // On the level circle of radius 2, heading straight out along the ground.
             return std::abs(o.y) < 1e-4f && std::abs(glm::length(o) - 2.0f) < 1e-3f &&
                    std::abs(h.y) < 1e-4f && glm::dot(glm::normalize(o), h) > 0.9999f;
         }},
        {ParticleShape::Line,
         [](const glm::vec3& o, const glm::vec3& h) {
             // On the object's x axis (the world's x here), heading along its +y (world +z).
             return std::abs(o.y) < 1e-4f && std::abs(o.z) < 1e-4f && std::abs(o.x) <= 2.0f &&
                    glm::dot(h, glm::vec3(0, 0, 1)) > std::cos(glm::radians(5.0f));
         }},
        {ParticleShape::Cone,
         [](const glm::vec3& o, const glm::vec3& h) {
             return glm::length(o) <= 2.0f + 1e-4f && std::abs(o.z) < 1e-4f &&
                    glm::dot(h, glm::vec3(0, 0, 1)) > std::cos(glm::radians(5.0f) + 1e-4f);
         }},
    };
    for (const Case& c : cases) {
        system->Clear();
        system->shape = c.shape;
        system->shapeRadius = 2.0f;
        system->coneAngle = 5.0f;
        system->startSpeed = 3.0f;
        system->Emit(200);
        float widest = 0.0f;
        for (const ParticleSystem::Particle& p : system->Particles()) {
            const glm::vec3 offset = p.position - center;
            ASSERT_TRUE(c.fits(offset, glm::normalize(p.velocity)))
                << EnumName(c.shape) << ": offset " << offset.x << "," << offset.y << ","
                << offset.z << " heading " << p.velocity.x << "," << p.velocity.y << ","
                << p.velocity.z;
            widest = std::max(widest, std::abs(offset.x));
        }
        EXPECT_GT(widest, 1.8f) << EnumName(c.shape) << " uses its whole radius";
    }
}

// The explosion's shock ring runs out to the explosion's reach (7 units) and never past it.
TEST_F(Particles, TheShockRingStopsAtSevenUnits) {
    for (const double frame : {1.0 / 60.0, 1.0 / 144.0}) {
        system->Clear();
        system->ApplyPreset(ParticlePreset::ShockRing);
        system->Play();
        float farthest = 0.0f;
        for (double time = 0.0; time < 0.85; time += frame) {
            t.engine.Step(frame);
            for (const ParticleSystem::Particle& p : system->Particles()) {
                farthest = std::max(farthest, glm::length(p.position - glm::vec3(0.0f)));
            }
        }
        EXPECT_GT(farthest, 6.0f) << "frame " << frame;
        EXPECT_LE(farthest, 7.0f + 1e-3f) << "frame " << frame;
    }
}

}  // namespace
}  // namespace orbrace
