/*
 * Builds an engine with no window, loads the requested track's race scene into it and steps that
 * scene a frame at a time. The constructor depends on its order: the platform is installed first,
 * then the seed is set and the stores are reset, and the panel choices and mode data are in place
 * before the scene loads. If it returns early, loaded_ stays false and Frame does nothing. The
 * current track and the mode data are static, so they are shared with the rest of the process.
 */
#include "server/HeadlessRace.h"

#include "ads/AdvertisementHandler.h"
#include "game/GameSetup.h"
#include "modes/QuickRaceData.h"
#include "online/PanelRacer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/setup/Platform.h"
#include "platform/ui/Button.h"
#include "race/GameManager.h"
#include "race_types/Tracks.h"
#include "race_ui/CanvasController.h"
#include "race_ui/PlayerSelectScreen.h"

namespace orbrace {

using namespace lobby;

namespace {

// The current track is set together with the returned scene, so the two agree even when the
// default replaces an unknown name.
std::string SceneOf(const std::string& trackName) {
    const Tracks::Track* track = Tracks::Find(trackName);
    if (track == nullptr) {
        Log::Warning("No track named {}; the race runs on {}", trackName, Tracks::Default().name);
        track = &Tracks::Default();
    }
    Tracks::current = std::string(track->name);
    return std::string(track->scene);
}

}  // namespace

HeadlessRace::HeadlessRace(const std::string& executable, const RaceStart& start,
                           const LobbyState& lobby)
    : engine_(AssetPaths::Discover(executable), true) {
    RegisterPlatformComponents(engine_.Registry());
    GameSetup::RegisterComponents(engine_.Registry());
    PlatformOptions options;
    options.headless = true;
    if (Status installed = InstallPlatform(engine_, options); !installed) {
        Log::Error("{}", installed.ErrorMessage());
        return;
    }
    Random::Seed(start.seed);
    // Every race starts from a fresh store and advert count, as a simulated one does: no
    // advert is due and nothing of the race before leaks in.
    PlayerPrefs::Close();
    AdvertisementHandler::Reset();
    // Panels count from 0 but are saved from 1: panels[0] becomes choice 1.
    for (size_t i = 0; i < PANELS; ++i) {
        PlayerSelectScreen::Save(static_cast<int>(i) + 1,
                                 PanelRacer::TypeOf(lobby.panels[i].kind, false));
    }
    GameManager::modeData = std::make_unique<QuickRaceData>();
    GameManager::modeData->raceSeed = start.seed;
    if (!engine_.Scenes().LoadScene(SceneOf(start.track))) {
        return;
    }
    engine_.ApplySceneSwitch();
    loaded_ = true;
}

// The engine goes first, so whatever is torn down with the scene can still read the mode data.
HeadlessRace::~HeadlessRace() {
    engine_.Shutdown();
    GameManager::modeData.reset();
}

GameManager* HeadlessRace::Manager() {
    if (!manager_) {
        manager_ = Ref<GameManager>(engine_.Scenes().FindObjectOfType<GameManager>());
    }
    return manager_.Get();
}

void HeadlessRace::Frame(double seconds) {
    if (!loaded_) {
        return;
    }
    // Pressed before the step, so that this same frame can act on the press.
    if (GameManager* race = Manager(); race != nullptr && race->state == GameState::SelectPlayer) {
        ConfirmTheSelection(*race);
    }
    engine_.Step(seconds);
}

void HeadlessRace::ConfirmTheSelection(GameManager& race) {
    if (!race.canvasController || !race.canvasController->playerSelectScreen) {
        return;
    }
    const Ref<Button>& confirm = race.canvasController->playerSelectScreen->confirmButton;
    // A button that is hidden or not yet interactable is left alone; Frame tries again on its next
    // call while the state is still SelectPlayer.
    if (confirm && confirm->GetGameObject().ActiveInHierarchy() && confirm->IsInteractable()) {
        confirm->Press();
    }
}

}  // namespace orbrace
