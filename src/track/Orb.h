#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"
#include "race_types/Element.h"
#include "track/OrbRaceLinks.h"

namespace orbrace {

class AI;
class CardZone;
class InputHandler;
class Rigidbody;
class Segment;

// A racer: a ball that rolls down the track under gravity. Nobody steers it; every card its
// racer holds slows it a little every 25 physics steps.
class Orb final : public Component {
public:
    Orb();
    ~Orb() override;

    static void Reflect(TypeBuilder<Orb>& t);

    // Set in the orb's template.
    Element element = Element::None;
    std::string m_name;

    // Racer number from 1; index into the race manager's orbArray.
    int32_t number = 0;
    // The hand of a human racer, set by the hand itself; empty for a computer racer.
    Ref<CardZone> cardZone;
    std::unique_ptr<InputHandler> inputHandler;
    Ref<Rigidbody> rigidBody;
    // Kept up to date by the segments: the segment the orb is in (empty when off the track)
    // and the one it was in before.
    Ref<Segment> currentSegment;
    Ref<Segment> lastSegment;
    bool reachGoal = false;
    // True until a race manager takes the orb into its race (the menu's endless track has
    // none).
    bool menuMode = true;
    // Seconds of game time since the scene was loaded; 0 when never teleported.
    float lastTeleportTime = 0.0f;
    // The computer player of a computer racer; empty for a human. Only the orb sets it.
    std::unique_ptr<AI> ai;

    bool IsCPU() const { return ai != nullptr; }
    bool Initialized() const;
    // Cards held: the computer player's deck, or the valid cards of the human's hand.
    int CardCount() const;
    // The factor applied to the velocity every 25 physics steps: 1 - 0.012 per card, not
    // clamped (84 cards or more reverse the orb).
    float HalfSecondAccelerationRatio() const;
    // World units per second.
    float Velocity() const;

    void InitializeAsCPU(int32_t pNumber, std::unique_ptr<InputHandler> pInputHandler, int aiLevel);
    // The hand links itself to the orb (CardZone::Initialize).
    void InitializeAsHuman(int32_t pNumber, std::unique_ptr<InputHandler> pInputHandler);
    // From the race manager: the orb races (menu mode off) with what the race hands it.
    void JoinRace(OrbRaceLinks links);
    // Set by the hand: how many of its cards can still be played.
    void CountHandWith(std::function<int()> validCardCount);
    // A card of the orb's computer player; nothing happens outside a race.
    void PlayComputerCard(CardType cardType) const;
    // Puts the orb 0.6 units above its last segment, velocity unchanged.
    void TeleportBackToLastSegment();
    // Adds 1.2 units per second along the current velocity.
    void Boost();

    void Awake() override;
    void FixedUpdate() override;
    void OnPointerDown(const PointerEventData& event) override;

    // Finds the orb of a collider: on its own object or its nearest ancestor.
    static Orb* FromCollider(const Collider& collider);

    static constexpr float MAX_MENU_VELOCITY = 12.0f;

private:
    void ShowTeleportEffect() const;
    // After each physics step: a non-finite pose or velocity would spread through the
    // simulation, so the orb is put back above its last segment at rest instead.
    void RecoverFromNonFiniteStep();

    OrbRaceLinks raceLinks_;
    std::function<int()> handCardCount_;
    // Where the orb was after the last sound physics step.
    glm::vec3 lastFinitePosition{0.0f};

    int32_t physicsStepCount = 0;
};

}  // namespace orbrace
