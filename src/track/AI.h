#pragma once

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/routine/RoutineHandle.h"
#include "platform/routine/Task.h"

namespace orbrace {

enum class CardType;
class Orb;

// The computer player of one racer: it plays the oldest card of its deck, then pauses for a
// time set by its level (shorter at higher levels), until its orb reaches the goal. Owned by
// its orb; the routine captures this object, and the destructor stops it first.
class AI {
public:
    // Seconds of game time.
    static constexpr float FIRST_WAIT_MIN = 0.5f;
    static constexpr float FIRST_WAIT_MAX = 4.0f;
    static constexpr float BASE_SECONDS_AT_LEVEL_1 = 18.0f;
    static constexpr float INC_SECONDS_AT_LEVEL_1 = 24.0f;

    // Starts the main routine at once (without waiting for it).
    AI(int pLevel, Orb& pPlayer);
    ~AI();
    AI(const AI&) = delete;
    AI& operator=(const AI&) = delete;

    // The shortest pause between two plays at `level`, and how much longer it may be.
    static float GetSecondBasePerRound(int level);
    static float GetSecondIncPerRound(int level);
    // The pauses per level 1 to 9, for developers.
    static std::string GetDebugString();

    Ref<Orb> player;
    // Oldest first. The race manager appends; only this object removes.
    std::vector<CardType> cardTypeDeck;
    int level;

private:
    float SecondBasePerRound() const { return GetSecondBasePerRound(level); }
    float SecondIncPerRound() const { return GetSecondIncPerRound(level); }
    Task<void> MainLoop();

    RoutineHandle mainLoop_;
};

}  // namespace orbrace
