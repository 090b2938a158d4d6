/*
 * Puts the game's process-wide state back to its starting values by clearing records, restoring
 * the default track and closing the single instances and the preference store.
 */
#include "game/ProcessWideValues.h"

#include "ads/AdvertisementHandler.h"
#include "front_end/IntroManager.h"
#include "front_end/MainMenuManager.h"
#include "front_end/SceneLoader.h"
#include "modes/ModeData.h"
#include "platform/prefs/PlayerPrefs.h"
#include "race/GameManager.h"
#include "race_types/Element.h"
#include "race_types/Tracks.h"
#include "scores/ScoreListMarathonDrawer.h"

namespace orbrace {

void ProcessWideValues::Reset() {
    ModeData::current.reset();
    // Both tracks and the command-line flag go back together, undoing what GameSetup::ApplyTrack
    // may have set.
    Tracks::current = Tracks::quickRace = std::string(Tracks::Default().name);
    Tracks::quickRaceFromCommandLine = false;
    SceneLoader::levelName.clear();
    ScoreListMarathonDrawer::ClearLast();
    ScoreListMarathonDrawer::lastElement = Element::None;
    AdvertisementHandler::Reset();
    GameManager::Close();
    MainMenuManager::Close();
    IntroManager::Close();
    PlayerPrefs::Close();
}

}  // namespace orbrace
