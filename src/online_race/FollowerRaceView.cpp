#include "online_race/FollowerRaceView.h"

#include <algorithm>

#include "cards/Card.h"
#include "cards/CardZone.h"
#include "input/AnyDeviceInputHandler.h"
#include "online/FollowerRace.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/routine/Routines.h"
#include "race/GameManager.h"
#include "race/RaceWiring.h"
#include "race/Stage.h"
#include "race_ui/CameraController.h"
#include "race_ui/CanvasController.h"
#include "race_ui/PlayerSelectPanel.h"
#include "race_ui/PlayerSelectScreen.h"
#include "track/Orb.h"
#include "track/Segment.h"
#include "util/Fader.h"

namespace orbrace {

namespace {

void LoadTheMainMenu() {
    if (!SceneManager::I().LoadScene(GameManager::MAIN_MENU_SCENE)) {
        Log::Error("The main menu could not be loaded after the online race");
    }
}

}  // namespace

void FollowerRaceView::Start() {
    SceneManager& scenes = SceneManager::I();
    canvas_ = Ref<CanvasController>(scenes.FindObjectOfType<CanvasController>());
    camera_ = Ref<CameraController>(scenes.FindObjectOfType<CameraController>());
    RaceWiring::WireScreensTo(Ref<RaceControl>(this));
    started_ = true;
}

void FollowerRaceView::Update() {
    // The usual pause key, but the host pauses and resumes everyone.
    if (state_ == GameState::Ocurring && Input::GetButtonDown(PAUSE_BUTTON)) {
        TogglePause();
    }
}

void FollowerRaceView::Show(const FollowerRace& race) {
    // The screens are found once the scene runs.
    if (!started_ || state_ == GameState::End) {
        return;
    }
    if (orbArray_.empty()) {
        TakeTheOrbs(race.Start(), race.OwnRacer());
    }
    PlaceTheOrbs(race);
    for (const Ref<Orb>& orb : racingOrbs_) {
        handCounts_[static_cast<size_t>(orb->number)] =
            static_cast<int>(race.ShownHand(orb->number).size());
    }
    if (zone_) {
        ShowTheOwnHand(race.ShownHand(ownRacer_));
    }
    ShowNewPlays(race.Plays());
    clock_ = race.RaceTime();
    paused_ = race.Paused();
    pausedBy_ = race.PausedBy();
}

// Racer numbers go to the orbs as the host's quick race gives them: the orb of a panel's
// element races as that panel's racer.
void FollowerRaceView::TakeTheOrbs(const lobby::RaceStart& start, int ownRacer) {
    orbArray_.assign(lobby::MAX_RACER + 1, Ref<Orb>());
    PlayerSelectScreen* selection = canvas_ ? canvas_->playerSelectScreen.Get() : nullptr;
    if (selection == nullptr) {
        // Said once: the race is shown without its orbs.
        Log::Error("The online race's scene has no player selection to match orbs to racers");
        return;
    }
    const std::vector<Orb*> orbs = SceneManager::I().FindObjectsOfType<Orb>();
    // The selection stays hidden, so its panels are read from the scene as it was loaded.
    for (const PlayerSelectPanel* shown :
         selection->GetComponentsInChildren<PlayerSelectPanel>(true)) {
        const auto panel = static_cast<size_t>(shown->number - 1);
        const size_t racer = panel < start.racers.size() ? start.racers[panel] : 0;
        if (racer == 0 || racer >= orbArray_.size()) {
            continue;
        }
        for (Orb* orb : orbs) {
            if (orb->element == shown->element) {
                TakeOrb(*orb, static_cast<int>(racer));
            }
        }
    }
    for (const Ref<Orb>& orb : orbArray_) {
        if (orb) {
            racingOrbs_.push_back(orb);
        }
    }
    const size_t own = static_cast<size_t>(ownRacer);
    if (own > 0 && own < orbArray_.size() && orbArray_[own]) {
        ownRacer_ = ownRacer;
        GiveTheOwnHand(*orbArray_[own]);
    }
    state_ = GameState::Ocurring;
    if (canvas_) {
        canvas_->OnGameStart();
    }
    if (camera_) {
        camera_->OnGameStart();
    }
    Log::Info("Following the host's race {} with {} racers", start.number, racingOrbs_.size());
}

void FollowerRaceView::TakeOrb(Orb& orb, int racer) {
    orb.number = racer;
    // Where the host says, not where this machine's physics would take it.
    if (orb.rigidBody) {
        orb.rigidBody->SetKinematic(true);
    }
    orbArray_[static_cast<size_t>(racer)] = Ref<Orb>(&orb);
}

void FollowerRaceView::GiveTheOwnHand(Orb& orb) {
    CardZone* zone = canvas_ ? canvas_->NextAvailableCardZone() : nullptr;
    if (zone == nullptr) {
        Log::Error("The online race's canvas has no hand for the player's cards");
        return;
    }
    orb.InitializeAsHuman(orb.number, AnyDeviceInputHandler::EveryDevice());
    zone->Initialize(orb);
    zone->playCard = [view = Ref<FollowerRaceView>(this)](Card& card) {
        if (view && !view->Paused()) {
            view->Play(card);
        }
    };
    zone_ = Ref<CardZone>(zone);
    // The other racers' panels count the cards the host says they hold.
    for (const Ref<Orb>& other : racingOrbs_) {
        if (other.Get() != &orb) {
            other->CountHandWith([view = Ref<FollowerRaceView>(this), number = other->number] {
                return view ? view->handCounts_[static_cast<size_t>(number)] : 0;
            });
        }
    }
}

// The host's hand, with the plays it has not answered yet already out of it: new cards are
// dealt into the hand, and cards the host no longer has leave it.
void FollowerRaceView::ShowTheOwnHand(const std::vector<lobby::HandCard>& shown) {
    std::erase_if(hand_, [&](const ShownCard& entry) {
        const bool kept = std::any_of(shown.begin(), shown.end(), [&](const lobby::HandCard& card) {
            return card.id == entry.id;
        });
        if (!kept && entry.card && entry.card->Valid()) {
            entry.card->Remove();
        }
        return !kept || !entry.card;
    });
    for (const lobby::HandCard& card : shown) {
        const bool known = std::any_of(hand_.begin(), hand_.end(),
                                       [&](const ShownCard& entry) { return entry.id == card.id; });
        if (known) {
            continue;
        }
        const size_t before = zone_->cardList.size();
        zone_->Add(TemplateOf(card.type));
        if (zone_->cardList.size() > before) {
            hand_.push_back({card.id, zone_->cardList.back()});
        }
    }
}

void FollowerRaceView::Play(Card& card) {
    const auto found = std::find_if(hand_.begin(), hand_.end(), [&](const ShownCard& entry) {
        return entry.card.Get() == &card;
    });
    if (found == hand_.end() || !card.Valid()) {
        return;
    }
    plays_.push_back(found->id);
    // Out of the hand at once; the host's next hand confirms it.
    card.Remove();
    hand_.erase(found);
}

// Where the host's race showed them: the forces do nothing to orbs the host moves, what is
// seen stays.
void FollowerRaceView::ShowNewPlays(const std::vector<lobby::CardPlayed>& plays) {
    const OrbLookup orbs(
        [view = Ref<FollowerRaceView>(this)] { return view ? &view->racingOrbs_ : nullptr; });
    if (shownPlays_ < plays.size()) {
        NoteTheSegments();
    }
    for (; shownPlays_ < plays.size(); ++shownPlays_) {
        RaceWiring::ShowCardEffect(plays[shownPlays_].type, orbs);
    }
}

// Orbs the host moves pass through no trigger here: each is on the segment nearest to it,
// which a segment's card acts on.
void FollowerRaceView::NoteTheSegments() {
    const std::vector<Segment*> segments = SceneManager::I().FindObjectsOfType<Segment>();
    for (const Ref<Orb>& orb : racingOrbs_) {
        const glm::vec3 at = orb->GetTransform().Position();
        Segment* nearest = nullptr;
        float nearestDistance = 0.0f;
        for (Segment* segment : segments) {
            const float distance = glm::distance(segment->GetTransform().Position(), at);
            if (nearest == nullptr || distance < nearestDistance) {
                nearest = segment;
                nearestDistance = distance;
            }
        }
        orb->currentSegment = Ref<Segment>(nearest);
    }
}

std::vector<uint16_t> FollowerRaceView::TakePlays() {
    return std::exchange(plays_, {});
}

// The scene's card of that type, found once by making a copy of each card the scene deals.
TemplateReference FollowerRaceView::TemplateOf(CardType type) {
    if (cardTemplates_.empty()) {
        for (const TemplateReference& cardTemplate : RaceWiring::CardTemplates()) {
            if (!cardTemplate) {
                continue;
            }
            GameObject& copy = GetGameObject().GetScene().Instantiate(*cardTemplate);
            if (const Card* card = copy.GetComponent<Card>()) {
                cardTemplates_.emplace(card->type, cardTemplate);
            }
            DestroyImmediate(&copy);
        }
    }
    const auto found = cardTemplates_.find(type);
    return found != cardTemplates_.end() ? found->second : TemplateReference();
}

void FollowerRaceView::PlaceTheOrbs(const FollowerRace& race) {
    const float shown = race.ShownSceneTime();
    for (const Ref<Orb>& orb : racingOrbs_) {
        const std::optional<lobby::OrbPose> pose = race.PoseAt(orb->number, shown);
        if (!pose) {
            continue;
        }
        Transform& transform = orb->GetGameObject().GetTransform();
        transform.SetPosition(pose->position);
        transform.SetRotation(pose->rotation);
        if (orb->rigidBody) {
            orb->rigidBody->MovePosition(pose->position);
            orb->rigidBody->MoveRotation(pose->rotation);
        }
    }
}

void FollowerRaceView::Finish(const lobby::RaceEnd& end) {
    if (state_ == GameState::End) {
        return;
    }
    state_ = GameState::End;
    clock_ = end.seconds;
    paused_ = false;
    const size_t racer = end.winner;
    const Ref<Orb> winner = racer < orbArray_.size() ? orbArray_[racer] : Ref<Orb>();
    StartTask(*this, EndSequence(Ref<FollowerRaceView>(this), winner));
}

Task<> FollowerRaceView::EndSequence(Ref<FollowerRaceView> view, Ref<Orb> winner) {
    co_await Wait::RealSeconds(1.2f);
    if (view && view->canvas_ && winner) {
        view->canvas_->DisplayVictoryText(*winner);
    }
    co_await Wait::RealSeconds(3.0f);
    if (view && view->canvas_ && view->canvas_->fader) {
        co_await Wait::ForTween(view->canvas_->fader->FadeOut());
    }
    if (view) {
        LoadTheMainMenu();
    }
}

void FollowerRaceView::Leave() {
    state_ = GameState::End;
    LoadTheMainMenu();
}

std::optional<bool> FollowerRaceView::TakePauseRequest() {
    std::optional<bool> request = pauseRequest_;
    pauseRequest_.reset();
    return request;
}

std::optional<glm::vec3> FollowerRaceView::StartCenter() const {
    const Stage* stage = SceneManager::I().FindObjectOfType<Stage>();
    return stage != nullptr ? std::optional<glm::vec3>(stage->SpawnPointCenter()) : std::nullopt;
}

void FollowerRaceView::TogglePause() {
    if (state_ == GameState::Ocurring) {
        pauseRequest_ = !paused_;
    }
}

void FollowerRaceView::CancelGame() {
    quit_ = true;
}

void FollowerRaceView::BackToMainMenu(bool /*gameLost*/) {
    quit_ = true;
}

Status FollowerRaceView::WatchReplay() {
    return Status::Failure("an online race leaves no replay here");
}

}  // namespace orbrace
