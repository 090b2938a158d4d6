#pragma once

#include <span>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/ComponentRegistry.h"
#include "platform/routine/Routine.h"
#include "platform/tween/AnimationCurve.h"
#include "race_ui/RaceControl.h"

namespace orbrace {

// The race camera: an opening spin around the start area before the race, then a glide
// behind the pack (or behind the human orbs once the pack is spread out).
class CameraController final : public Component {
public:
    // The race, handed over by the race manager when it builds the race; empty elsewhere.
    Ref<RaceControl> race;
    // One racing orb as the follow maths sees it.
    struct OrbSample {
        glm::vec3 position{0.0f};
        bool isCPU = true;
        // World units per second.
        glm::vec3 velocity{0.0f};
    };

    // Share of the remaining way to the target covered per second of game time.
    static constexpr float FOLLOW_SPEED = 1.2f;

    // World units added to the orbs' mid point to give the pivot.
    glm::vec3 pivotBonusPos{0.0f};
    // Distance back from the pivot (world units) by the largest distance between two orbs.
    AnimationCurve zPerDistanceBetweenOrbs;
    glm::quat initialRot{1.0f, 0.0f, 0.0f, 0.0f};
    // The curve's last key time: past it the camera follows the human orbs only.
    float distanceLimit = 0.0f;
    bool followingOrbs = false;
    // Seconds of real time.
    float initialAnimationDuration = 3.0f;
    // World units the camera sinks during the opening spin.
    float initialAnimationYBonus = 10.0f;
    // Turns around the start area.
    float initialAnimationSpinCount = 1.0f;
    // Degrees around the start area of the character-selection view.
    float characterSelectionAngle = 0.0f;
    glm::vec3 characterSelectionBonusPos{0.0f};
    glm::vec3 initialAnimationPos{0.0f};
    glm::vec3 initialAnimationTargetPos{0.0f};
    // Follow the orbs' height too, not only their place on the ground plane: for a track that
    // falls far from start to goal, where one fixed height cannot keep the pack in view. Off,
    // the pivot lies at height 0 and pivotBonusPos.y alone sets the camera's height.
    bool followOrbHeight = false;
    // Frame the pack instead of following the distance curve: every orb within framingRadius
    // of the leader stays in the picture, framingMargin (share of the half picture) from its
    // edges, with the camera as near as that allows. The curve's follow lags behind a fast
    // pack and sets its distance by the pack's spread alone, so the last orbs left the picture
    // and the spread-out orbs shrank to a few pixels; it stays for scenes that keep this off.
    bool framePack = false;
    float framingRadius = 30.0f;      // world units
    float framingMargin = 0.1f;       // share of the half picture
    float framingTopMargin = 0.1f;    // the same at the top, under the race's displays
    float framingMinDepth = 12.0f;    // world units from the camera to the nearest framed orb
    float framedOrbRadius = 0.5f;     // world units
    float framingFollowSpeed = 4.0f;  // share of the remaining way per second of game time

    static void Reflect(TypeBuilder<CameraController>& t);

    void Awake() override;
    void Update() override;

    // Starts the opening spin and returns at once; tells the race manager when it is over.
    void PlayInitialAnimation();
    void OnGameStart();

    glm::vec3 RelativePosInAnimation() const {
        return initialAnimationPos - initialAnimationTargetPos;
    }
    // Degrees around the start area at `ratio` (0..1) of the spin.
    float AngleAt(float ratio) const;

    // The follow maths on given orbs, so that it can be checked without a race.
    static float GetMaxDistanceBetweenOrbs(std::span<const OrbSample> orbs);
    // Centre of the orbs' bounding rectangle on the ground plane, at height 0 (with
    // `withHeight`, at the middle of their heights).
    static glm::vec3 GetOrbMidPoint(std::span<const OrbSample> orbs, bool withHeight = false);
    glm::vec3 PivotPos(std::span<const OrbSample> orbs) const;
    glm::vec3 TargetPos(std::span<const OrbSample> orbs) const;
    // One frame of following: from `current` towards `target` by deltaTime × speed (1.2 for
    // the curve's follow), at most all the way.
    static glm::vec3 FollowStep(const glm::vec3& current, const glm::vec3& target, float deltaTime,
                                float speed = FOLLOW_SPEED);

    // The pack framing: the orb furthest along the camera's ground heading, and the orbs
    // within framingRadius of it.
    std::vector<OrbSample> FramedOrbs(std::span<const OrbSample> orbs) const;
    // Where the framing puts the camera, looking along `rotation`, for the given lens.
    glm::vec3 FramedPos(std::span<const OrbSample> orbs, const glm::quat& rotation,
                        float fieldOfView, float aspect) const;

private:
    void SetupInitialAnimationPosRot();
    void Rotate(float ratio);
    glm::vec3 GetPos();
    glm::vec3 GetFramedPos(std::span<const OrbSample> orbs);
    std::vector<OrbSample> RacingOrbs() const;
    Routine InitialAnimation();
};

}  // namespace orbrace
