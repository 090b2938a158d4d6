#pragma once

namespace orbrace {

class ComponentRegistry;

// Registers the shared helper components (platform switches, persistence).
void RegisterUtilComponents(ComponentRegistry& registry);

}  // namespace orbrace
