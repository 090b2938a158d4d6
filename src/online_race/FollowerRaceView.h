#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "online/LobbyMessages.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/routine/Task.h"
#include "race_types/CardType.h"
#include "race_ui/RaceControl.h"
#include "util/TemplateReference.h"

namespace orbrace {

class CameraController;
class CanvasController;
class Card;
class CardZone;
class FollowerRace;
class Orb;

// The race scene of a race the host runs, shown on a client: the orbs stand where the host's
// snapshots put them, the clock and the pause are the host's, and the player's pause key asks
// the host. Nothing of the race is decided here; the scene's own race manager stays out.
class FollowerRaceView final : public Component, public RaceControl {
public:
    // Once a frame, the race as the host last told it.
    void Show(const FollowerRace& race);
    // The host decided the race: its winner is shown as at a local race's end, then the game
    // goes back to the main menu (and its lobby).
    void Finish(const lobby::RaceEnd& end);
    // The race is gone without an end (the host has gone): straight to the main menu.
    void Leave();
    // The pause asked for since the last call (true: pause), if any.
    std::optional<bool> TakePauseRequest();
    // The own hand's cards the player played since the last call, by the host's numbers.
    std::vector<uint16_t> TakePlays();
    // The player quit the race from its pause menu.
    bool Quit() const { return quit_; }

    GameState State() const override { return state_; }
    float CurrentTime() const override { return clock_; }
    bool Paused() const override { return paused_; }
    std::string PausedBy() const override { return pausedBy_; }
    bool IsMultiplayer() const override { return true; }
    const std::vector<Ref<Orb>>& OrbArray() const override { return orbArray_; }
    const std::vector<Ref<Orb>>& RacingOrbs() const override { return racingOrbs_; }
    std::optional<glm::vec3> StartCenter() const override;
    bool PicksTheMarathonOrb() const override { return false; }
    bool PlaysAReplay() const override { return false; }
    void TogglePause() override;
    void CancelGame() override;
    // The host chose the race: nothing to start here.
    void StartQuickRace() override {}
    void StartQuickRaceOn(std::string_view /*trackName*/) override {}
    void StartMarathon(Orb& /*selectedOrb*/) override {}
    void BackToMainMenu(bool gameLost) override;
    void OnCameraInitialAnimationEnd() override {}
    Status WatchReplay() override;

    void Start() override;
    void Update() override;

private:
    void TakeTheOrbs(const lobby::RaceStart& start, int ownRacer);
    void TakeOrb(Orb& orb, int racer);
    // The player's own racer plays from a hand on the canvas, as in a local race.
    void GiveTheOwnHand(Orb& orb);
    void ShowTheOwnHand(const std::vector<lobby::HandCard>& shown);
    void Play(Card& card);
    void ShowNewPlays(const std::vector<lobby::CardPlayed>& plays);
    void NoteTheSegments();
    TemplateReference TemplateOf(CardType type);
    void PlaceTheOrbs(const FollowerRace& race);
    static Task<> EndSequence(Ref<FollowerRaceView> view, Ref<Orb> winner);

    Ref<CanvasController> canvas_;
    Ref<CameraController> camera_;
    // Entry n holds racer n's orb; entry 0 stays empty.
    std::vector<Ref<Orb>> orbArray_;
    std::vector<Ref<Orb>> racingOrbs_;
    GameState state_ = GameState::OnInitialAnimation;
    float clock_ = 0.0f;
    bool paused_ = false;
    std::string pausedBy_;
    std::optional<bool> pauseRequest_;
    bool quit_ = false;
    bool started_ = false;

    struct ShownCard {
        uint16_t id = 0;
        Ref<Card> card;
    };
    int ownRacer_ = 0;
    Ref<CardZone> zone_;
    std::vector<ShownCard> hand_;
    std::vector<uint16_t> plays_;
    // The host's plays whose effects are shown already.
    size_t shownPlays_ = 0;
    std::map<CardType, TemplateReference> cardTemplates_;
    // By racer: the cards in each hand, as the racers' panels count them.
    std::array<int, lobby::MAX_RACER + 1> handCounts_{};
};

}  // namespace orbrace
