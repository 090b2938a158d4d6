/*
 * Moves the race camera through two phases. First a routine spins it around the start while a
 * second tween sinks it, then tells the race that the opening is over. After OnGameStart, Update
 * moves it after the racing orbs, either framing the leading pack or following a pivot at a
 * distance taken from a curve. Both ways compute a target from plain samples of the orbs and glide
 * towards it with FollowStep. Awake must run before the opening animation, because it stores the
 * scene's rotation that the later phase returns to.
 */
#include "race_ui/CameraController.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/routine/Routines.h"
#include "platform/tween/Tweens.h"
#include "race_ui/PackFraming.h"
#include "track/Orb.h"

namespace orbrace {

namespace {
constexpr glm::vec3 WORLD_UP{0.0f, 1.0f, 0.0f};
// Share of the opening animation's length taken by the spin (the sinking takes all of it).
constexpr float SPIN_DURATION_RATIO = 0.98f;
// Seconds of game time of the turn back to the scene's orientation at race start.
constexpr float START_TURN_DURATION = 0.8f;

// The rotation whose forward (+z) axis points along `forward`, with `up` as near its up axis
// as the forward direction allows.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    // The direction must not have zero length, since normalizing it would divide by zero; Rotate
    // tests for that before calling.
    const glm::vec3 z = glm::normalize(forward);
    glm::vec3 x = glm::cross(up, z);
    if (glm::dot(x, x) < 1e-12f) {
        // Looking straight up or down: any right axis will do.
        x = glm::vec3(1.0f, 0.0f, 0.0f);
    }
    x = glm::normalize(x);
    // The three axes are unit length, perpendicular and right-handed, which the conversion from
    // matrix to quaternion needs.
    const glm::vec3 y = glm::cross(z, x);
    return glm::quat_cast(glm::mat3(x, y, z));
}
}  // namespace

void CameraController::Reflect(TypeBuilder<CameraController>& t) {
    t.Needs<RaceControl>("the race manager (GameManager)");
    t.Field("pivotBonusPos", &CameraController::pivotBonusPos)
        .Field("zPerDistanceBetweenOrbs", &CameraController::zPerDistanceBetweenOrbs)
        .Field("distanceLimit", &CameraController::distanceLimit)
        .Field("initialAnimationDuration", &CameraController::initialAnimationDuration)
        .Field("initialAnimationYBonus", &CameraController::initialAnimationYBonus)
        .Field("initialAnimationSpinCount", &CameraController::initialAnimationSpinCount)
        .Field("characterSelectionAngle", &CameraController::characterSelectionAngle)
        .Field("characterSelectionBonusPos", &CameraController::characterSelectionBonusPos)
        .Field("followOrbHeight", &CameraController::followOrbHeight)
        .Field("framePack", &CameraController::framePack)
        .Field("framingRadius", &CameraController::framingRadius)
        .Field("framingMargin", &CameraController::framingMargin)
        .Field("framingTopMargin", &CameraController::framingTopMargin)
        .Field("framingMinDepth", &CameraController::framingMinDepth)
        .Field("framedOrbRadius", &CameraController::framedOrbRadius)
        .Field("framingFollowSpeed", &CameraController::framingFollowSpeed);
}

void CameraController::Awake() {
    // Taken before Rotate overwrites the rotation. OnGameStart turns back to it, and FramedOrbs
    // takes its forward axis as the direction of the race.
    initialRot = GetTransform().Rotation();
    // The curve's own last key rules, whatever the scene wrote.
    distanceLimit = zPerDistanceBetweenOrbs.LastTime();
}

float CameraController::AngleAt(float ratio) const {
    // The spin counts down to the selection angle. With 2 spins and an angle of 30, ratio 0 gives
    // 750 degrees, 0.5 gives 390 and 1 gives 30.
    return characterSelectionAngle + (1.0f - ratio) * initialAnimationSpinCount * 360.0f;
}

void CameraController::SetupInitialAnimationPosRot() {
    // Without a race or a start centre, the target position already held is kept.
    if (const std::optional<glm::vec3> start = race ? race->StartCenter() : std::nullopt) {
        initialAnimationTargetPos = *start;
    }
    initialAnimationPos =
        initialAnimationTargetPos + characterSelectionBonusPos + WORLD_UP * initialAnimationYBonus;
    GetTransform().SetPosition(initialAnimationPos);
    // Comes after SetPosition because Rotate keeps the height it finds on the transform.
    Rotate(0.0f);
}

void CameraController::Rotate(float ratio) {
    Transform& transform = GetTransform();
    const glm::quat turn = glm::angleAxis(glm::radians(AngleAt(ratio)), WORLD_UP);
    glm::vec3 position = turn * RelativePosInAnimation() + initialAnimationTargetPos;
    // The height is left to the sinking tween, which runs at the same time; writing the orbit's
    // own height here would undo it at each step.
    position.y = transform.Position().y;
    transform.SetPosition(position);
    const glm::vec3 toTarget = initialAnimationTargetPos - position;
    if (glm::dot(toTarget, toTarget) > 1e-12f) {
        transform.SetRotation(LookRotation(toTarget, WORLD_UP));
    }
}

void CameraController::PlayInitialAnimation() {
    StartRoutine(*this, InitialAnimation());
}

Routine CameraController::InitialAnimation() {
    SetupInitialAnimationPosRot();
    Transform& transform = GetTransform();
    // Takes back exactly the extra height that SetupInitialAnimationPosRot added. The move is
    // relative and blendable because the spin sets the position of the same transform meanwhile.
    Tweens::Move(transform, -WORLD_UP * initialAnimationYBonus, initialAnimationDuration)
        .SetRelative()
        .SetBlendable()
        .SetEase(Ease::InOutSine)
        .SetUnscaled();
    // The callback tests this reference at each step instead of relying on a bare pointer to the
    // camera.
    Ref<CameraController> self(this);
    TweenHandle spin = Tweens::Value(0.0f, 1.0f, SPIN_DURATION_RATIO * initialAnimationDuration,
                                     [self](float ratio) {
                                         if (self) {
                                             self->Rotate(ratio);
                                         }
                                     })
                           .SetEase(Ease::InOutSine)
                           .SetUnscaled()
                           .SetLink(*this);
    // Waits for the spin only. With a duration of 5 seconds the race hears of the end after 4.9,
    // while the sinking still has 0.1 to go.
    co_await Wait::ForTween(spin);
    // Tested after the wait, since the race may have gone while the animation ran.
    if (race) {
        race->OnCameraInitialAnimationEnd();
    }
}

void CameraController::OnGameStart() {
    Tweens::RotateEuler(GetTransform(), Transform::QuatToEuler(initialRot), START_TURN_DURATION)
        .SetEase(Ease::InOutSine);
    // Following starts at once, so for the length of the turn the position already tracks the orbs
    // while the rotation is still changing.
    followingOrbs = true;
}

void CameraController::Update() {
    // Following the orbs only frames them for someone looking.
    if (!race || race->OrbArray().empty() || !followingOrbs || Engine::NobodyWatches()) {
        return;
    }
    GetTransform().SetPosition(GetPos());
}

// Copies what the framing needs out of the live orbs, leaving out unset references. An orb without
// a rigid body counts as standing still.
std::vector<CameraController::OrbSample> CameraController::RacingOrbs() const {
    std::vector<OrbSample> orbs;
    if (race) {
        for (const Ref<Orb>& orb : race->RacingOrbs()) {
            if (orb) {
                const glm::vec3 velocity =
                    orb->rigidBody ? orb->rigidBody->Velocity() : glm::vec3(0.0f);
                orbs.push_back({orb->GetTransform().Position(), orb->IsCPU(), velocity});
            }
        }
    }
    return orbs;
}

glm::vec3 CameraController::GetPos() {
    const std::vector<OrbSample> orbs = RacingOrbs();
    if (framePack) {
        return GetFramedPos(orbs);
    }
    return FollowStep(GetTransform().Position(), TargetPos(orbs), Time::deltaTime());
}

glm::vec3 CameraController::FollowStep(const glm::vec3& current, const glm::vec3& target,
                                       float deltaTime, float speed) {
    // The cap stops a long frame from overshooting: at speed 5, a step of 0.02 seconds covers a
    // tenth of the gap, while 0.5 would give 2.5 and instead lands on the target.
    return glm::mix(current, target, std::min(deltaTime * speed, 1.0f));
}

std::vector<CameraController::OrbSample> CameraController::FramedOrbs(
    std::span<const OrbSample> orbs) const {
    if (orbs.empty()) {
        return {};
    }
    glm::vec3 heading = initialRot * glm::vec3(0.0f, 0.0f, 1.0f);
    // Flattened so that an orb's height does not help it lead. The length does not matter, as the
    // projections are only compared with each other.
    heading.y = 0.0f;
    const OrbSample* leader = &orbs.front();
    for (const OrbSample& orb : orbs) {
        // The strict comparison leaves the earlier orb in front on a tie.
        if (glm::dot(orb.position, heading) > glm::dot(leader->position, heading)) {
            leader = &orb;
        }
    }
    std::vector<OrbSample> framed;
    for (const OrbSample& orb : orbs) {
        // Distance is measured from the leader, not from a centre. With a radius of 10, an orb 8
        // behind is framed and one 12 behind is dropped, even if a third orb lies between them.
        if (glm::distance(orb.position, leader->position) <= framingRadius) {
            framed.push_back(orb);
        }
    }
    return framed;
}

glm::vec3 CameraController::FramedPos(std::span<const OrbSample> orbs, const glm::quat& rotation,
                                      float fieldOfView, float aspect) const {
    std::vector<glm::vec3> centres;
    for (const OrbSample& orb : FramedOrbs(orbs)) {
        centres.push_back(orb.position);
    }
    const PackFraming::Lens lens{fieldOfView, aspect, framingMargin, framingTopMargin};
    return PackFraming::CameraPosition(centres, framedOrbRadius, rotation, lens, framingMinDepth);
}

glm::vec3 CameraController::GetFramedPos(std::span<const OrbSample> orbs) {
    const Camera* camera = GetComponent<Camera>();
    // A window without height would divide by zero, so a fixed shape stands in for it.
    const float aspect = Screen::Height() > 0 ? static_cast<float>(Screen::Width()) /
                                                    static_cast<float>(Screen::Height())
                                              : 16.0f / 9.0f;
    const float fieldOfView = camera != nullptr ? camera->fieldOfView : 60.0f;
    const glm::vec3 target = FramedPos(orbs, GetTransform().Rotation(), fieldOfView, aspect);
    // The glide trails a moving target by velocity / speed; aiming that far ahead of the
    // framed orbs' mean velocity cancels the trail, so the pack stays framed at speed.
    glm::vec3 velocity(0.0f);
    // The same selection that FramedPos makes, so stragglers outside the frame do not affect the
    // lead. If it is empty, the loop does not run and nothing is divided by zero.
    const std::vector<OrbSample> framed = FramedOrbs(orbs);
    for (const OrbSample& orb : framed) {
        velocity += orb.velocity / static_cast<float>(framed.size());
    }
    // The floor keeps the division below finite; at 0.1 the lead is 10 seconds of travel. With
    // speed 4 and a mean velocity of 8, the camera aims 2 units ahead.
    const float speed = std::max(framingFollowSpeed, 0.1f);
    return FollowStep(GetTransform().Position(), target + velocity / speed, Time::deltaTime(),
                      speed);
}

float CameraController::GetMaxDistanceBetweenOrbs(std::span<const OrbSample> orbs) {
    float largest = 0.0f;
    for (size_t i = 0; i < orbs.size(); ++i) {
        // Starting after i visits each pair once. Fewer than two orbs give 0.
        for (size_t j = i + 1; j < orbs.size(); ++j) {
            largest = std::max(largest, glm::distance(orbs[i].position, orbs[j].position));
        }
    }
    return largest;
}

glm::vec3 CameraController::GetOrbMidPoint(std::span<const OrbSample> orbs, bool withHeight) {
    if (orbs.empty()) {
        return glm::vec3(0.0f);
    }
    glm::vec3 low = orbs.front().position;
    glm::vec3 high = low;
    for (const OrbSample& orb : orbs) {
        low = glm::min(low, orb.position);
        high = glm::max(high, orb.position);
    }
    // The middle of the bounding box, not the mean, so a cluster does not pull it: orbs at x 0, 1
    // and 10 give 5.
    const glm::vec3 mid = (high + low) / 2.0f;
    return {mid.x, withHeight ? mid.y : 0.0f, mid.z};
}

glm::vec3 CameraController::PivotPos(std::span<const OrbSample> orbs) const {
    // Once the field is spread wider than the curve's last key, the computer orbs are given up and
    // the pivot becomes the mean of the human ones, without pivotBonusPos.
    if (GetMaxDistanceBetweenOrbs(orbs) > distanceLimit) {
        glm::vec3 sum(0.0f);
        int humans = 0;
        for (const OrbSample& orb : orbs) {
            if (!orb.isCPU) {
                sum += glm::vec3(orb.position.x, followOrbHeight ? orb.position.y : 0.0f,
                                 orb.position.z);
                ++humans;
            }
        }
        // With computer orbs alone there is no one to favour, so the mid point of them all is used
        // after all.
        if (humans > 0) {
            return sum / static_cast<float>(humans);
        }
    }
    return pivotBonusPos + GetOrbMidPoint(orbs, followOrbHeight);
}

glm::vec3 CameraController::TargetPos(std::span<const OrbSample> orbs) const {
    const float distance = zPerDistanceBetweenOrbs.Evaluate(GetMaxDistanceBetweenOrbs(orbs));
    // Backs away from the pivot along the camera's current view direction, which keeps the pivot
    // in the centre of the view; the curve turns the orbs' spread into the distance.
    return PivotPos(orbs) - GetTransform().Forward() * distance;
}

}  // namespace orbrace
