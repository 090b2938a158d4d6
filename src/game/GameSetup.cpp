#include "game/GameSetup.h"

#include "ads/AdvertRegistration.h"
#include "cards/CardsRegistration.h"
#include "front_end/FrontEndRegistration.h"
#include "input/GameInputRegistration.h"
#include "modes/MarathonData.h"
#include "modes/QuickRaceData.h"
#include "race/GameManager.h"
#include "race/RaceRegistration.h"
#include "race_ui/RaceUiRegistration.h"
#include "sandbox/SandboxRegistration.h"
#include "scores/ScoresRegistration.h"
#include "studio_intro/StudioIntroRegistration.h"
#include "util/UtilRegistration.h"

namespace orbrace {

void GameSetup::ApplyMode(const ModeOption& mode) {
    if (mode.kind == ModeOption::Kind::Quick) {
        GameManager::modeData = std::make_unique<QuickRaceData>();
        return;
    }
    auto marathon = std::make_unique<MarathonData>();
    marathon->level = mode.level;
    if (!mode.element.empty()) {
        marathon->element = EnumFromName<Element>(mode.element).value_or(Element::None);
    }
    GameManager::modeData = std::move(marathon);
}

std::string GameSetup::FirstScene(const std::optional<ModeOption>& mode) {
    // --mode goes straight to a race; otherwise the game opens on the intro.
    return mode ? GameManager::GAME_SCENE : "Intro";
}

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
