/*
 * Keeps one racer rolling, counts its cards and returns it to the track when needed. Awake finds
 * the rigid body and hooks a check onto its physics steps; FixedUpdate then caps the speed in menu
 * mode or, in a race, scales it by the number of cards held. JoinRace ends menu mode, after which
 * FixedUpdate does nothing until one of the Initialize methods has supplied an input handler.
 * Teleports, computer cards and presses reach the race only through the callbacks and template in
 * raceLinks_.
 */
#include "track/Orb.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "input/InputHandler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "track/AI.h"
#include "track/Segment.h"

namespace orbrace {

Orb::Orb() = default;
Orb::~Orb() = default;

void Orb::Reflect(TypeBuilder<Orb>& t) {
    t.Field("element", &Orb::element)
        .TranslatedField("m_name", &Orb::m_name)
        .Method("Boost", &Orb::Boost);
}

Orb* Orb::FromCollider(const Collider& collider) {
    return collider.GetGameObject().GetComponentInParent<Orb>(true);
}

void Orb::Awake() {
    rigidBody = Ref<Rigidbody>(GetComponentInChildren<Rigidbody>(true));
    lastFinitePosition = GetTransform().Position();
    if (rigidBody) {
        // The callback holds a Ref and tests it, so a step reported after the orb is gone does
        // nothing.
        rigidBody->onStepped = [self = Ref<Orb>(this)] {
            if (self) {
                self->RecoverFromNonFiniteStep();
            }
        };
    }
}

namespace {

// Works for vectors and quaternions alike, since both glm types offer a static length() and
// indexing.
template <typename V>
bool AllFinite(const V& v) {
    for (int i = 0; i < V::length(); ++i) {
        if (!std::isfinite(v[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

void Orb::RecoverFromNonFiniteStep() {
    const Transform& transform = rigidBody->GetTransform();
    if (AllFinite(transform.Position()) && AllFinite(transform.Rotation()) &&
        AllFinite(rigidBody->Velocity()) && AllFinite(rigidBody->AngularVelocity())) {
        lastFinitePosition = GetTransform().Position();
        return;
    }
    Log::Warning(
        "Orb {} got a non-finite position or velocity; teleporting it back to its last "
        "segment",
        m_name.empty() ? GetGameObject().Name() : m_name);
    // The teleport below leaves the velocity alone, so both velocities have to be cleared here.
    rigidBody->SetVelocity(glm::vec3(0.0f));
    rigidBody->SetAngularVelocity(glm::vec3(0.0f));
    // The teleport effect appears where the orb was last seen, and an orb with no segment
    // yet stays there.
    rigidBody->MoveRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    rigidBody->MovePosition(lastFinitePosition);
    TeleportBackToLastSegment();
}

bool Orb::Initialized() const {
    return inputHandler != nullptr || menuMode;
}

int Orb::CardCount() const {
    // A computer player's deck takes precedence over any hand.
    if (ai) {
        return static_cast<int>(ai->cardTypeDeck.size());
    }
    // Needs both the hand and its counting callback; with either one missing the orb counts as
    // holding no cards.
    if (cardZone && handCardCount_) {
        return handCardCount_();
    }
    return 0;
}

float Orb::HalfSecondAccelerationRatio() const {
    // With 5 cards the factor is 1 - 0.06 = 0.94, so a speed of 10 drops to 9.4.
    return 1.0f + static_cast<float>(CardCount()) * -0.012f;
}

float Orb::Velocity() const {
    return rigidBody ? glm::length(rigidBody->Velocity()) : 0.0f;
}

void Orb::InitializeAsCPU(int32_t pNumber, std::unique_ptr<InputHandler> pInputHandler,
                          int aiLevel) {
    inputHandler = std::move(pInputHandler);
    number = pNumber;
    // Created last: the AI constructor starts its routine at once, when handler and number are
    // already set.
    ai = std::make_unique<AI>(aiLevel, *this);
}

void Orb::InitializeAsHuman(int32_t pNumber, std::unique_ptr<InputHandler> pInputHandler) {
    number = pNumber;
    inputHandler = std::move(pInputHandler);
}

void Orb::JoinRace(OrbRaceLinks links) {
    raceLinks_ = std::move(links);
    menuMode = false;
}

void Orb::CountHandWith(std::function<int()> validCardCount) {
    handCardCount_ = std::move(validCardCount);
}

void Orb::PlayComputerCard(CardType cardType) const {
    if (raceLinks_.playComputerCard) {
        raceLinks_.playComputerCard(cardType);
    }
}

void Orb::FixedUpdate() {
    if (!Initialized() || !rigidBody) {
        return;
    }
    if (menuMode) {
        const glm::vec3 velocity = rigidBody->Velocity();
        const float speed = glm::length(velocity);
        // Passing this test also rules out a zero divisor. A speed of 16 is scaled by 12/16, which
        // keeps the direction.
        if (speed > MAX_MENU_VELOCITY) {
            rigidBody->SetVelocity(velocity / speed * MAX_MENU_VELOCITY);
        }
        return;
    }
    // The counter starts at 0 and advances only in racing steps, so the first such step is scaled
    // too, then the 26th and the 51st.
    if (physicsStepCount % 25 == 0) {
        rigidBody->SetVelocity(rigidBody->Velocity() * HalfSecondAccelerationRatio());
    }
    ++physicsStepCount;
}

void Orb::TeleportBackToLastSegment() {
    if (!menuMode) {
        ShowTeleportEffect();
    }
    if (lastSegment) {
        const glm::vec3 target =
            lastSegment->GetTransform().Position() + glm::vec3(0.0f, 0.6f, 0.0f);
        // The transform is set along with the body, so the second effect below reads the new
        // position.
        GetTransform().SetPosition(target);
        if (rigidBody) {
            rigidBody->MovePosition(target);
        }
    }
    lastTeleportTime = Time::time();
    if (!menuMode) {
        ShowTeleportEffect();
    }
}

void Orb::ShowTeleportEffect() const {
    if (!raceLinks_.teleportEffect) {
        return;
    }
    GameObject& effect = GetGameObject().GetScene().Instantiate(
        *raceLinks_.teleportEffect, GetTransform().Position(), glm::quat(1, 0, 0, 0));
    // Every teleport creates new effect objects; the delayed removal keeps them from piling up.
    Destroy(&effect, 4.0f);
}

void Orb::Boost() {
    if (!rigidBody) {
        return;
    }
    const glm::vec3 velocity = rigidBody->Velocity();
    const float speed = glm::length(velocity);
    // An orb at rest has no direction, and dividing by its zero speed would give NaN. A speed of 3
    // becomes 4.2.
    if (speed > 0.0f) {
        rigidBody->SetVelocity(velocity + velocity / speed * 1.2f);
    }
}

void Orb::OnPointerDown(const PointerEventData& /*event*/) {
    if (raceLinks_.onPicked) {
        raceLinks_.onPicked(*this);
    }
}

}  // namespace orbrace
