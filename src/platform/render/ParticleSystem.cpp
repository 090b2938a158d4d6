/*
 * Simulates particles on the CPU: each Update ages and moves the living ones, then advances the
 * emission clock, which spawns new ones from timed bursts and a steady rate. Play and Stop only
 * steer that clock; the particles live on in world space until their lifetime ends. Spawning goes
 * through Emit, which enforces the capacity, to SpawnOne, which takes its start from DrawStart and
 * its random numbers from UnitDraw. Colour and size are not stored per frame but worked out from
 * age by ColorAt and SizeAt.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ReadContext.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace orbrace {

// A key that is absent leaves that member of `out` as it was. After a failure `out` may already
// hold the keys read before it.
bool FieldCodec<ParticleBurst>::Read(const nlohmann::json& j, ParticleBurst& out,
                                     ReadContext& ctx) {
    if (!j.is_object()) {
        return ctx.Fail("expected {\"time\": seconds, \"count\": particles}");
    }
    for (const auto& [key, value] : j.items()) {
        ReadContext::Scope scope(ctx, key);
        if (key == "time") {
            if (!FieldCodec<float>::Read(value, out.time, ctx)) {
                return false;
            }
        } else if (key == "count") {
            if (!FieldCodec<int>::Read(value, out.count, ctx)) {
                return false;
            }
        } else {
            return ctx.Fail("unknown key of a burst");
        }
    }
    return true;
}

bool FieldCodec<ParticleBurst>::Write(const ParticleBurst& value, nlohmann::json& out,
                                      WriteContext& ctx) {
    out = nlohmann::json::object();
    return FieldCodec<float>::Write(value.time, out["time"], ctx) &&
           FieldCodec<int>::Write(value.count, out["count"], ctx);
}

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    t.Field("preset", &ParticleSystem::preset_)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("looping", &ParticleSystem::looping)
        .Field("duration", &ParticleSystem::duration)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("sizeVariation", &ParticleSystem::sizeVariation)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("drag", &ParticleSystem::drag)
        .Field("emissionRate", &ParticleSystem::emissionRate, 0.0f, MAX_EMISSION_RATE)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("coneAngle", &ParticleSystem::coneAngle)
        .Field("orbitalSpeed", &ParticleSystem::orbitalSpeed)
        .Field("maxParticles", &ParticleSystem::maxParticles, 0, MAX_PARTICLES)
        .Field("additive", &ParticleSystem::additive)
        .Field("material", &ParticleSystem::material)
        .Field("simulateHeadless", &ParticleSystem::simulateHeadless)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop);
}

void ParticleSystem::Awake() {
    // Without an engine the particles count as drawn, so they are simulated.
    drawn_ = !Engine::HasCurrent() || !Engine::Current().Headless();
    // A preset overwrites whatever the fields it sets held before.
    if (preset_ != ParticlePreset::None) {
        ApplyPreset(preset_);
    }
    if (playOnAwake) {
        Play();
    }
}

// The fields reset before the switch are those that only some presets name, so a case need not
// undo what the last preset left in them. Others, such as looping and material, keep their values.
// Living particles stay and take on the new colours and end size at once, and the clock is not
// restarted: Play does that.
void ParticleSystem::ApplyPreset(ParticlePreset preset) {
    preset_ = preset;
    bursts.clear();
    orbitalSpeed = 0.0f;
    drag = 0.0f;
    sizeVariation = 0.3f;
    maxParticles = 1000;
    switch (preset) {
        case ParticlePreset::None:
            break;
        case ParticlePreset::Explosion:
            // Fire that darkens into smoke, so that it shows on a light track too.
            duration = 1.5f, emissionRate = 0.0f, bursts = {{0.0f, 140}};
            shape = ParticleShape::Sphere, shapeRadius = 0.4f, startSpeed = 10.0f, drag = 2.5f;
            startLifetime = 1.0f, startSize = 1.0f, endSize = 2.8f, gravityModifier = -0.1f;
            startColor = {1.0f, 0.55f, 0.1f, 1.0f}, endColor = {0.3f, 0.12f, 0.08f, 0.0f};
            additive = false;
            break;
        case ParticlePreset::Teleport:
            duration = 1.2f, emissionRate = 0.0f, bursts = {{0.0f, 140}};
            shape = ParticleShape::Sphere, shapeRadius = 0.9f, startSpeed = 2.5f;
            startLifetime = 0.8f, startSize = 0.55f, endSize = 0.2f, gravityModifier = -0.4f;
            startColor = {0.7f, 0.95f, 1.0f, 1.0f}, endColor = {0.2f, 0.4f, 1.0f, 0.0f};
            additive = true;
            break;
        case ParticlePreset::Squirt:
            duration = 1.0f, emissionRate = 140.0f;
            shape = ParticleShape::Cone, coneAngle = 7.0f, shapeRadius = 0.05f, startSpeed = 9.0f;
            startLifetime = 1.0f, startSize = 0.18f, endSize = 1.6f, gravityModifier = 1.0f;
            startColor = {0.45f, 0.7f, 1.0f, 0.9f}, endColor = {0.75f, 0.9f, 1.0f, 0.0f};
            additive = false;
            break;
        case ParticlePreset::Whirl:
            // A burst so that the vortex stands at once, then a steady feed while it lasts.
            duration = 1.0f, emissionRate = 240.0f, orbitalSpeed = 300.0f, bursts = {{0.0f, 160}};
            shape = ParticleShape::Cone, coneAngle = 25.0f, shapeRadius = 4.0f, startSpeed = 2.6f;
            startLifetime = 2.0f, startSize = 0.9f, endSize = 2.4f, gravityModifier = -0.05f;
            startColor = {0.3f, 0.38f, 0.52f, 0.85f}, endColor = {0.7f, 0.76f, 0.86f, 0.0f};
            additive = false, maxParticles = 1500;
            break;
        case ParticlePreset::Dust:
            duration = 1.0f, emissionRate = 150.0f, drag = 0.8f, bursts = {{0.0f, 80}};
            shape = ParticleShape::Sphere, shapeRadius = 3.5f, startSpeed = 1.2f;
            startLifetime = 2.5f, startSize = 0.9f, endSize = 3.0f, gravityModifier = -0.02f;
            startColor = {0.5f, 0.38f, 0.24f, 0.9f}, endColor = {0.6f, 0.5f, 0.4f, 0.0f};
            additive = false;
            break;
        case ParticlePreset::Flash:
            // A few big bright blobs that swell and fade within a third of a second.
            duration = 0.5f, emissionRate = 0.0f, bursts = {{0.0f, 8}};
            shape = ParticleShape::Sphere, shapeRadius = 0.3f, startSpeed = 0.6f;
            startLifetime = 0.4f, startSize = 4.0f, endSize = 1.8f, sizeVariation = 0.2f;
            startColor = {1.0f, 0.97f, 0.85f, 1.0f}, endColor = {1.0f, 0.7f, 0.35f, 0.0f};
            additive = true;
            break;
        case ParticlePreset::ShockRing:
            // Outwards along the ground with drag: they come to rest short of startSpeed / drag
            // (7 units, the reach of the explosion), by a few per cent at 60 frames a second.
            duration = 1.0f, emissionRate = 0.0f, bursts = {{0.0f, 180}};
            // With radius 0 all start at one point; they still spread, since Ring takes the
            // direction from the drawn angle and not from the offset.
            shape = ParticleShape::Ring, shapeRadius = 0.0f, startSpeed = 21.0f, drag = 3.0f;
            startLifetime = 1.1f, startSize = 0.55f, endSize = 2.2f, sizeVariation = 0.2f;
            startColor = {1.0f, 0.85f, 0.5f, 1.0f}, endColor = {1.0f, 0.4f, 0.1f, 0.0f};
            additive = true, maxParticles = 400;
            break;
        case ParticlePreset::Streaks:
            // A sheet of fast drops along the object's +y, shapeRadius to either side. Fast
            // enough to reach the far end of a segment within a fifth of a second: a close race
            // camera sees only that end, the back lies below the picture.
            duration = 0.8f, emissionRate = 900.0f, bursts = {{0.0f, 120}};
            shape = ParticleShape::Line, shapeRadius = 2.0f, coneAngle = 2.0f, startSpeed = 60.0f;
            // At 60 units a second, 0.25 s is about 15 units of travel.
            startLifetime = 0.25f, startSize = 1.0f, endSize = 2.4f, sizeVariation = 0.2f;
            startColor = {0.15f, 0.45f, 1.0f, 0.95f}, endColor = {0.6f, 0.85f, 1.0f, 0.0f};
            additive = false, maxParticles = 1500;
            break;
        case ParticlePreset::DustRing:
            duration = 1.0f, emissionRate = 0.0f, bursts = {{0.0f, 120}};
            shape = ParticleShape::Ring, shapeRadius = 1.0f, startSpeed = 7.0f, drag = 1.5f;
            startLifetime = 1.6f, startSize = 0.7f, endSize = 3.2f, gravityModifier = -0.03f;
            startColor = {0.5f, 0.38f, 0.25f, 0.9f}, endColor = {0.6f, 0.5f, 0.4f, 0.0f};
            additive = false;
            break;
    }
}

// Starts over even when already playing, and leaves living particles alone. Nothing is spawned
// here: a burst at time 0 goes out in the next Update with a positive time step.
void ParticleSystem::Play() {
    playing_ = true;
    playTime_ = 0.0f;
    emitDebt_ = 0.0f;
    nextBurst_ = 0;
}

// Ends emission only; particles already out live to their end.
void ParticleSystem::Stop() {
    playing_ = false;
}

// Works whether or not the system is playing. What does not fit under the capacity is dropped, not
// kept for later.
void ParticleSystem::Emit(int count) {
    const int capacity = Capacity();
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < capacity; ++i) {
        SpawnOne();
    }
}

// A 24-bit integer converts to float exactly, so the result runs from 0 to just below 1 and never
// reaches 1.
float ParticleSystem::UnitDraw() {
    // The top 24 of the engine's 31 bits, by hand: the standard library's distributions
    // differ between libraries.
    return static_cast<float>(random_() >> 7) * (1.0f / 16777216.0f);
}

// Sphere and Ring use world axes whatever the object's rotation, while Cone and Line turn with it.
// The order of the draws is part of the result: changing it changes what a given random state
// produces.
void ParticleSystem::DrawStart(glm::vec3& offset, glm::vec3& direction) {
    const Transform& t = GetTransform();
    switch (shape) {
        case ParticleShape::Sphere: {
            // A uniform direction: z uniform in -1..1, angle uniform around it.
            const float z = 2.0f * UnitDraw() - 1.0f;
            const float a = glm::two_pi<float>() * UnitDraw();
            const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            direction = {r * std::cos(a), r * std::sin(a), z};
            // The cube root fills the ball evenly, as volume grows with the cube of the radius: a
            // draw of 0.5 lands at 0.79 of shapeRadius, with half the volume inside it.
            offset = direction * shapeRadius * std::cbrt(UnitDraw());
            return;
        }
        case ParticleShape::Ring: {
            const float a = glm::two_pi<float>() * UnitDraw();
            direction = {std::cos(a), 0.0f, std::sin(a)};
            offset = direction * shapeRadius;
            return;
        }
        case ParticleShape::Cone:
        case ParticleShape::Line: {
            // coneAngle is measured from the axis to the edge. The square root keeps directions
            // from crowding round the axis: with 25 degrees, a draw of 0.25 gives 12.5.
            const float spread = glm::radians(coneAngle) * std::sqrt(UnitDraw());
            const float a = glm::two_pi<float>() * UnitDraw();
            const glm::vec3 local{std::sin(spread) * std::cos(a), std::cos(spread),
                                  std::sin(spread) * std::sin(a)};
            direction = t.TransformDirection(local);
            if (shape == ParticleShape::Line) {
                offset = t.TransformDirection(
                    glm::vec3((2.0f * UnitDraw() - 1.0f) * shapeRadius, 0.0f, 0.0f));
                return;
            }
            // The angle `a` is used again, so a particle starts on the side it flies towards and
            // the cone opens outwards instead of crossing itself.
            const float rr = shapeRadius * std::sqrt(UnitDraw());
            offset = t.TransformDirection(glm::vec3(std::cos(a) * rr, 0.0f, std::sin(a) * rr));
            return;
        }
    }
}

// Does not check the capacity; Emit does that before each call.
void ParticleSystem::SpawnOne() {
    glm::vec3 offset{0.0f};
    glm::vec3 direction{0.0f, 1.0f, 0.0f};
    DrawStart(offset, direction);
    // From 1 - sizeVariation to 1 + sizeVariation, so 0.3 gives 0.7 to 1.3 times startSize.
    const float variation = 1.0f + sizeVariation * (2.0f * UnitDraw() - 1.0f);
    // The position is absolute, so an emitter that moves on leaves its particles behind. Lifetimes
    // spread from 0.8 to 1.2 times startLifetime, so that a burst does not vanish in a single
    // frame.
    particles_.push_back({GetTransform().Position() + offset,
                          glm::normalize(direction) * startSpeed, 0.0f,
                          startLifetime * (0.8f + 0.4f * UnitDraw()), startSize * variation});
}

void ParticleSystem::OnEnable() {
    SceneManager::ListEnabled(*this, true);
}

// Playback state and particles are kept, so enabling again carries on from there.
void ParticleSystem::OnDisable() {
    SceneManager::ListEnabled(*this, false);
}

void ParticleSystem::Update() {
    const float dt = Time::deltaTime();
    // With time standing still, neither ageing nor emission moves.
    if (dt <= 0.0f) {
        return;
    }
    // Where nothing draws them and nothing reads them, particles would only cost time: the
    // emission clock still runs, so IsPlaying() reads as it would with a window.
    const bool simulated = drawn_ || simulateHeadless;
    if (simulated) {
        // Ageing comes before emission, so a new particle keeps its start position and age 0 until
        // the next Update.
        AgeParticles(dt);
    } else {
        // Also removes what a direct call of Emit has added.
        particles_.clear();
    }
    if (playing_) {
        AdvanceEmission(dt, simulated);
    }
}

void ParticleSystem::AgeParticles(float dt) {
    const glm::vec3 gravity{0.0f, -9.81f * gravityModifier, 0.0f};
    // The share of speed left after this step, held at 0 so that a long frame cannot reverse the
    // motion. With drag 3 at 60 frames a second it is 0.95, and without gravity the steps from
    // speed 21 add up towards 21 / 60 * 0.95 / 0.05 = 6.65 units.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    // Read every frame, so the orbit follows a moving object.
    const glm::vec3 pivot = GetTransform().Position();
    // Around the world's y axis: 300 degrees a second at 60 frames a second turn by 5 degrees a
    // step.
    const glm::quat orbit = glm::angleAxis(glm::radians(orbitalSpeed * dt), glm::vec3(0, 1, 0));
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, which avoids shifting the rest but changes their
            // order. `i` stays put because the one moved in has not been aged yet.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        // The new velocity is used for the move below, so gravity and drag act within the same
        // step.
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        if (orbitalSpeed != 0.0f) {
            p.position = pivot + orbit * (p.position - pivot);
            // The velocity turns too; otherwise it would keep its old heading while the position
            // circles.
            p.velocity = orbit * p.velocity;
        }
        ++i;
    }
}

void ParticleSystem::AdvanceEmission(float dt, bool emit) {
    playTime_ += dt;
    // A loop, since a long frame can pass several bursts. They must be in order of time: an early
    // one listed after a later one waits for it.
    while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= playTime_) {
        if (emit) {
            Emit(bursts[nextBurst_].count);
        }
        // Advances even when nothing is emitted, to keep the clock's course the same.
        ++nextBurst_;
    }
    // Never more due than a full system holds, so that the count fits an int whatever rate
    // code sets (fmax also turns a NaN rate into nothing due).
    emitDebt_ =
        std::fmin(std::fmax(emitDebt_ + emissionRate * dt, 0.0f), static_cast<float>(Capacity()));
    // The fraction is carried over: 140 a second at 60 frames a second is 2.33 a frame, which
    // comes out as about 7 particles every three frames.
    const int due = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(due);
    if (emit) {
        Emit(due);
    }
    if (playTime_ >= duration) {
        if (looping) {
            // Keeps the overshoot, so loops do not drift: 1.01 s of a 1 s duration continues at
            // 0.01. The bursts of the new round go out from the next Update on.
            playTime_ -= duration;
            nextBurst_ = 0;
        } else {
            playing_ = false;
        }
    }
}

glm::vec4 ParticleSystem::ColorAt(float lifeRatio) const {
    return glm::mix(startColor, endColor, std::clamp(lifeRatio, 0.0f, 1.0f));
}

// endSize is a factor on the particle's own start size, not a size: 0.9 with endSize 2.4 ends at
// 2.16. A lifetime of 0 counts as run out, which avoids the division.
float ParticleSystem::SizeAt(const Particle& particle) const {
    const float r = particle.lifetime > 0.0f ? particle.age / particle.lifetime : 1.0f;
    return particle.size * glm::mix(1.0f, endSize, std::clamp(r, 0.0f, 1.0f));
}

}  // namespace orbrace
