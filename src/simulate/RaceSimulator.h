#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ParsedFiles.h"
#include "race_types/Element.h"
#include "race_types/GameState.h"
#include "race_types/PlayerType.h"
#include "replay/Replay.h"
#include "simulate/RaceResult.h"

namespace orbrace {

// What a simulated race is made of; the same for every race of a run but the seed.
struct RaceSetup {
    // Quick race: the panels' choices in panel-number order (stored as the player's choices
    // and confirmed on the player selection).
    std::vector<PlayerType> panels;
    // Above 0: a marathon race at this level, a bot playing the human's orb.
    int marathonLevel = 0;
    std::string executable;
    // The scene, template and material files as the first race of a process parsed them,
    // for every later one to build from (none: each race parses them itself).
    std::shared_ptr<ParsedFiles> parsedFiles;
    // The track every race runs on (a name of Tracks).
    std::string track = "meadow";
};

// Plays one race of the race scene headless, through the frame loop, as a player would:
// the choices are stored and confirmed with the confirm button, the bot (marathon) presses
// its oldest card as soon as it has one. A race uses only its own seed and a fresh engine,
// fresh preferences and a fresh advert count, so it ends the same in any process and after
// any other race.
class RaceSimulator {
public:
    // Real seconds of one frame: 5 physics steps. The race logic is frame-rate independent
    // (fixed physics steps, waits in game time) down to the 3 frames a second the engine
    // catches up with; 10 frames a second resolve the race clock to 0.1 s.
    static constexpr double FRAME_SECONDS = 0.1;
    // A race with no winner by then is given up (seconds of race time).
    static constexpr float MAX_RACE_SECONDS = 900.0f;
    // Seconds of frames a race may spend in one state before it counts as stuck (a scene
    // that cannot race): far above the opening spin and the selection's fade, and for the
    // race itself above the time it is given up after.
    static constexpr double MAX_SECONDS_BEFORE_THE_RACE = 120.0;
    static constexpr double MAX_SECONDS_OF_THE_RACE = MAX_RACE_SECONDS + 120.0;
    static double MaxSecondsIn(GameState state);

    // The seed of race `race` (from 1) of a run seeded with `runSeed`.
    static uint64_t RaceSeed(uint64_t runSeed, int race);
    // With `record`, the race's replay is written into it.
    static RaceResult Run(const RaceSetup& setup, int race, uint64_t runSeed,
                          Replay* record = nullptr);
    // The race of `replay` again, its recorded inputs played at their physics steps in place
    // of the bot's; `record` receives the replay of this run, for comparing.
    static RaceResult RunReplay(const RaceSetup& setup, const Replay& replay, Replay& record);
    // The setup a replay's race is run with.
    static RaceSetup SetupOf(const Replay& replay, const std::string& executable);
    // Whether the race scene loads, its error logged when not: checked once before any race,
    // so that a broken scene is one error, not one per race or worker.
    static bool CheckScene(const RaceSetup& setup);
    // A replay of a race of `setup` with `seed`: what it was set up with, no inputs yet.
    static Replay ReplayOf(const RaceSetup& setup, uint64_t seed, Element marathonElement);
    // The marathon element of the bot in race `race`: the four elements in turn.
    static std::string BotElement(int race);
};

}  // namespace orbrace
