#include "race_ui/RaceUiRegistration.h"

#include "platform/core/ComponentRegistry.h"

namespace orbrace {

void RegisterRaceUiComponents(ComponentRegistry& /*registry*/) {}

}  // namespace orbrace
