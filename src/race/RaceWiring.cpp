/*
 * Connects the race manager to the objects around it by filling in their callbacks and references.
 * Orbs and hands get callbacks that lead back to the manager, the card handler and segment effects
 * get the orb lookup, and screens get the race as a RaceControl. The callbacks test their Refs
 * when called, so one that outlives the manager does nothing.
 */
#include "race/RaceWiring.h"

#include "cards/Card.h"
#include "cards/CardZone.h"
#include "modes/ModeData.h"
#include "platform/core/SceneManager.h"
#include "race/GameManager.h"
#include "race/Stage.h"
#include "race_types/CardType.h"
#include "race_ui/CameraController.h"
#include "race_ui/CanvasController.h"
#include "race_ui/HUD.h"
#include "race_ui/OrbPickNavigator.h"
#include "race_ui/PauseMenu.h"
#include "race_ui/PlayerHUD.h"
#include "race_ui/PlayerSelectNavigator.h"
#include "race_ui/PlayerSelectScreen.h"
#include "race_ui/ReplayOffer.h"
#include "track/Orb.h"
#include "track/SegmentEffect.h"

namespace orbrace {

OrbLookup RaceWiring::Orbs(const GameManager& race) {
    // The function returns a pointer to the manager's own list, not a copy, so later changes to
    // the list show through it. It returns null once the manager is gone.
    return OrbLookup([manager = Ref<const GameManager>(&race)] {
        return manager ? &manager->nonNullOrbArray : nullptr;
    });
}

void RaceWiring::TakeIntoRace(GameManager& race, Orb& orb) {
    OrbRaceLinks links;
    links.teleportEffect = race.teleportEffectTemplate;
    links.playComputerCard = [manager = Ref<GameManager>(&race),
                              player = Ref<Orb>(&orb)](CardType cardType) {
        if (manager) {
            // A computer racer's play has no Card object here: the handler gets null and the type
            // alone.
            manager->cardHandler.ExecuteCardEffect(nullptr, cardType, true);
            // Both Refs are tested after the effect has run, so the listener is called only if
            // manager and orb still exist by then.
            if (manager && player && manager->onComputerCard) {
                manager->onComputerCard(player->number, cardType);
            }
        }
    };
    // Picking an orb starts the race only in a marathon that is still in SelectPlayer; otherwise
    // the pick does nothing here.
    links.onPicked = [manager = Ref<GameManager>(&race)](Orb& picked) {
        if (manager && manager->state == GameState::SelectPlayer &&
            ModeData::IsMarathon(GameManager::modeData.get())) {
            manager->StartMarathon(picked);
        }
    };
    orb.JoinRace(std::move(links));
}

namespace {

template <class Screen>
void HandRaceTo(const Ref<RaceControl>& race) {
    for (Screen* screen : SceneManager::I().FindObjectsOfType<Screen>(true)) {
        screen->race = race;
    }
}

}  // namespace

void RaceWiring::WireScreens(GameManager& race) {
    WireScreensTo(Ref<RaceControl>(&race));
}

bool RaceWiring::OnlyShows(GameManager& race) {
    // A missing mode counts as a race run here, so false is returned before the scene is touched.
    if (!race.modeData || !race.modeData->RunsElsewhere()) {
        return false;
    }
    if (race.stage) {
        race.stage->InstantiateOrbs(race.OrbTemplates());
    }
    race.SetEnabled(false);
    return true;
}

void RaceWiring::ShowCardEffect(CardType type, const OrbLookup& orbs) {
    GameManager* race = SceneManager::I().FindObjectOfType<GameManager>(true);
    if (race == nullptr) {
        return;
    }
    // The handler and the segment effects get the new lookup before the card runs, so both act on
    // the given orbs. They keep it afterwards.
    race->cardHandler.orbs = orbs;
    for (SegmentEffect* effect : SceneManager::I().FindObjectsOfType<SegmentEffect>(true)) {
        effect->orbs = orbs;
    }
    race->cardHandler.ExecuteCardEffect(nullptr, type, true);
}

std::vector<TemplateReference> RaceWiring::CardTemplates() {
    const GameManager* race = SceneManager::I().FindObjectOfType<GameManager>(true);
    return race != nullptr ? race->CardTemplates() : std::vector<TemplateReference>();
}

void RaceWiring::WireScreensTo(const Ref<RaceControl>& self) {
    HandRaceTo<CameraController>(self);
    HandRaceTo<CanvasController>(self);
    HandRaceTo<HUD>(self);
    HandRaceTo<PlayerHUD>(self);
    HandRaceTo<PauseMenu>(self);
    HandRaceTo<OrbPickNavigator>(self);
    HandRaceTo<PlayerSelectNavigator>(self);
    HandRaceTo<PlayerSelectScreen>(self);
    HandRaceTo<ReplayOffer>(self);
}

void RaceWiring::WireCards(GameManager& race) {
    race.cardHandler.orbs = Orbs(race);
    race.cardHandler.showOfftrackAlert = [manager = Ref<GameManager>(&race)] {
        if (manager && manager->canvasController) {
            manager->canvasController->DisplayOfftrackAlert();
        }
    };
    for (SegmentEffect* effect : SceneManager::I().FindObjectsOfType<SegmentEffect>(true)) {
        effect->orbs = Orbs(race);
    }
}

void RaceWiring::GiveHand(GameManager& race, Orb& orb, CardZone& zone) {
    zone.Initialize(orb);
    zone.playCard = [manager = Ref<GameManager>(&race)](Card& card) {
        // The pause is read when the card is played, not when the hand is given, so a card used
        // while paused never reaches the handler.
        if (manager && !manager->Paused()) {
            manager->cardHandler.ExecuteCardEffect(&card, card.type, false);
        }
    };
}

}  // namespace orbrace
