#include "cards/CardsRegistration.h"

#include "platform/core/ComponentRegistry.h"

namespace orbrace {

void RegisterCardsComponents(ComponentRegistry& /*registry*/) {}

}  // namespace orbrace
