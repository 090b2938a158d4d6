/*
 * Fills the registry it is handed with the component types behind the race's camera, canvas, HUD,
 * menus, player selection and replay controls, each under a string equal to its class name. It
 * keeps no state and changes nothing but that registry.
 */
#include "race_ui/RaceUiRegistration.h"

#include "platform/core/ComponentRegistry.h"
#include "race_ui/Alert.h"
#include "race_ui/CameraController.h"
#include "race_ui/CanvasController.h"
#include "race_ui/FPSHUD.h"
#include "race_ui/HUD.h"
#include "race_ui/OrbPickNavigator.h"
#include "race_ui/PauseMenu.h"
#include "race_ui/PlayerHUD.h"
#include "race_ui/PlayerSelectNavigator.h"
#include "race_ui/PlayerSelectPanel.h"
#include "race_ui/PlayerSelectScreen.h"
#include "race_ui/ReplayBar.h"
#include "race_ui/ReplayOffer.h"
#include "race_ui/TextBacking.h"
#include "race_ui/TrackSelectRow.h"
#include "util/CameraShake.h"

namespace orbrace {

// The string and the template argument are independent: renaming a class leaves its registered
// name as it was until the string is edited too.
void RegisterRaceUiComponents(ComponentRegistry& registry) {
    registry.Register<CameraController>("CameraController");
    // CameraShake comes from util, not race_ui, but is registered here along with the camera
    // controller.
    registry.Register<CameraShake>("CameraShake");
    registry.Register<CanvasController>("CanvasController");
    registry.Register<Alert>("Alert");
    registry.Register<TextBacking>("TextBacking");
    registry.Register<HUD>("HUD");
    registry.Register<PlayerHUD>("PlayerHUD");
    registry.Register<PlayerSelectScreen>("PlayerSelectScreen");
    registry.Register<PlayerSelectPanel>("PlayerSelectPanel");
    registry.Register<PlayerSelectNavigator>("PlayerSelectNavigator");
    registry.Register<TrackSelectRow>("TrackSelectRow");
    registry.Register<PauseMenu>("PauseMenu");
    registry.Register<OrbPickNavigator>("OrbPickNavigator");
    registry.Register<FPSHUD>("FPSHUD");
    registry.Register<ReplayOffer>("ReplayOffer");
    registry.Register<ReplayBar>("ReplayBar");
}

}  // namespace orbrace
