/*
 * Drives one recorded race through the manager. BeforeFrame belongs before each engine step: it
 * hands over the inputs once, then presses confirm or plays what is due, depending on the race
 * state. NextFrameLength gives that step its length and moves on in the recording, so a second
 * call for the same frame would shift all later lengths.
 */
#include "race/ReplayFeed.h"

#include "cards/Card.h"
#include "cards/CardZone.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "race/GameManager.h"
#include "race_ui/CanvasController.h"
#include "race_ui/PlayerSelectScreen.h"
#include "replay/ReplayInputSource.h"
#include "track/Orb.h"

namespace orbrace {

ReplayFeed::ReplayFeed(const Replay& replay) : replay_(replay) {}

void ReplayFeed::BeforeFrame(GameManager& manager, long frame) {
    Start(manager);
    if (manager.state == GameState::SelectPlayer) {
        Confirm(manager, frame);
    } else if (manager.state == GameState::Ocurring) {
        PlayInputs(manager);
    }
}

double ReplayFeed::NextFrameLength() {
    // Walks runs of equal frame lengths. With 3 frames of 0.02 s and then 2 of 0.03 s, calls one
    // to three return 0.02, calls four and five 0.03, and later ones frameSeconds. A run with a
    // count of zero is stepped over.
    const std::vector<ReplayFrameRun>& runs = replay_.frames;
    while (run_ < runs.size() && framesInRun_ >= runs[run_].count) {
        ++run_;
        framesInRun_ = 0;
    }
    if (run_ >= runs.size()) {
        return replay_.frameSeconds;
    }
    ++framesInRun_;
    return runs[run_].seconds;
}

void ReplayFeed::Start(GameManager& manager) {
    // BeforeFrame calls this every frame; without the Playing test the inputs would be added to
    // betweenFrames_ again.
    if (!manager.replayInputs || manager.replayInputs->Playing()) {
        return;
    }
    std::vector<ReplayInput> toTheRace;
    for (const ReplayInput& input : replay_.inputs) {
        // Racer 0's inputs are the pauses that PlayInputs asks the source for, so they go there in
        // either case.
        const bool pressedBetween = replay_.pressedBetweenFrames && input.racer != 0;
        (pressedBetween ? betweenFrames_ : toTheRace).push_back(input);
    }
    manager.replayInputs->Play(std::move(toTheRace));
}

bool ReplayFeed::Confirm(GameManager& manager, long frame) {
    return frame >= static_cast<long>(replay_.confirmFrame) && PressConfirm(manager);
}

void ReplayFeed::PlayInputs(GameManager& manager) {
    if (!manager.replayInputs) {
        return;
    }
    while (manager.replayInputs->NextDue(0)) {
        manager.TogglePause();
    }
    // Pressed between frames, so played between frames too, before the hand would.
    const uint32_t steps = manager.replayInputs->Steps();
    // The loop stops at the first input of a later step, so the list must be in step order. The
    // index lasts across frames, so an input is taken once, even when it cannot be played.
    for (; nextBetweenFrames_ < betweenFrames_.size() &&
           betweenFrames_[nextBetweenFrames_].step <= steps;
         ++nextBetweenFrames_) {
        const ReplayInput& input = betweenFrames_[nextBetweenFrames_];
        // A player's highlight moves (a marathon played in the game) play nothing.
        if (input.kind != ReplayInput::Kind::PlayCard || input.racer >= manager.orbArray.size() ||
            !manager.orbArray[input.racer] || !manager.orbArray[input.racer]->cardZone) {
            continue;
        }
        const std::vector<Ref<Card>>& hand = manager.orbArray[input.racer]->cardZone->cardList;
        // The recorded card is a position in the hand as it is now; a position past the end or an
        // empty slot plays nothing.
        if (input.card < hand.size() && hand[input.card] && hand[input.card]->Valid()) {
            PressCard(*hand[input.card]);
        }
    }
}

bool ReplayFeed::PressConfirm(GameManager& manager) {
    if (!manager.canvasController || !manager.canvasController->playerSelectScreen) {
        return false;
    }
    const Ref<Button>& confirm = manager.canvasController->playerSelectScreen->confirmButton;
    if (!confirm || !confirm->GetGameObject().ActiveInHierarchy() || !confirm->IsInteractable()) {
        return false;
    }
    confirm->Press();
    return true;
}

void ReplayFeed::PressCard(Card& card) {
    if (card.button) {
        card.button->Press();
    } else {
        card.TryToUse();
    }
}

}  // namespace orbrace
