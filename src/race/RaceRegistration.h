#pragma once

namespace orbrace {

class ComponentRegistry;

// Registers the scene components of the race core (manager, track, orbs).
void RegisterRaceComponents(ComponentRegistry& registry);

}  // namespace orbrace
