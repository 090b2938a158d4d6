/*
 * Registers nothing: the input handlers are plain objects made by InputHandler::Factory, not
 * components.
 */
#include "input/GameInputRegistration.h"

#include "platform/core/ComponentRegistry.h"

namespace orbrace {

void RegisterGameInputComponents(ComponentRegistry& /*registry*/) {}

}  // namespace orbrace
