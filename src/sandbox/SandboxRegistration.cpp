/*
 * Makes LabelGrowDemo known to a component registry under its text name.
 */
#include "sandbox/SandboxRegistration.h"

#include "platform/core/ComponentRegistry.h"
#include "sandbox/LabelGrowDemo.h"

namespace orbrace {

void RegisterSandboxComponents(ComponentRegistry& registry) {
    registry.Register<LabelGrowDemo>("LabelGrowDemo");
}

}  // namespace orbrace
