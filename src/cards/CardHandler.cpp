#include "cards/CardHandler.h"

namespace orbrace {

void CardHandler::Reflect(RecordBuilder<CardHandler>& t) {
    t.Field("explosionTemplate", &CardHandler::explosionTemplate);
}
void CardHandler::ExecuteCardEffect(Card* /*card*/, CardType /*cardType*/, bool /*isCPU*/) {}
bool CardHandler::ApplyExplosionEffect(Orb& /*selectedOrb*/) {
    return true;
}
bool CardHandler::ApplySegmentEffect(CardType /*cardType*/, bool /*isCPU*/) {
    return false;
}
bool CardHandler::ApplySegmentEffect(CardType /*cardType*/, bool /*isCPU*/, Orb* /*orb*/) {
    return false;
}
Element CardHandler::GetElement(CardType /*cardType*/) {
    return Element{};
}

}  // namespace orbrace
