/*
 * Plays the studio intro: fade in from the mask, zoom out over the starry layers, send a shooting
 * star across, fade out and load the next scene. MainSequence runs these steps one after another,
 * each a routine built on Tween. Update watches for a skip, which starts SkipRoutine beside the
 * main sequence; `canSkipNow` and `skipping` keep the two from both ending the scene.
 */
#include "studio_intro/MainController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/routine/Routines.h"
#include "platform/routine/Wait.h"

namespace orbrace::Orvane::Intro {

// Only the fields listed here are bound by name; the run-time state, such as `canSkipNow` and the
// star's start position, is set by the code below.
void MainController::Reflect(TypeBuilder<MainController>& t) {
    t.Field("shootingStarTransform", &MainController::shootingStarTransform)
        .Field("shootingStarSFX", &MainController::shootingStarSFX)
        .Field("fadeMaskRenderer", &MainController::fadeMaskRenderer)
        .Field("skipButtonNameArray", &MainController::skipButtonNameArray)
        .Field("skipKeyArray", &MainController::skipKeyArray)
        .Field("isShortVersion", &MainController::isShortVersion)
        .Field("nextSceneName", &MainController::nextSceneName)
        .Field("skippableSceneName", &MainController::skippableSceneName);
}

void MainController::Awake() {
    spaceController = Ref<SpaceController>(GetComponentInChildren<SpaceController>(true));
    if (shootingStarTransform) {
        // Kept because every step of the star's flight is worked out from this point, not from
        // where the star is at the time.
        shootingStarStartLocalPos = shootingStarTransform->LocalPosition();
    }
}

void MainController::Start() {
    StartRoutine(*this, MainSequence());
}

void MainController::Update() {
    if (canSkipNow && HasSkipRequested()) {
        StartRoutine(*this, SkipRoutine());
    }
}

Routine MainController::MainSequence() {
    // The mask is opaque and the layers are at their starting zoom before the first wait, so the
    // fade-in reveals a picture that is already in place.
    FadeScreen(1.0f);
    if (spaceController) {
        spaceController->RefreshItems(INITIAL_ZOOM);
    }
    co_await Wait::NextFrame();
    co_await Wait::ForRoutine(StartRoutine(*this, FadeScreenRoutine(Timing(1.0f, 0.25f), true)));
    // Skipping opens only after the fade-in, and stays closed if no button or key is set.
    canSkipNow = !skipButtonNameArray.empty() || !skipKeyArray.empty();
    co_await Wait::ForRoutine(StartRoutine(*this, ZoomOutRoutine(Timing(3.0f, 1.2f))));
    co_await Wait::Seconds(Timing(1.0f, 0.3f));
    co_await Wait::ForRoutine(StartRoutine(*this, ShootingStarRoutine(0.5f)));
    co_await Wait::Seconds(0.1f);
    // A skip may have begun during the zoom, the pause or the star, while this routine kept
    // running; going on would start a second fade and scene load.
    if (skipping) {
        co_return;  // the skip fades out and changes the scene
    }
    // Closed before the last fade, so that no skip can start and drive the mask at the same time.
    canSkipNow = false;
    co_await Wait::ForRoutine(StartRoutine(*this, FadeScreenRoutine(Timing(0.5f, 0.25f), false)));
    LoadSceneIfNamed(nextSceneName);
}

// Parameters are taken by value, so the routine keeps its own copies of the callables across its
// waits.
Routine MainController::Tween(float start, float end, float duration,
                              std::function<void(float)> action,
                              std::function<float(float)> easeAction) {
    float r = 0.0f;
    const float gain = 1.0f / duration;
    co_await Wait::NextFrame();
    while (true) {
        // Progress grows by the frame's share of the duration: at 0.25 s and frames of 0.1 s it
        // goes 0.4, 0.8, then 1.2 clamped to 1.
        r = std::clamp(r + gain * Time::deltaTime(), 0.0f, 1.0f);
        action(start + easeAction(r) * (end - start));
        // Tested after the action, so the last call gets the ease's value at exactly 1, which is
        // `end` for both eases here.
        if (r >= 1.0f) {
            co_return;
        }
        co_await Wait::NextFrame();
    }
}

// The tween routines below run on this component and end with it, so they may capture `this`.
Routine MainController::FadeScreenRoutine(float duration, bool isFadeIn) {
    // Alpha is that of the mask, not the picture, so fading in runs from 1 down to 0.
    return Tween(
        isFadeIn ? 1.0f : 0.0f, isFadeIn ? 0.0f : 1.0f, duration,
        [this](float alpha) { FadeScreen(alpha); }, &GetLinearEase);
}

Routine MainController::ZoomOutRoutine(float duration) {
    return Tween(
        INITIAL_ZOOM, 1.0f, duration,
        [this](float zoom) {
            if (spaceController) {
                spaceController->RefreshItems(zoom);
            }
        },
        &GetEaseOutExpo);
}

Routine MainController::ShootingStarRoutine(float duration) {
    // This function is no coroutine itself: the sound starts as soon as it is called, and the
    // returned tween only moves the star.
    if (shootingStarSFX) {
        shootingStarSFX->Play();
    }
    return Tween(
        0.0f, 1.0f, duration, [this](float ratio) { MoveShootingStar(ratio); }, &GetLinearEase);
}

void MainController::FadeScreen(float alpha) {
    if (fadeMaskRenderer) {
        // Changes alpha alone and keeps the mask's colour.
        glm::vec4 color = fadeMaskRenderer->Color();
        color.a = alpha;
        fadeMaskRenderer->SetColor(color);
    }
}

void MainController::MoveShootingStar(float ratio) {
    // Straight through the parent's origin to the point opposite the start.
    if (shootingStarTransform) {
        // The factor runs from 1 through 0 to -1, so a start at (4, 2, 0) passes the origin at
        // half time and ends at (-4, -2, 0).
        shootingStarTransform->SetLocalPosition(shootingStarStartLocalPos * (1.0f - 2.0f * ratio));
    }
}

float MainController::GetEaseOutExpo(float x) {
    // Half way the value is already 0.969. The formula gives only about 0.999 at the end, so 1 is
    // returned outright and the zoom lands exactly on its target.
    return x >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * x);
}

float MainController::GetLinearEase(float x) {
    return x;
}

bool MainController::HasSkipRequested() const {
    for (const std::string& button : skipButtonNameArray) {
        if (Input::GetButtonDown(button)) {
            return true;
        }
    }
    for (const KeyCode key : skipKeyArray) {
        if (Input::GetKeyDown(key)) {
            return true;
        }
    }
    return false;
}

Routine MainController::SkipRoutine() {
    // Closed first, so that Update does not start another skip while this one fades.
    canSkipNow = false;
    skipping = true;
    co_await Wait::ForRoutine(StartRoutine(*this, FadeScreenRoutine(0.25f, false)));
    // Without a scene of its own, a skip leads where the full intro does.
    if (skippableSceneName.empty()) {
        skippableSceneName = nextSceneName;
    }
    LoadSceneIfNamed(skippableSceneName);
}

void MainController::LoadSceneIfNamed(const std::string& name) {
    // An empty name means no scene change.
    if (!name.empty()) {
        SceneManager::I().LoadScene(name);
    }
}

}  // namespace orbrace::Orvane::Intro
