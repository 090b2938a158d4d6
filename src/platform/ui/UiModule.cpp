#include "platform/ui/UiModule.h"

#include "platform/core/Engine.h"

namespace orbrace {

void RegisterUiComponents(ComponentRegistry& /*registry*/) {}

Status InstallUi(Engine& /*engine*/, const AppOptions& /*options*/) { return {}; }

}  // namespace orbrace
