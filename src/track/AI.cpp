#include "track/AI.h"

#include <fmt/format.h>

#include "platform/core/Random.h"
#include "platform/routine/Routines.h"
#include "platform/routine/Wait.h"
#include "race_types/CardType.h"
#include "track/Orb.h"

namespace orbrace {

AI::AI(int pLevel, Orb& pPlayer) : player(pPlayer), level(pLevel) {
    mainLoop_ = StartTask(MainLoop());
}

AI::~AI() {
    // The routine reaches into this object: it must not outlive it.
    StopRoutine(mainLoop_);
}

float AI::GetSecondBasePerRound(int pLevel) {
    return BASE_SECONDS_AT_LEVEL_1 / static_cast<float>(pLevel);
}

float AI::GetSecondIncPerRound(int pLevel) {
    return INC_SECONDS_AT_LEVEL_1 / static_cast<float>(pLevel);
}

std::string AI::GetDebugString() {
    std::string text = "AI interval between card uses:";
    for (int debugLevel = 1; debugLevel <= 9; ++debugLevel) {
        const float base = GetSecondBasePerRound(debugLevel);
        text += fmt::format("\nLv{0}:\t{1}-{2}", debugLevel, base,
                            base + GetSecondIncPerRound(debugLevel));
    }
    return text;
}

Task<void> AI::MainLoop() {
    co_await Wait::Seconds(Random::Range(FIRST_WAIT_MIN, FIRST_WAIT_MAX));
    // The goal is tested only here: a card that arrives during the wait below is played even
    // if the orb reached the goal meanwhile.
    while (player && !player->reachGoal) {
        co_await Wait::Until([this] { return !cardTypeDeck.empty(); });
        if (player) {
            player->PlayComputerCard(cardTypeDeck.front());
        }
        // Lost whether or not it took effect: a computer player gets no second try.
        if (!cardTypeDeck.empty()) {
            cardTypeDeck.erase(cardTypeDeck.begin());
        }
        co_await Wait::Seconds(SecondBasePerRound() +
                               Random::Range(0.0f, 1.0f) * SecondIncPerRound());
    }
}

}  // namespace orbrace
