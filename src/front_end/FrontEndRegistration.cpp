#include "front_end/FrontEndRegistration.h"

#include "platform/core/ComponentRegistry.h"

namespace orbrace {

void RegisterFrontEndComponents(ComponentRegistry& /*registry*/) {}

}  // namespace orbrace
