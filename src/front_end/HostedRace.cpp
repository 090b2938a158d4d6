/*
 * Runs a lobby's race on the hosting machine. The constructor replaces the stored player choices
 * and the quick-race track with the lobby's and loads the race scene; Update then links server,
 * session and race every frame until it returns true. The destructor puts the stored values back,
 * so the object has to live as long as the race needs them.
 */
#include "front_end/HostedRace.h"

#include "modes/QuickRaceData.h"
#include "online/LobbyServer.h"
#include "online/PanelRacer.h"
#include "online/RaceOutcome.h"
#include "platform/core/SceneManager.h"
#include "platform/log/Log.h"
#include "race/GameManager.h"
#include "race_types/Tracks.h"
#include "race_ui/PlayerSelectScreen.h"

namespace orbrace {

using namespace lobby;

HostedRace::HostedRace(LobbyServer& server, const RaceStart& start, int ownPanel)
    : server_(server), session_(server, start, ownPanel), panelsAtStart_(server.State().panels) {
    // Panels count from 0 and player numbers from 1, so panel 0 is player 1. The old choice is
    // loaded before Save overwrites it, since the destructor needs it.
    for (size_t i = 0; i < PANELS; ++i) {
        const int number = static_cast<int>(i) + 1;
        storedChoices_[i] = PlayerSelectScreen::Load(number);
        PlayerSelectScreen::Save(
            number, PanelRacer::TypeOf(panelsAtStart_[i].kind, static_cast<int>(i) == ownPanel));
    }
    const Tracks::Track* track = Tracks::Find(start.track);
    storedTrack_ = Tracks::quickRace;
    Tracks::quickRace = std::string(track != nullptr ? track->name : Tracks::Default().name);
    auto mode = std::make_unique<QuickRaceData>();
    mode->raceSeed = start.seed;
    mode->startWithStoredChoices = true;
    mode->endsAtTheMenu = true;
    // The mode has to be in place before the load, because RaceScene picks the scene from it.
    ModeData::current = std::move(mode);
    Log::Info("Hosting race {} on {}", start.number, Tracks::quickRace);
    if (!SceneManager::I().LoadScene(ModeData::RaceScene(ModeData::current.get()))) {
        // If the scene cannot be loaded, the race ends at once with a default result, and the
        // first Update already returns true.
        Finish(RaceEnd{});
    }
}

HostedRace::~HostedRace() {
    Tracks::quickRace = storedTrack_;
    for (size_t i = 0; i < PANELS; ++i) {
        PlayerSelectScreen::Save(static_cast<int>(i) + 1, storedChoices_[i]);
    }
}

GameManager* HostedRace::Race() {
    // During a pending scene switch the search could find a manager of the scene being left, so it
    // waits.
    if (!race_ && !SceneManager::I().HasPendingSwitch()) {
        race_ = Ref<GameManager>(SceneManager::I().FindObjectOfType<GameManager>());
    }
    return race_.Get();
}

bool HostedRace::Update() {
    if (ended_) {
        return true;
    }
    // Taken before the race is looked up, so that changes arriving while the scene loads still
    // reach the session.
    for (const LobbyServer::AwayChange& change : server_.TakeAwayChanges()) {
        session_.SetAway(change.panel, change.away);
    }
    GameManager* race = Race();
    if (race == nullptr) {
        return false;
    }
    // The host's own pause key pauses the race here; everyone else hears of it.
    if (race->Paused() != paused_) {
        session_.PausedHere(race->Paused());
    }
    session_.AfterFrame(*race);
    // Read again after AfterFrame, so a pause changed during that call is not reported as the
    // host's own in the next frame.
    paused_ = race->Paused();
    if (const std::optional<RaceEnd> end = session_.End(*race)) {
        Finish(*end);
    }
    return ended_;
}

void HostedRace::Finish(const RaceEnd& end) {
    // Makes later Updates return early, so the server is told of the end only once.
    ended_ = true;
    Log::Info("{}", RaceOutcome::Describe(session_.Start(), panelsAtStart_, end));
    server_.EndRace(end);
}

}  // namespace orbrace
