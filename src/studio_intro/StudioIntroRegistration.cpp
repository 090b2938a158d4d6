#include "studio_intro/StudioIntroRegistration.h"

#include "platform/core/ComponentRegistry.h"

namespace orbrace {

void RegisterStudioIntroComponents(ComponentRegistry& /*registry*/) {}

}  // namespace orbrace
