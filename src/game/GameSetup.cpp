#include "game/GameSetup.h"

#include "ads/AdvertRegistration.h"
#include "cards/CardsRegistration.h"
#include "front_end/FrontEndRegistration.h"
#include "input/GameInputRegistration.h"
#include "race/RaceRegistration.h"
#include "race_ui/RaceUiRegistration.h"
#include "scores/ScoresRegistration.h"
#include "studio_intro/StudioIntroRegistration.h"
#include "util/UtilRegistration.h"

namespace orbrace {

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
}

GameHooks GameSetup::Hooks() {
    GameHooks hooks;
    hooks.registerComponents = &GameSetup::RegisterComponents;
    hooks.applyMode = [](const ModeOption&) {
        // The mode records arrive with the race; until then the option is only validated.
    };
    hooks.firstScene = [](const AppOptions&) { return std::string("Sandbox"); };
    return hooks;
}

}  // namespace orbrace
