#include "online_race/FollowerRaceView.h"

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
        TakeTheOrbs(race.Start());
    }
    PlaceTheOrbs(race);
    clock_ = race.RaceTime();
    paused_ = race.Paused();
}

// Racer numbers go to the orbs as the host's quick race gives them: the orb of a panel's
// element races as that panel's racer.
void FollowerRaceView::TakeTheOrbs(const lobby::RaceStart& start) {
    PlayerSelectScreen* selection = canvas_ ? canvas_->playerSelectScreen.Get() : nullptr;
    if (selection == nullptr) {
        Log::Error("The online race's scene has no player selection to match orbs to racers");
        return;
    }
    const std::vector<Orb*> orbs = SceneManager::I().FindObjectsOfType<Orb>();
    orbArray_.assign(lobby::MAX_RACER + 1, Ref<Orb>());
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
