/*
 * Keeps one player's cards in a list, lays them out in a column and turns input into highlights
 * and plays. Each frame Update drops destroyed cards, reads either the live input handler or the
 * replay, and then repairs the highlight. Both input paths end in Highlight or Card::TryToUse. The
 * replay names a card by its index in `cardList`, so the order of that list and the moment of its
 * cleaning are part of what a recording relies on.
 */
#include "cards/CardZone.h"

#include <algorithm>

#include "cards/Card.h"
#include "input/InputHandler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichTextLabel.h"
#include "replay/ReplayInputSource.h"
#include "track/Orb.h"

namespace orbrace {

void CardZone::Reflect(TypeBuilder<CardZone>& t) {
    t.Field("player", &CardZone::player)
        .Field("rangeRect", &CardZone::rangeRect)
        .Field("scaleMultiplier", &CardZone::scaleMultiplier)
        .Field("initialCardBonusY", &CardZone::initialCardBonusY)
        .Field("fitInRange", &CardZone::fitInRange)
        .Field("captionText", &CardZone::captionText);
}

void CardZone::Initialize(Orb& pOrb) {
    orb = Ref<Orb>(pOrb);
    pOrb.cardZone = Ref<CardZone>(this);
    // The orb keeps this callback, so it holds the hand through a Ref and counts 0 cards once the
    // hand is gone.
    pOrb.CountHandWith([self = Ref<CardZone>(this)] { return self ? self->ValidCardCount() : 0; });
}

bool CardZone::Active() const {
    return static_cast<bool>(orb);
}

int CardZone::ValidCardCount() const {
    return static_cast<int>(
        std::count_if(cardList.begin(), cardList.end(),
                      [](const Ref<Card>& card) { return card && card->Valid(); }));
}

bool CardZone::ValidSelection() const {
    return selectedCard && selectedCard->Valid();
}

InputHandler* CardZone::GetInputHandler() const {
    const Orb* owner = orb.Get();
    return owner != nullptr ? owner->inputHandler.get() : nullptr;
}

Card* CardZone::GetCardBefore() const {
    return GetNextValidCardOnList(selectedCard.Get(), -1);
}

void CardZone::Add(const TemplateRef& cardTemplate) {
    Card* card = CreateCard(cardTemplate);
    if (card == nullptr) {
        return;
    }
    cardList.emplace_back(card);
    // A height of 0 counts as not measured yet: if a card gives 0, the next one dealt is measured
    // again. A rect 200 tall at scale 0.5 gives 100. Reading the x scale is enough because
    // CreateCard sets the same scale on all axes.
    if (cardHeight == 0.0f) {
        // Measured once, from the first card: later cards of another size keep this spacing.
        const auto* rect = card->GetComponent<RectTransform>();
        cardHeight =
            (rect != nullptr ? rect->Rect().Height() : 0.0f) * card->GetTransform().LocalScale().x;
    }
    RefreshCardList();
    RefreshPosition();
}

Card* CardZone::CreateCard(const TemplateRef& cardTemplate) {
    if (!cardTemplate) {
        Log::Error("CardZone {}: no card template to deal from", player);
        return nullptr;
    }
    GameObject& copy = GetGameObject().GetScene().Instantiate(*cardTemplate, &GetTransform());
    Card* card = copy.GetComponent<Card>();
    if (card == nullptr) {
        if (cardTemplate->FirstFaultReport()) {
            Log::Error("CardZone {}: the card template \"{}\" has no Card component", player,
                       cardTemplate->Name());
        }
        // The copy already exists in the scene at this point, so a failed deal has to take it out
        // again.
        DestroyImmediate(&copy);
        return nullptr;
    }
    card->GetTransform().SetLocalScale(glm::vec3(scaleMultiplier));
    card->zone = Ref<CardZone>(this);
    return card;
}

void CardZone::RefreshCardList() {
    // The index moves on only past a kept entry: an erase shifts the next entry into place `i`,
    // and stepping then would skip it. The cards are laid out again after an erase because their
    // indices and the count have changed.
    for (size_t i = 0; i < cardList.size();) {
        if (cardList[i]) {
            ++i;
            continue;
        }
        cardList.erase(cardList.begin() + static_cast<std::ptrdiff_t>(i));
        RefreshPosition();
    }
}

void CardZone::RefreshPosition() {
    const RectTransform* range = rangeRect.Get();
    if (range == nullptr) {
        if (!warnedNoRange_) {
            Log::Warning("CardZone \"{}\" (player {}) has no rangeRect: its cards stay unsorted",
                         GetGameObject().Name(), player);
            warnedNoRange_ = true;
        }
        return;
    }
    // Without fitInRange, CardStep divides by the number of cards, so an empty hand must not reach
    // it.
    if (cardList.empty()) {
        return;
    }
    const UiRect rect = range->Rect();
    // The count includes cards that are fading out and destroyed entries not yet cleaned, so the
    // others close the gap only after the cleaning.
    const float step = CardStep(cardList.size(), rect.Height());
    // This is the centre of the first card, half a card below the range's top. With a top at 300,
    // no anchored offset and a card height of 100 it is 250; a step of 110 then puts the next
    // cards at 140 and 30.
    const float top = rect.max.y + range->AnchoredPosition().y - 0.5f * cardHeight;
    for (size_t i = 0; i < cardList.size(); ++i) {
        // Destroyed entries keep their index until the next cleaning.
        if (Card* card = cardList[i].Get()) {
            card->RefreshPosition(top - step * static_cast<float>(i));
        }
    }
}

void CardZone::RefreshCaption() {
    // The orb sets itself as the owner; the caption follows on the next frame.
    if (orb && captionText && captionText->GetText() != orb->m_name) {
        captionText->SetText(orb->m_name);
    }
}

// Cards stand `spaced` apart until the range forces them closer. Take a card height of 100, a
// bonus of 10 and a range of 400. Three cards keep 110 in both modes. Five cards get 400 / 5 = 80
// without fitInRange, and (400 - 100) / 4 = 75 with it.
float CardZone::CardStep(size_t count, float rangeHeight) const {
    const float spaced = cardHeight + initialCardBonusY;
    if (!fitInRange) {
        return std::min(rangeHeight / static_cast<float>(count), spaced);
    }
    // A single card has no gap to share out, and count - 1 would be a division by zero. Below, a
    // range shorter than one card gives a step of 0, not a negative one that would stack the cards
    // upwards.
    if (count < 2) {
        return spaced;
    }
    // The first card's top at the range's top, the last card's bottom at its bottom.
    return std::min(std::max(rangeHeight - cardHeight, 0.0f) / static_cast<float>(count - 1),
                    spaced);
}

// The cleaning comes before the input, so that indices are noted and replayed against a cleaned
// list. The highlight comes last: if the selected card stops being valid during the input, the
// selection moves on in the same frame.
void CardZone::Update() {
    RefreshCaption();
    RefreshCardList();
    UpdateInput();
    RefreshHighlight();
}

void CardZone::UpdateInput() {
    // While a replay is playing, the live handler is not read at all, so a key press cannot mix
    // with the recorded inputs.
    if (replayInputs && replayInputs->Playing()) {
        PlayRecordedInputs();
        return;
    }
    InputHandler* handler = GetInputHandler();
    if (handler == nullptr || !handler->HasCursor()) {
        return;
    }
    handler->Update();
    const float vertical = handler->VerticalInputAxisDown();
    if (vertical != 0.0f && ValidCardCount() >= 2) {
        // Down the axis (negative) goes to newer cards, lower in the hand.
        Highlight(GetNextValidCardOnList(selectedCard.Get(), vertical < 0.0f ? 1 : -1));
        // Noted after the move, because NoteInput reads the selection and the replay needs the
        // card that was moved to.
        NoteInput(ReplayInput::Kind::Highlight);
    }
    if (ValidSelection() && handler->ConfirmTriggered()) {
        // Noted before the play, while the selection and its index are still untouched by whatever
        // the play sets off.
        NoteInput(ReplayInput::Kind::PlayCard);
        selectedCard->TryToUse();
    }
}

void CardZone::PlayRecordedInputs() {
    if (!orb) {
        return;
    }
    // NextDue is asked until it has nothing more, so several inputs due in one frame are carried
    // out in their order. An index past the end of the list is dropped and the loop goes on with
    // the next input.
    while (const std::optional<ReplayInput> input = replayInputs->NextDue(orb->number)) {
        if (input->card >= cardList.size()) {
            continue;
        }
        Card* card = cardList[input->card].Get();
        // `card` may be null here when the entry has been destroyed; Highlight then just clears
        // the selection.
        if (input->kind == ReplayInput::Kind::Highlight) {
            Highlight(card);
        } else if (card != nullptr && card->Valid()) {
            card->TryToUse();
        }
    }
}

// The selected card's place in the hand, as the replay names it.
void CardZone::NoteInput(ReplayInput::Kind kind) const {
    if (!replayInputs || !orb || !selectedCard) {
        return;
    }
    const auto found = std::find(cardList.begin(), cardList.end(), selectedCard);
    if (found != cardList.end()) {
        replayInputs->Note(kind, orb->number, static_cast<int>(found - cardList.begin()));
    }
}

// Gives cursor players a selection whenever they have none that is valid but still hold a playable
// card. A selected card that is fading out is still in the list, so the search starts from its
// place; a destroyed one leads to the first valid card. This step is not noted for the replay,
// since Update also runs it during playback.
void CardZone::RefreshHighlight() {
    const InputHandler* handler = GetInputHandler();
    if (handler != nullptr && handler->HasCursor() && !ValidSelection() && ValidCardCount() > 0) {
        Highlight(GetNextValidCardOnList(selectedCard.Get(), -1));
    }
}

// A null `card` clears the selection. The old card is unhighlighted only while valid, which leaves
// a card being removed alone.
void CardZone::Highlight(Card* card) {
    if (ValidSelection()) {
        selectedCard->Unhighlight();
    }
    selectedCard = Ref<Card>(card);
    if (card != nullptr) {
        card->Highlight();
    }
}

// Walks from `currentCard` in steps of `indexIncrement`, passing over cards that are no longer
// valid, and otherwise falls back to the first valid card. With four valid cards, going down from
// index 1 gives 2; going down from 3 leaves the list at 4 and falls back to 0. The fallback can
// return `currentCard` itself, and null means that no valid card is left.
Card* CardZone::GetNextValidCardOnList(Card* currentCard, int indexIncrement) const {
    const auto usable = [](const Ref<Card>& entry) { return entry && entry->Valid(); };
    const int count = static_cast<int>(cardList.size());
    if (currentCard != nullptr) {
        const auto found = std::find(cardList.begin(), cardList.end(), currentCard);
        if (found != cardList.end()) {
            int i = static_cast<int>(found - cardList.begin()) + indexIncrement;
            // The walk stops on reaching index 0: that card is only reached by the fallback.
            while (i >= 1 && i < count && cardList[static_cast<size_t>(i)] != currentCard) {
                const Ref<Card>& entry = cardList[static_cast<size_t>(i)];
                if (usable(entry)) {
                    return entry.Get();
                }
                i = (i + indexIncrement + count) % count;
            }
        }
    }
    const auto first = std::find_if(cardList.begin(), cardList.end(), usable);
    return first != cardList.end() ? first->Get() : nullptr;
}

}  // namespace orbrace
