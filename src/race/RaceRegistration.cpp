#include "race/RaceRegistration.h"

#include "platform/core/ComponentRegistry.h"

namespace orbrace {

void RegisterRaceComponents(ComponentRegistry& /*registry*/) {}

}  // namespace orbrace
