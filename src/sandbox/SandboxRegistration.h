#pragma once

namespace orbrace {

class ComponentRegistry;

// Registers the components that only the engine's sandbox scene uses.
void RegisterSandboxComponents(ComponentRegistry& registry);

}  // namespace orbrace
