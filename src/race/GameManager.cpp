/*
 * Runs one race from the loading of its scene to the loading of the next, as a state machine:
 * OnInitialAnimation, SelectPlayer, Ocurring, End. Awake finds the scene's objects and seeds the
 * random numbers; Start freezes the clock and takes the orbs in. Once the players are known,
 * orbArray is filled by player number and StartGame releases the clock and the dealing of cards.
 * EndGame fixes the result and leaves the way out to a timed sequence. The static modeData carries
 * the mode from one scene to the next. The start methods and TogglePause test the state first, so
 * a call out of turn does nothing.
 */
#include "race/GameManager.h"

#include <algorithm>
#include <cmath>

#include "ads/AdvertisementHandler.h"
#include "cards/CardZone.h"
#include "input/AnyDeviceInputHandler.h"
#include "input/CPUInputHandler.h"
#include "input/InputHandler.h"
#include "input/JoystickInputHandler.h"
#include "modes/MarathonData.h"
#include "modes/QuickRaceData.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AppFocus.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/routine/Routines.h"
#include "platform/ui/CanvasGroup.h"
#include "race/Goal.h"
#include "race/RaceRecorder.h"
#include "race/RaceWiring.h"
#include "race/Stage.h"
#include "race_types/CardType.h"
#include "race_types/Tracks.h"
#include "race_ui/CameraController.h"
#include "race_ui/CanvasController.h"
#include "race_ui/PlayerSelectPanel.h"
#include "race_ui/PlayerSelectScreen.h"
#include "replay/ReplayInputSource.h"
#include "track/AI.h"
#include "track/Orb.h"
#include "track/Segment.h"
#include "util/EnumUtil.h"
#include "util/Fader.h"
#include "util/MusicController.h"
#include "util/WaitMultiple.h"

namespace orbrace {

namespace {

// Null without a mode as well as in another mode, so callers can use it as the test for a
// marathon.
MarathonData* CurrentMarathon() {
    return GameManager::modeData ? GameManager::modeData->AsMarathon() : nullptr;
}

// On a running clock, as a replay plays it back (the selection leaves the clock frozen); if the
// scene cannot be built there is nowhere left to go and the game ends (the loader said why).
void LoadOrQuit(const char* sceneName) {
    Time::SetTimeScale(1.0f);
    if (!SceneManager::I().LoadScene(sceneName)) {
        Device::Quit();
    }
}

}  // namespace

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

void GameManager::Reflect(TypeBuilder<GameManager>& t) {
    t.Field("cardHandler", &GameManager::cardHandler)
        .Field("orbTemplateArray", &GameManager::orbTemplateArray)
        .Field("cardTemplateArray", &GameManager::cardTemplateArray)
        .Field("teleportEffectTemplate", &GameManager::teleportEffectTemplate)
        .Field("startSFX", &GameManager::startSFX)
        .Field("endSFX", &GameManager::endSFX)
        .Method("TogglePause", &GameManager::TogglePause)
        .Method("CancelGame", &GameManager::CancelGame);
    // Without any of them the race never gets past its opening, its selection or its end.
    t.Needs<CameraController>("the race camera (CameraController)")
        .Needs<CanvasController>("the race canvas (CanvasController)")
        .Needs<PlayerSelectScreen>("the player selection (PlayerSelectScreen)")
        .Needs<Stage>("the stage (Stage)")
        .Needs<Segment>("the track (Segment)")
        .Needs<Goal>("the goal (Goal)");
}

bool GameManager::IsMultiplayer() const {
    int humans = 0;
    for (const Ref<Orb>& orb : nonNullOrbArray) {
        if (orb && !orb->IsCPU()) {
            ++humans;
        }
    }
    return humans > 1;
}

// Counts from StartGame while the race runs and afterwards stays at the stored endTime. EndGame
// therefore has to read it before it changes the state.
float GameManager::CurrentTime() const {
    if (state != GameState::Ocurring) {
        return endTime;
    }
    return static_cast<float>(Time::timeAsDouble() - startTime_);
}

// There is no pause flag: a stopped clock during the race is the pause. The clock also stands
// still during the opening and the selection, which the state test keeps from counting.
bool GameManager::Paused() const {
    return Time::timeScale() == 0.0f && state == GameState::Ocurring;
}

Orb* GameManager::GetOrb(Element element) const {
    return OrbLookup::FirstOfElement(nonNullOrbArray, element);
}

std::optional<glm::vec3> GameManager::StartCenter() const {
    if (!stage) {
        return std::nullopt;
    }
    return stage->SpawnPointCenter();
}

// Holds only until an orb is picked: InitializeMarathon writes the element into the mode data, and
// the marathon's later races find it there.
bool GameManager::PicksTheMarathonOrb() const {
    const MarathonData* marathon = modeData ? modeData->AsMarathon() : nullptr;
    return state == GameState::SelectPlayer && marathon != nullptr &&
           marathon->element == Element::None;
}

OrbLookup GameManager::Orbs() const {
    return RaceWiring::Orbs(*this);
}

void GameManager::TakeIntoRace(Orb& orb) {
    RaceWiring::TakeIntoRace(*this, orb);
}

void GameManager::GiveHand(Orb& orb, CardZone& zone) {
    RaceWiring::GiveHand(*this, orb, zone);
}

int GameManager::OrbReachGoalCount() const {
    return static_cast<int>(
        std::count_if(nonNullOrbArray.begin(), nonNullOrbArray.end(),
                      [](const Ref<Orb>& orb) { return orb && orb->reachGoal; }));
}

std::vector<Orb*> GameManager::SceneOrbs() const {
    return SceneManager::I().FindObjectsOfType<Orb>();
}

void GameManager::Awake() {
    SceneManager& scenes = SceneManager::I();
    canvasController = Ref<CanvasController>(scenes.FindObjectOfType<CanvasController>());
    stage = Ref<Stage>(scenes.FindObjectOfType<Stage>());
    cameraController = Ref<CameraController>(scenes.FindObjectOfType<CameraController>());
    musicController = Ref<MusicController>(scenes.FindObjectOfType<MusicController>());
    // A scene that is only shown stops here: no screens are wired, no seed is drawn and
    // replayInputs stays as it was.
    if (RaceWiring::OnlyShows(*this)) {
        return;
    }
    RaceWiring::WireScreens(*this);
    if (!modeData) {
        Log::Error("No mode defined!");
    }
    seenFocusLosses_ = AppFocus::LossCount();
    // A window that is already in the background while the scene loads counts as left, although no
    // new loss will be reported for it.
    focusPausePending_ = !AppFocus::HasFocus();
    SeedTheRace();
    replayInputs = RaceRecorder::AttachInputs(*this);
}

// Takes the seed the mode asks for, or draws one, and keeps it in recorded_ so the recording can
// name it. It also notes the current frame, from which StartGame counts. Random numbers drawn
// before this call would not follow from the seed.
void GameManager::SeedTheRace() {
    sceneLoadFrame_ = Time::frameCount();
    recorded_.seed = modeData && modeData->raceSeed ? *modeData->raceSeed : Random::SeedForARace();
    if (modeData) {
        // One race's: the next race of a marathon draws its own.
        modeData->raceSeed.reset();
    }
    Random::Seed(recorded_.seed);
}

Replay GameManager::Recording(const Orb* winner) const {
    return RaceRecorder::Recording(*this, recorded_, winner);
}

void GameManager::Start() {
    Time::SetTimeScale(0.0f);
    state = GameState::OnInitialAnimation;
    // The stage has to create its orbs first, since the loop below takes in whatever orbs the
    // scene holds at that moment.
    if (stage) {
        stage->InstantiateOrbs(orbTemplateArray);
    }
    for (Orb* orb : SceneOrbs()) {
        TakeIntoRace(*orb);
    }
    RaceWiring::WireCards(*this);
    // The callback holds its own reference to the camera and needs nothing from the manager,
    // whenever it is called.
    Ref<CameraController> camera = cameraController;
    auto playInitialAnimation = [camera] {
        if (camera) {
            camera->PlayInitialAnimation();
        }
    };
    AdvertisementHandler::I().TryToPlay(playInitialAnimation);
}

void GameManager::Update() {
    // P, Escape or a gamepad's Start button, to pause and to resume.
    if (Input::GetButtonDown(PAUSE_BUTTON)) {
        TogglePause();
    }
    PauseForUnpluggedGamepads();
    PauseWhenTheWindowIsLeft();
}

// Turns a loss of focus into one pause. Comparing the loss count instead of asking for the focus
// also catches a loss that was over again before this frame.
void GameManager::PauseWhenTheWindowIsLeft() {
    if (AppFocus::LossCount() != seenFocusLosses_) {
        seenFocusLosses_ = AppFocus::LossCount();
        focusPausePending_ = true;
    }
    if (!focusPausePending_) {
        return;
    }
    if (state != GameState::Ocurring) {
        // Left before the race: it only matters if the race starts while still away (a
        // marathon's next race starts by itself).
        focusPausePending_ = !AppFocus::HasFocus() && state != GameState::End;
        return;
    }
    // Cleared before the test below, so a loss is used up even if it causes no pause, for example
    // because the race was paused already.
    focusPausePending_ = false;
    // Computer racers need nobody watching; coming back does not resume, the player does.
    if (HasHumanRacer() && !Paused() && !PlaysAReplay()) {
        Log::Info("The race is paused while the game window is not in front");
        TogglePause();
    }
}

bool GameManager::HasHumanRacer() const {
    return std::any_of(nonNullOrbArray.begin(), nonNullOrbArray.end(),
                       [](const Ref<Orb>& orb) { return orb && !orb->IsCPU(); });
}

// Watches the gamepad of each racer that plays with one and pauses the race when it is unplugged.
// A lost gamepad stays lost until it is back, so resuming without it pauses the race again in the
// same update.
void GameManager::PauseForUnpluggedGamepads() {
    // A replay's gamepad racers play from the file.
    if (replayInputs && replayInputs->Playing()) {
        return;
    }
    const std::vector<std::string> names = Input::GetJoystickNames();
    bool anyUnplugged = false;
    for (const Ref<Orb>& orb : nonNullOrbArray) {
        const auto* handler =
            orb ? dynamic_cast<const JoystickInputHandler*>(orb->inputHandler.get()) : nullptr;
        if (handler == nullptr) {
            continue;
        }
        // Gamepad numbers start at 1 and the list at 0, so gamepad 2 is names[1]. An empty name,
        // or a slot past the end of the list, means not plugged in.
        const auto slot = static_cast<size_t>(handler->number - 1);
        const bool pluggedIn = slot < names.size() && !names[slot].empty();
        // A gamepad missing from the start was never there to lose: only unplugging counts.
        const auto [entry, first] =
            gamepads.try_emplace(orb->number, GamepadWatch{pluggedIn, false});
        GamepadWatch& watch = entry->second;
        if (!first && watch.pluggedIn && !pluggedIn) {
            Log::Warning("Player {0}'s gamepad was disconnected", orb->number);
            watch.lost = true;
        }
        if (watch.lost && pluggedIn) {
            Log::Info("Player {0}'s gamepad was reconnected", orb->number);
            watch.lost = false;
        }
        watch.pluggedIn = pluggedIn;
        anyUnplugged = anyUnplugged || watch.lost;
    }
    // The state test matters because the watch runs before the race too: a gamepad lost during the
    // selection pauses the race on the first update after it starts.
    if (anyUnplugged && state == GameState::Ocurring && !Paused()) {
        TogglePause();
    }
}

// Leaves the opening for the selection, which ends in one of three ways. A marathon whose element
// is known starts at once with that orb, a new marathon waits for the player to pick one, and any
// other mode shows the player selection. The state is set first because StartMarathon and
// StartQuickRace refuse to run in any other.
void GameManager::OnCameraInitialAnimationEnd() {
    state = GameState::SelectPlayer;
    ModeData* mode = modeData.get();
    if (mode == nullptr) {
        return;
    }
    if (MarathonData* marathon = mode->AsMarathon()) {
        if (marathon->element != Element::None) {
            for (Orb* orb : SceneOrbs()) {
                if (orb->element == marathon->element) {
                    StartMarathon(*orb);
                    return;
                }
            }
            Log::Error("No orb of the element {} for the marathon", EnumName(marathon->element));
            return;
        }
        if (canvasController && canvasController->startText) {
            canvasController->ShowWithDilateAnimation(*canvasController->startText);
        }
        Log::Info("The player picks an orb");
        return;
    }
    Log::Info("The players are chosen on the player selection");
    if (canvasController && canvasController->playerSelectScreen) {
        if (CanvasGroup* group = canvasController->playerSelectScreen->Group()) {
            canvasController->ShowWithFadeAnimation(*group);
        }
    }
    // Showing the selection sets its panels up from the store, the choices made on the
    // track before.
    if (QuickRaceData* quick = mode->AsQuickRace(); quick && quick->startWithStoredChoices) {
        // Cleared before the start, so the request holds for this one race and the next selection
        // waits for the player again.
        quick->startWithStoredChoices = false;
        Log::Info("The quick race starts with the stored choices");
        StartQuickRace();
    }
}

void GameManager::StartMarathon(Orb& selectedOrb) {
    if (state != GameState::SelectPlayer || CurrentMarathon() == nullptr) {
        // A second press, or a press in the wrong state, must not set the race up twice.
        return;
    }
    InitializeMarathon(selectedOrb);
    StartGame();
}

void GameManager::StartQuickRace() {
    if (state != GameState::SelectPlayer) {
        return;
    }
    InitializeQuickRace();
    StartGame();
}

void GameManager::StartQuickRaceOn(std::string_view trackName) {
    QuickRaceData* quick = modeData ? modeData->AsQuickRace() : nullptr;
    if (state != GameState::SelectPlayer || quick == nullptr) {
        return;
    }
    // The selection lives in the race scene, so the other track's scene takes it over from
    // the store rather than the player choosing twice.
    Tracks::quickRace = std::string(trackName);
    quick->startWithStoredChoices = true;
    // Leaving SelectPlayer makes any further press on a start button do nothing while the scenes
    // change.
    state = GameState::End;
    Log::Info("The quick race moves to the track {0}", trackName);
    LoadOrQuit(ModeData::RaceScene(modeData.get()).c_str());
}

// One slot more than there are orbs, so that a player number is the index and slot 0 stays empty:
// four orbs give slots 0 to 4.
void GameManager::ResetOrbArrays() {
    orbArray.assign(SceneOrbs().size() + 1, Ref<Orb>());
    nonNullOrbArray.clear();
}

// Rebuilds the list without gaps, in order of player number. It has to run after the last
// InitializeOrb, as the loops over racers read this list and not orbArray.
void GameManager::FillNonNullOrbArray() {
    nonNullOrbArray.clear();
    for (const Ref<Orb>& orb : orbArray) {
        if (orb) {
            nonNullOrbArray.push_back(orb);
        }
    }
}

// Needs a marathon as the current mode, which StartMarathon has checked. The picked orb is set up
// first as player 1; the loop then passes over it because it is initialized, and gives the others
// numbers from 2 on as computer racers at the marathon's level.
void GameManager::InitializeMarathon(Orb& selectedOrb) {
    MarathonData& marathon = *CurrentMarathon();
    marathon.element = selectedOrb.element;
    ResetOrbArrays();
    // The one human plays with whatever they hold: the pointer, the keyboard or a gamepad.
    InitializeOrb(1, selectedOrb, AnyDeviceInputHandler::EveryDevice(), 0);
    int number = 2;
    for (Orb* orb : SceneOrbs()) {
        if (!orb->Initialized()) {
            InitializeOrb(number++, *orb, std::make_unique<CPUInputHandler>(), marathon.level);
        }
    }
    FillNonNullOrbArray();
}

// Matches each panel to the orb of its element. The player number is the panel's place plus one,
// so a skipped panel leaves a gap in orbArray: if the second of four is missing, the racers are 1,
// 3 and 4.
void GameManager::InitializeQuickRace() {
    ResetOrbArrays();
    if (!canvasController || !canvasController->playerSelectScreen) {
        Log::Error("The quick race has no player selection to read");
        return;
    }
    const std::vector<Ref<PlayerSelectPanel>> panels =
        canvasController->playerSelectScreen->GetPanelWithCPULast();
    const bool keyboardTaken =
        canvasController->playerSelectScreen->TypeIsInUse(PlayerType::Keyboard);
    const std::vector<Orb*> orbs = SceneOrbs();
    for (size_t i = 0; i < panels.size(); ++i) {
        const PlayerSelectPanel* panel = panels[i].Get();
        if (panel == nullptr) {
            continue;
        }
        Orb* orb = nullptr;
        for (Orb* candidate : orbs) {
            if (candidate->element == panel->element) {
                orb = candidate;
                break;
            }
        }
        // Also refuses a panel whose number has no slot, as happens when there are more panels
        // than orbs. InitializeOrb writes to the slot unchecked.
        if (orb == nullptr || static_cast<size_t>(i + 1) >= orbArray.size()) {
            Log::Error("No orb of the element {} for player panel {}", EnumName(panel->element),
                       i + 1);
            continue;
        }
        const int aiLevel = panel->IsCPU() ? GetCPULevelPerType(panel->type) : 0;
        InitializeOrb(static_cast<int>(i) + 1, *orb, QuickRaceHandler(panel->type, keyboardTaken),
                      aiLevel);
    }
    FillNonNullOrbArray();
}

std::unique_ptr<InputHandler> GameManager::QuickRaceHandler(PlayerType type, bool keyboardTaken) {
    // The pointer player also takes the keyboard while nobody else has it.
    if (type == PlayerType::Click && !keyboardTaken) {
        return AnyDeviceInputHandler::PointerAndKeyboard();
    }
    return InputHandler::Factory(type);
}

// The level decides the kind of racer: 0 makes a human, anything else a computer racer of that
// level. A human also gets the next free card zone; when none is left the orb still races, but
// without a hand.
void GameManager::InitializeOrb(int number, Orb& orb, std::unique_ptr<InputHandler> inputHandler,
                                int aiLevel) {
    orbArray[static_cast<size_t>(number)] = Ref<Orb>(&orb);
    if (aiLevel != 0) {
        orb.InitializeAsCPU(number, std::move(inputHandler), aiLevel);
    } else {
        orb.InitializeAsHuman(number, std::move(inputHandler));
        if (CardZone* zone =
                canvasController ? canvasController->NextAvailableCardZone() : nullptr) {
            GiveHand(orb, *zone);
            zone->replayInputs = replayInputs;
        }
    }
}

// Meant for computer types. For any other it logs an error and returns 0, the level that
// InitializeOrb reads as human.
int GameManager::GetCPULevelPerType(PlayerType playerType) {
    switch (playerType) {
        case PlayerType::CPUEasy:
            return 1;
        case PlayerType::CPUNormal:
            return 3;
        case PlayerType::CPUHard:
            return 6;
        default:
            Log::Error("Invalid type {0}!", EnumName(playerType));
            return 0;
    }
}

// Begins the race once the racers are in place. The dealing loop is started last because it ends
// as soon as it finds a state other than Ocurring.
void GameManager::StartGame() {
    Log::Info("The race starts with {0} racers", nonNullOrbArray.size());
    // Counted from the scene's load, not from the program's start: loaded at frame 1200 and
    // confirmed at frame 1500 gives 300.
    recorded_.confirmFrame = static_cast<uint32_t>(Time::frameCount() - sceneLoadFrame_);
    recorded_.racers.clear();
    if (CurrentMarathon() != nullptr) {
        // The one human, on whatever device.
        recorded_.racers.push_back(PlayerType::Keyboard);
    } else if (canvasController && canvasController->playerSelectScreen) {
        // Records the types in the order of the panels on screen, which can differ from the player
        // numbers, since those follow the list with the computer racers last.
        for (const Ref<PlayerSelectPanel>& panel :
             canvasController->playerSelectScreen->panelArray) {
            if (panel) {
                recorded_.racers.push_back(panel->type);
            }
        }
    }
    if (canvasController) {
        canvasController->OnGameStart();
    }
    if (cameraController) {
        cameraController->OnGameStart();
    }
    Time::SetTimeScale(1.0f);
    // The clock stood still during the selection, and the race time is measured from this reading.
    startTime_ = Time::timeAsDouble();
    if (startSFX) {
        startSFX->Play();
    }
    state = GameState::Ocurring;
    StartTask(DealingLoop(Ref<GameManager>(this)));
}

// Static, with a Ref to the manager, because the task can outlast the scene. The loop tests the
// reference and the state after each wait, so it stops by itself when the race ends or the manager
// is gone. The first cards are dealt before the first wait.
Task<> GameManager::DealingLoop(Ref<GameManager> manager) {
    while (manager && manager->state == GameState::Ocurring) {
        manager->DealCards();
        co_await Wait::Seconds(DEAL_INTERVAL);
    }
}

void GameManager::DealCards() {
    for (const Ref<Orb>& orb : nonNullOrbArray) {
        if (orb && !orb->reachGoal) {
            DealCard(*orb);
        }
    }
}

// A computer racer gets a card type in its own deck, a human a card from the templates in their
// zone. A human without a zone, or a race without templates, is passed over.
void GameManager::DealCard(Orb& orb) {
    if (orb.IsCPU()) {
        orb.ai->cardTypeDeck.push_back(EnumUtil::GetRandomValueFromEnum<CardType>(1, 0));
        return;
    }
    if (cardTemplateArray.empty() || !orb.cardZone) {
        return;
    }
    const auto count = static_cast<int>(cardTemplateArray.size());
    // Scales a random value to an index: with 7 templates, 0.5 gives 3.5 and so index 3. A value
    // of exactly 1 would give 7, one past the end, which the minimum brings back to 6.
    const int index = std::min(static_cast<int>(std::floor(Random::Value() * count)), count - 1);
    orb.cardZone->Add(cardTemplateArray[static_cast<size_t>(index)]);
}

void GameManager::TogglePause() {
    if (state != GameState::Ocurring) {
        return;
    }
    // Paused() reads the clock, so its answer changes with this line. The calls below see the new
    // state: true there means the race has just been paused.
    Time::SetTimeScale(Paused() ? 1.0f : 0.0f);
    if (replayInputs) {
        replayInputs->Note(Paused() ? ReplayInput::Kind::Pause : ReplayInput::Kind::Resume, 0);
    }
    if (musicController) {
        if (Paused()) {
            musicController->Pause();
        } else {
            musicController->Play();
        }
    }
}

// Settles the result once the race has a winner. The time is taken before the state changes, for
// CurrentTime would otherwise return the old endTime. The new state also stops the dealing and
// makes TogglePause do nothing.
void GameManager::EndGame(Orb& winnerOrb) {
    endTime = CurrentTime();
    state = GameState::End;
    winner = Ref<Orb>(&winnerOrb);
    Log::Info("Player {0} won in {1}s!", winnerOrb.number, endTime);
    if (endSFX) {
        endSFX->Play();
    }
    AdvertisementHandler::I().AddRunCountWithoutADS(1);
    RaceRecorder::Keep(*this, recorded_, winnerOrb);
    // Stored now: a player who closes the game during the end sequence keeps the run.
    if (MarathonData* marathon = CurrentMarathon(); marathon != nullptr && winnerOrb.IsCPU()) {
        marathon->SaveLastScore();
    }
    StartTask(EndSequence(Ref<GameManager>(this), Ref<Orb>(&winnerOrb)));
}

// Plays the end in steps: the victory text after 1.2 s, then 2.5 s more, then up to 4 s for the
// remaining orbs to arrive, then 0.5 s before the fade. The fade thus begins between 4.2 and 8.2 s
// after the win. The manager can go away during any wait, so it is tested again before each use.
Task<> GameManager::EndSequence(Ref<GameManager> manager, Ref<Orb> winnerOrb) {
    co_await Wait::RealSeconds(1.2f);
    if (!manager) {
        co_return;
    }
    if (manager->canvasController && winnerOrb) {
        manager->canvasController->DisplayVictoryText(*winnerOrb);
    }
    co_await Wait::RealSeconds(2.5f);
    if (!manager) {
        co_return;
    }
    {
        // Also true when the manager is gone, so the wait does not hold on to a race that no
        // longer exists.
        auto allArrived = [manager] {
            return !manager || manager->OrbReachGoalCount() >=
                                   static_cast<int>(manager->nonNullOrbArray.size());
        };
        std::vector<Wait> waits;
        waits.push_back(Wait::RealSeconds(4.0f));
        waits.push_back(Wait::Until(allArrived));
        auto firstOfBoth = std::make_shared<WaitMultiple>(*manager, 1, std::move(waits));
        co_await Wait::For(firstOfBoth);
    }
    co_await Wait::RealSeconds(0.5f);
    if (!manager) {
        co_return;
    }
    if (manager->canvasController && manager->canvasController->fader) {
        co_await Wait::ForTween(manager->canvasController->fader->FadeOut());
    }
    // A replay's playback decides where it goes on to.
    if (manager && winnerOrb && !manager->PlaysAReplay()) {
        manager->GoToNextScene(*winnerOrb);
    }
}

void GameManager::GoToNextScene(Orb& winnerOrb) {
    // Lost, and stored when the race was decided; or one race of an online lobby.
    if ((CurrentMarathon() != nullptr && winnerOrb.IsCPU()) ||
        (modeData && modeData->endsAtTheMenu)) {
        LoadOrQuit(MAIN_MENU_SCENE);
        return;
    }
    GoToNextRace();
}

// The level is raised before the scene is loaded, so that the next race's InitializeMarathon reads
// the new one.
void GameManager::GoToNextRace() {
    if (MarathonData* marathon = CurrentMarathon()) {
        marathon->RaiseLevel();
    }
    LoadOrQuit(ModeData::RaceScene(modeData.get()).c_str());
}

// A lost marathon stores its score on the way out. The end of a race does not come through here:
// EndGame has stored the score by then, and GoToNextScene loads the menu directly.
void GameManager::BackToMainMenu(bool gameLost) {
    if (MarathonData* marathon = CurrentMarathon(); gameLost && marathon != nullptr) {
        marathon->SaveLastScore();
    }
    LoadOrQuit(MAIN_MENU_SCENE);
}

void GameManager::CancelGame() {
    StartTask(CancelSequence(Ref<GameManager>(this)));
}

// Fades out first if there is a fader, then leaves for the menu. Giving up counts as losing, hence
// the true, so a marathon's score is stored.
Task<> GameManager::CancelSequence(Ref<GameManager> manager) {
    if (manager && manager->canvasController && manager->canvasController->fader) {
        co_await Wait::ForTween(manager->canvasController->fader->FadeOut());
    }
    if (manager) {
        manager->BackToMainMenu(true);
    }
}

}  // namespace orbrace
