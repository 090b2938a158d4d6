/*
 * Adds no components: the registry is left as it came.
 */
#include "ads/AdvertRegistration.h"

#include "platform/core/ComponentRegistry.h"

namespace orbrace {

void RegisterAdvertComponents(ComponentRegistry& /*registry*/) {}

}  // namespace orbrace
