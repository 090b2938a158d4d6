/*
 * The level only divides the intervals, and the main loop finishes as soon as it runs.
 */
#include "cards/AI.h"

#include <fmt/format.h>

#include "platform/routine/Routines.h"

namespace orbrace {

AI::AI(int pLevel, Orb& pPlayer) : level(pLevel) {
    (void)pPlayer;
}
AI::~AI() {
    StopRoutine(_mainLoop);
}
// Level 2 gives half the seconds of level 1; the level must not be 0.
float AI::GetSecondBasePerRound(int pLevel) {
    return BASE_SECONDS_AT_LEVEL_1 / static_cast<float>(pLevel);
}
float AI::GetSecondIncPerRound(int pLevel) {
    return INC_SECONDS_AT_LEVEL_1 / static_cast<float>(pLevel);
}
std::string AI::GetDebugString() {
    return "AI interval between card uses:";
}
Task<void> AI::MainLoop() {
    co_return;
}

}  // namespace orbrace
