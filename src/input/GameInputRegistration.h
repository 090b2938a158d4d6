#pragma once

namespace orbrace {

class ComponentRegistry;

// Registers the scene components of the racers' input handling.
void RegisterGameInputComponents(ComponentRegistry& registry);

}  // namespace orbrace
