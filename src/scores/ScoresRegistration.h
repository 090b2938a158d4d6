#pragma once

namespace orbrace {

class ComponentRegistry;

// Registers the scene components of the high-score lists and their display.
void RegisterScoresComponents(ComponentRegistry& registry);

}  // namespace orbrace
