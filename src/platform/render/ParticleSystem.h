#pragma once

#include <algorithm>
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/EnumTraits.h"
#include "platform/render/Material.h"

namespace orbrace {

// Sphere: from a ball, every way. Cone: from a disc, along the object's +y. Ring: from a
// level circle around the object, outwards along the ground (world x-z, whichever way the
// object is turned: a shock wave). Line: from the object's x axis (shapeRadius either side),
// along its +y (a sheet of streaks).
enum class ParticleShape { Sphere, Cone, Ring, Line };
ORBRACE_ENUM_NAMES(ParticleShape, {"Sphere", ParticleShape::Sphere}, {"Cone", ParticleShape::Cone},
                   {"Ring", ParticleShape::Ring}, {"Line", ParticleShape::Line});

// Ready-made looks. A preset other than None sets every tuning field except looping and
// playOnAwake when the component wakes, so scene files either name a preset or tune the
// fields by hand. A one-shot effect (an explosion) sets looping false beside its preset.
enum class ParticlePreset {
    None,
    Explosion,
    Teleport,
    Squirt,
    Whirl,
    Dust,
    Flash,
    ShockRing,
    Streaks,
    DustRing
};
ORBRACE_ENUM_NAMES(ParticlePreset, {"None", ParticlePreset::None},
                   {"Explosion", ParticlePreset::Explosion}, {"Teleport", ParticlePreset::Teleport},
                   {"Squirt", ParticlePreset::Squirt}, {"Whirl", ParticlePreset::Whirl},
                   {"Dust", ParticlePreset::Dust}, {"Flash", ParticlePreset::Flash},
                   {"ShockRing", ParticlePreset::ShockRing}, {"Streaks", ParticlePreset::Streaks},
                   {"DustRing", ParticlePreset::DustRing});

struct ParticleBurst {
    float time = 0.0f;  // seconds after Play
    int count = 10;
};

// {"time": 0.1, "count": 30}
template <>
struct FieldCodec<ParticleBurst> {
    static bool Read(const nlohmann::json& j, ParticleBurst& out, ReadContext& ctx);
    static bool Write(const ParticleBurst& value, nlohmann::json& out, WriteContext& ctx);
};

// Camera-facing billboards simulated on the CPU in world space (so they also run headless).
// Emission runs on game time: particles freeze while the time scale is 0.
class ParticleSystem final : public Component {
public:
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
        float lifetime;
        float size;
    };

    // The most a scene file may ask for. A particle is 36 bytes, so a full system stays under
    // 4 MB; the presets ask for no more than a few hundred.
    static constexpr int MAX_PARTICLES = 100000;
    static constexpr float MAX_EMISSION_RATE = 100000.0f;  // particles per second

    static void Reflect(TypeBuilder<ParticleSystem>& t);

    void Awake() override;
    void Update() override;
    // Keep the list the renderer draws from.
    void OnEnable() override;
    void OnDisable() override;

    void Play();
    // Stops emitting; live particles finish their lives.
    void Stop();
    void Clear() { particles_.clear(); }
    // Emits `count` particles at once.
    void Emit(int count);
    bool IsPlaying() const { return playing_; }
    // Playing or still showing particles.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    const std::vector<Particle>& Particles() const { return particles_; }
    void ApplyPreset(ParticlePreset preset);

    // Colour and size of a particle at `lifeRatio` (0 at birth, 1 at death).
    glm::vec4 ColorAt(float lifeRatio) const;
    float SizeAt(const Particle& particle) const;

    bool playOnAwake = true;
    bool looping = true;
    float duration = 5.0f;  // seconds of one emission cycle
    float startLifetime = 1.5f;
    float startSpeed = 3.0f;
    float startSize = 0.3f;
    float sizeVariation = 0.3f;  // fraction of startSize, random either way
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float endSize = 1.0f;          // multiplier of the start size at the end of life
    float gravityModifier = 0.0f;  // times 9.81 m/s^2 downwards
    float drag = 0.0f;             // fraction of speed lost per second
    float emissionRate = 10.0f;    // particles per second
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 0.2f;
    float coneAngle = 25.0f;    // degrees from the object's +y
    float orbitalSpeed = 0.0f;  // degrees per second around the object's +y (whirls)
    int maxParticles = 1000;
    bool additive = true;
    // Optional look (a texture in "_MainTex"); a soft round dot without it.
    MaterialRef material;
    // Where nothing is drawn (headless runs) particles are not simulated: only the emission
    // clock runs and Particles() stays empty. Set this where code reads the particles.
    bool simulateHeadless = false;

private:
    void SpawnOne();
    // Where a new particle starts (relative to the object) and which way it goes, by shape.
    void DrawStart(glm::vec3& offset, glm::vec3& direction);
    // Uniform in [0, 1).
    float UnitDraw();
    void AgeParticles(float dt);
    // Runs the emission clock (bursts, rate, the end of a cycle), spawning when `emit`.
    void AdvanceEmission(float dt, bool emit);
    // maxParticles within 0..MAX_PARTICLES, whatever code set it to.
    int Capacity() const { return std::clamp(maxParticles, 0, MAX_PARTICLES); }

    ParticlePreset preset_ = ParticlePreset::None;
    std::vector<Particle> particles_;
    std::minstd_rand random_{12345u};
    float playTime_ = 0.0f;
    float emitDebt_ = 0.0f;
    size_t nextBurst_ = 0;
    bool playing_ = false;
    bool drawn_ = true;
};

}  // namespace orbrace
