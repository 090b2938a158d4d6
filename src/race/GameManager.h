#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/CardHandler.h"
#include "modes/ModeData.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneSingleton.h"
#include "platform/routine/Task.h"
#include "race/RaceRecorder.h"
#include "race/ReplayPlayback.h"
#include "race_types/Element.h"
#include "race_types/GameState.h"
#include "race_types/PlayerType.h"
#include "race_ui/RaceControl.h"
#include "replay/Replay.h"
#include "replay/ReplayInputSource.h"
#include "track/OrbLookup.h"
#include "util/TemplateReference.h"

namespace orbrace {

class AudioSource;
class CameraController;
class CanvasController;
class CardZone;
class InputHandler;
class MusicController;
class Orb;
class ReplayInputSource;
class Stage;

// The manager of the race scene: the race state machine, the racers' set-up, the dealing of
// cards, the race clock, pause, the end sequence and the choice of the next scene.
class GameManager final : public SceneSingleton<GameManager>, public RaceControl {
public:
    GameManager();
    ~GameManager() override;

    static void Reflect(TypeBuilder<GameManager>& t);

    // The current mode, set by the main menu (or the command line) and kept across scene
    // loads; empty until then.
    static inline std::unique_ptr<ModeData>& modeData = ModeData::current;

    // Carries out played cards; set in the scene.
    CardHandler cardHandler;
    Ref<CanvasController> canvasController;
    Ref<Stage> stage;
    // May be absent from the scene.
    Ref<MusicController> musicController;
    // Shown where an orb is teleported from and to.
    TemplateReference teleportEffectTemplate;
    // Entry n holds orb number n; entry 0 stays empty. Built when the race starts.
    std::vector<Ref<Orb>> orbArray;
    // The racing orbs in number order.
    std::vector<Ref<Orb>> nonNullOrbArray;
    GameState state = GameState::None;
    // The race's inputs for its replay (recorded, or played in place of the devices).
    Ref<ReplayInputSource> replayInputs;
    // Told of every card a computer racer plays (racer number, card), after its effect is
    // set off; for an online host, which shows them to its players. Empty otherwise.
    std::function<void(int, CardType)> onComputerCard;
    // The first orb in the goal; empty until then.
    Ref<Orb> winner;

    // More than one racing orb is not a computer player.
    bool IsMultiplayer() const override;
    // The race clock in seconds: game time while Ocurring, the winning time otherwise.
    float CurrentTime() const override;
    bool Paused() const override;
    GameState State() const override { return state; }
    const std::vector<Ref<Orb>>& OrbArray() const override { return orbArray; }
    const std::vector<Ref<Orb>>& RacingOrbs() const override { return nonNullOrbArray; }
    std::optional<glm::vec3> StartCenter() const override;
    bool PicksTheMarathonOrb() const override;
    bool PlaysAReplay() const override { return replayInputs && replayInputs->Playing(); }
    Status WatchReplay() override { return ReplayPlayback::Watch(*this); }
    // The first racing orb of that element, or null.
    Orb* GetOrb(Element element) const;
    // The racing orbs for what acts on them (the card handler, the card effects).
    OrbLookup Orbs() const;
    // Takes an orb of the scene into the race: it leaves menu mode and gets what it asks of
    // the race (the teleport effect, its computer player's card plays, the marathon's pick).
    void TakeIntoRace(Orb& orb);
    // Gives a human racer its hand: the two are linked and the hand's cards play in this race.
    void GiveHand(Orb& orb, CardZone& zone);

    void OnCameraInitialAnimationEnd() override;
    void StartMarathon(Orb& selectedOrb) override;
    void StartQuickRace() override;
    void StartQuickRaceOn(std::string_view trackName) override;
    // The first orb in the goal during the race; the end sequence runs in real time.
    void EndGame(Orb& winnerOrb);
    // Fades out and leaves for the main menu, saving a marathon's level.
    void CancelGame() override;
    void BackToMainMenu(bool gameLost) override;
    void TogglePause() override;

    static int GetCPULevelPerType(PlayerType playerType);
    const std::vector<TemplateReference>& OrbTemplates() const { return orbTemplateArray; }
    const std::vector<TemplateReference>& CardTemplates() const { return cardTemplateArray; }

    // The race as it ran so far (its setup, seed, frames and inputs), with `winner` as its
    // winner: what the last replay holds once the race is decided.
    Replay Recording(const Orb* winner) const;

    static constexpr const char* GAME_SCENE = "Game";
    static constexpr const char* MAIN_MENU_SCENE = "MainMenu";
    // Seconds of game time between two deals.
    static constexpr float DEAL_INTERVAL = 5.0f;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // Seeds the random generator for this race: with the mode's seed when it has one, else a
    // fresh one, which the replay keeps.
    void SeedTheRace();
    void InitializeMarathon(Orb& selectedOrb);
    void InitializeQuickRace();
    static std::unique_ptr<InputHandler> QuickRaceHandler(PlayerType type, bool keyboardTaken);
    void InitializeOrb(int number, Orb& orb, std::unique_ptr<InputHandler> inputHandler,
                       int aiLevel);
    void ResetOrbArrays();
    void FillNonNullOrbArray();
    void StartGame();
    void DealCards();
    void DealCard(Orb& orb);
    int OrbReachGoalCount() const;
    void GoToNextScene(Orb& winnerOrb);
    void GoToNextRace();
    std::vector<Orb*> SceneOrbs() const;
    // A gamepad racer cannot play without its gamepad: the race stays paused while one is
    // unplugged, and resumes from the pause menu once it is back.
    void PauseForUnpluggedGamepads();

    struct GamepadWatch {
        bool pluggedIn = false;  // last frame
        bool lost = false;       // unplugged during the race and not back yet
    };
    // By racer number.
    std::map<int32_t, GamepadWatch> gamepads;
    // A human racer cannot play while the window is minimised or has lost the focus: the
    // race pauses once per time the player leaves it, as if they had paused it.
    void PauseWhenTheWindowIsLeft();
    bool HasHumanRacer() const;
    uint64_t seenFocusLosses_ = 0;
    // Left and not yet handled: the race pauses as soon as it runs.
    bool focusPausePending_ = false;

    static Task<> DealingLoop(Ref<GameManager> manager);
    static Task<> EndSequence(Ref<GameManager> manager, Ref<Orb> winnerOrb);
    static Task<> CancelSequence(Ref<GameManager> manager);

    Ref<CameraController> cameraController;
    std::vector<TemplateReference> orbTemplateArray;
    std::vector<TemplateReference> cardTemplateArray;
    Ref<AudioSource> startSFX;
    Ref<AudioSource> endSFX;
    // Race time at which the winner reached the goal, in seconds.
    float endTime = 0.0f;
    // Game time at the start: the scene has run frames before the race, frozen or not.
    double startTime_ = 0.0;
    // The engine's frame count when the scene loaded, as the replay counts frames.
    long sceneLoadFrame_ = 0;
    RaceRecorder::RaceStart recorded_;
};

}  // namespace orbrace
