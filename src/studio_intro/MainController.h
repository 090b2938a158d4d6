#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"
#include "platform/input/KeyCode.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/routine/Routine.h"
#include "studio_intro/SpaceController.h"

namespace orbrace::Orvane::Intro {

// The animated studio logo: a fade-in, a zoom out of the starry layers, a shooting star with
// its sound and a fade-out before the next scene. Configured buttons or keys skip it between the
// start of the zoom and the start of the fade-out. All durations are seconds of game time.
class MainController final : public Component {
public:
    static constexpr float INITIAL_ZOOM = 8.0f;

    Ref<SpaceController> spaceController;
    Ref<Transform> shootingStarTransform;
    glm::vec3 shootingStarStartLocalPos{0.0f};
    Ref<AudioSource> shootingStarSFX;
    Ref<SpriteRenderer> fadeMaskRenderer;
    std::vector<std::string> skipButtonNameArray;
    std::vector<KeyCode> skipKeyArray;
    bool isShortVersion = false;
    std::string nextSceneName;
    // Empty: a skip goes to `nextSceneName`.
    std::string skippableSceneName;

    void Awake() override;
    void Start() override;
    void Update() override;

    Routine Tween(float start, float end, float duration, std::function<void(float)> action,
                  std::function<float(float)> easeAction);
    Routine FadeScreenRoutine(float duration, bool isFadeIn);
    Routine ZoomOutRoutine(float duration);
    Routine ShootingStarRoutine(float duration);

    void FadeScreen(float alpha);
    void MoveShootingStar(float ratio);
    static float GetEaseOutExpo(float x);
    static float GetLinearEase(float x);

    bool HasSkipRequested() const;
    Routine SkipRoutine();

    bool CanSkipNow() const { return canSkipNow; }
    bool Skipping() const { return skipping; }

    static void Reflect(TypeBuilder<MainController>& t);

private:
    Routine MainSequence();
    // Normal or short timing of a step.
    float Timing(float normal, float shortened) const {
        return isShortVersion ? shortened : normal;
    }
    static void LoadSceneIfNamed(const std::string& name);

    bool canSkipNow = false;
    bool skipping = false;
};

}  // namespace orbrace::Orvane::Intro
