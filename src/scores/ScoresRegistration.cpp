#include "scores/ScoresRegistration.h"

#include "platform/core/ComponentRegistry.h"

namespace orbrace {

void RegisterScoresComponents(ComponentRegistry& /*registry*/) {}

}  // namespace orbrace
