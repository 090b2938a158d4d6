#pragma once

#include <functional>
#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Ref.h"
#include "replay/Replay.h"

namespace orbrace {

class Card;
class InputHandler;
class Orb;
class RichTextLabel;
class RectTransform;
class ReplayInputSource;

// A human racer's hand on the race canvas: a column of cards stacked from the top of
// `rangeRect` downwards, oldest first, squeezed together once they no longer fit. Cursor
// players (keyboard, joystick) move a highlight through it; pointer players press cards.
class CardZone final : public Component {
public:
    static void Reflect(TypeBuilder<CardZone>& t);

    void Update() override;

    // Deals one card made from `cardTemplate`. The hand has no limit.
    void Add(const TemplateRef& cardTemplate);
    // Links the hand and its orb both ways.
    void Initialize(Orb& pOrb);

    // An orb owns the hand.
    bool Active() const;
    // Cards that can still be played (cards being removed do not count).
    int ValidCardCount() const;
    bool ValidSelection() const;
    // The owning orb's input handler, or nullptr.
    InputHandler* GetInputHandler() const;
    // The next valid card backwards (towards older cards) from the selection.
    Card* GetCardBefore() const;
    // The spacing between card centres for `count` cards in a range `rangeHeight` tall.
    float CardStep(size_t count, float rangeHeight) const;

    // Handed over by the race manager: carries out a card this hand plays (nothing happens
    // while the race is paused or over).
    std::function<void(Card&)> playCard;
    // The zone's slot in the race canvas's array of hands.
    int player = 0;
    Ref<RectTransform> rangeRect;
    float scaleMultiplier = 1.0f;
    // Extra gap added to the card height while the cards fit (canvas units).
    float initialCardBonusY = 0.0f;
    // Squeeze so that the last card ends at the range's bottom edge. Off, a squeezed hand
    // spaces its cards by the range's height over their count, which lets the last card hang
    // below the range by up to a card's height: off the window, for a hand near its bottom.
    bool fitInRange = false;
    // Shows the owning racer's name, as the player selection gives it; optional.
    Ref<RichTextLabel> captionText;
    Ref<Card> selectedCard;
    Ref<Orb> orb;
    // Scaled height of the first card ever dealt here; 0 until then.
    float cardHeight = 0.0f;
    // In order of arrival, index 0 the oldest (top of the hand). Entries whose card has been
    // destroyed stay until the next cleaning.
    std::vector<Ref<Card>> cardList;
    // Set by the race: notes this hand's inputs for the replay, or, playing one, gives them.
    Ref<ReplayInputSource> replayInputs;

private:
    void RefreshCaption();
    Card* CreateCard(const TemplateRef& cardTemplate);
    void RefreshCardList();
    void RefreshPosition();
    void UpdateInput();
    void PlayRecordedInputs();
    void NoteInput(ReplayInput::Kind kind) const;
    void RefreshHighlight();
    void Highlight(Card* card);
    Card* GetNextValidCardOnList(Card* currentCard, int indexIncrement) const;

    bool warnedNoRange_ = false;
};

}  // namespace orbrace
