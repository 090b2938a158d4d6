#include "cards/CardZone.h"

#include "cards/Card.h"
#include "platform/ui/RectTransform.h"

namespace orbrace {

void CardZone::Reflect(TypeBuilder<CardZone>& t) {
    t.Field("player", &CardZone::player)
        .Field("rangeRect", &CardZone::rangeRect)
        .Field("scaleMultiplier", &CardZone::scaleMultiplier)
        .Field("initialCardBonusY", &CardZone::initialCardBonusY);
}
void CardZone::Update() {}
void CardZone::Add(const TemplateRef& /*cardTemplate*/) {}
void CardZone::Initialize(Orb& pOrb) {
    orb = Ref<Orb>();
    (void)pOrb;
}
bool CardZone::Active() const {
    return static_cast<bool>(orb);
}
int CardZone::ValidCardCount() const {
    int count = 0;
    for (const Ref<Card>& card : cardList) {
        count += card && card->Valid() ? 1 : 0;
    }
    return count;
}
bool CardZone::ValidSelection() const {
    return selectedCard && selectedCard->Valid();
}
InputHandler* CardZone::GetInputHandler() const {
    return nullptr;
}
Card* CardZone::GetCardBefore() const {
    return nullptr;
}
Card* CardZone::CreateCard(const TemplateRef& /*cardTemplate*/) {
    return nullptr;
}
void CardZone::RefreshCardList() {}
void CardZone::RefreshPosition() {}
void CardZone::UpdateInput() {}
void CardZone::RefreshHighlight() {}
void CardZone::Highlight(Card* /*card*/) {}
Card* CardZone::GetNextValidCardOnList(Card* /*currentCard*/, int /*indexIncrement*/) const {
    return nullptr;
}

}  // namespace orbrace
