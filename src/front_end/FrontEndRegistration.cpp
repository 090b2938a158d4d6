/*
 * Enters the front end's component classes in the registry, each under a string equal to its class
 * name, and then declares that the Intro scene needs an IntroManager. The function keeps no state
 * of its own; what it sets up lives in the registry it is given.
 */
#include "front_end/FrontEndRegistration.h"

#include "front_end/IntroManager.h"
#include "front_end/JoinScreen.h"
#include "front_end/LobbyPanel.h"
#include "front_end/LobbyScreen.h"
#include "front_end/MainMenuManager.h"
#include "front_end/MenuCameraController.h"
#include "front_end/MenuOption.h"
#include "front_end/MenuPanel.h"
#include "front_end/MenuTrackDrive.h"
#include "front_end/OnlineScreen.h"
#include "front_end/RowStack.h"
#include "front_end/SceneLoader.h"
#include "front_end/ScreenAnchoredModel.h"
#include "front_end/SettingRow.h"
#include "front_end/SettingsScreen.h"
#include "platform/core/ComponentRegistry.h"
#include "util/Fader.h"
#include "util/MusicController.h"

namespace orbrace {

// The compiler does not tie the string to the type argument, so a mismatched pair would still
// build. Renaming a class leaves its string as it was, and changing the string changes the name
// the component is registered under.
void RegisterFrontEndComponents(ComponentRegistry& registry) {
    registry.Register<Fader>("Fader");
    registry.Register<MusicController>("MusicController");
    registry.Register<SceneLoader>("SceneLoader");
    registry.Register<IntroManager>("IntroManager");
    registry.Register<MainMenuManager>("MainMenuManager");
    registry.Register<MenuPanel>("MenuPanel");
    registry.Register<MenuOption>("MenuOption");
    registry.Register<MenuCameraController>("MenuCameraController");
    registry.Register<MenuTrackDrive>("MenuTrackDrive");
    registry.Register<ScreenAnchoredModel>("ScreenAnchoredModel");
    registry.Register<RowStack>("RowStack");
    registry.Register<SettingsScreen>("SettingsScreen");
    registry.Register<SettingRow>("SettingRow");
    registry.Register<OnlineScreen>("OnlineScreen");
    registry.Register<JoinScreen>("JoinScreen");
    registry.Register<LobbyScreen>("LobbyScreen");
    registry.Register<LobbyPanel>("LobbyPanel");
    // Nothing else in the intro moves on by itself.
    registry.NeedInScene<IntroManager>("Intro", "the intro manager (IntroManager)");
}

}  // namespace orbrace
