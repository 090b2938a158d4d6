/*
 * Turns the start-up choices of mode and track into the values the race reads, names the scene to
 * open, and registers every game folder's components. ApplyMode and ApplyTrack write process-wide
 * state, while FirstScene only computes a name from its argument and so does not depend on either
 * having run.
 */
#include "game/GameSetup.h"

#include <cstdio>

#include <fmt/format.h>

#include "ads/AdvertRegistration.h"
#include "cards/CardsRegistration.h"
#include "front_end/FrontEndRegistration.h"
#include "input/GameInputRegistration.h"
#include "modes/MarathonData.h"
#include "modes/QuickRaceData.h"
#include "race/GameManager.h"
#include "race/RaceRegistration.h"
#include "race_types/Tracks.h"
#include "race_ui/RaceUiRegistration.h"
#include "sandbox/SandboxRegistration.h"
#include "scores/ScoresRegistration.h"
#include "studio_intro/StudioIntroRegistration.h"
#include "util/UtilRegistration.h"

namespace orbrace {

// Replaces any earlier mode record; GameManager::modeData owns the new one.
void GameSetup::ApplyMode(const ModeOption& mode) {
    if (mode.kind == ModeOption::Kind::Quick) {
        GameManager::modeData = std::make_unique<QuickRaceData>();
        GameManager::modeData->keepsReplays = true;
        return;
    }
    auto marathon = std::make_unique<MarathonData>();
    marathon->keepsReplays = true;
    marathon->level = mode.level;
    // An empty name leaves the element as MarathonData sets it, while a name that is not an
    // element gives Element::None rather than an error.
    if (!mode.element.empty()) {
        marathon->element = EnumFromName<Element>(mode.element).value_or(Element::None);
    }
    GameManager::modeData = std::move(marathon);
}

std::string GameSetup::FirstScene(const std::optional<ModeOption>& mode) {
    // --mode goes straight to a race; otherwise the game opens on the intro.
    if (!mode) {
        return "Intro";
    }
    if (mode->kind == ModeOption::Kind::Marathon) {
        // A temporary record is enough to ask for the scene, since only the level is filled in;
        // the current mode is left alone.
        MarathonData marathon;
        marathon.level = mode->level;
        return ModeData::RaceScene(&marathon);
    }
    // A null record asks for the scene of a quick race.
    return ModeData::RaceScene(nullptr);
}

// An empty result means success. A refused name leaves the track and the command-line flag as they
// were, and the message lists the names that can be used.
std::optional<std::string> GameSetup::ApplyTrack(const std::string& name) {
    const Tracks::Track* track = Tracks::Find(name);
    if (track == nullptr) {
        return fmt::format("unknown track '{}': use {}", name, Tracks::NameList());
    }
    Tracks::quickRace = std::string(track->name);
    Tracks::quickRaceFromCommandLine = true;
    return std::nullopt;
}

// Returns the exit code: 2 for unexpected arguments, reported on stderr, and 0 after printing the
// list on stdout.
int GameSetup::ListTracks(const std::string&, const std::vector<std::string>& arguments) {
    if (!arguments.empty()) {
        std::fprintf(stderr, "--list-tracks takes no arguments (see --help)\n");
        return 2;
    }
    for (const Tracks::Track& track : Tracks::All()) {
        // The length is passed along with the pointer, so the name needs no terminating zero.
        std::printf("%.*s\n", static_cast<int>(track.name.size()), track.name.data());
    }
    return 0;
}

// A folder whose registration is not called from here adds none of its components to this
// registry.
void GameSetup::RegisterComponents(ComponentRegistry& registry) {
    // Each game folder registers its own components, so folders never share one list.
    RegisterUtilComponents(registry);
    RegisterRaceComponents(registry);
    RegisterCardsComponents(registry);
    RegisterGameInputComponents(registry);
    RegisterRaceUiComponents(registry);
    RegisterFrontEndComponents(registry);
    RegisterScoresComponents(registry);
    RegisterAdvertComponents(registry);
    RegisterStudioIntroComponents(registry);
    RegisterSandboxComponents(registry);
}

}  // namespace orbrace
