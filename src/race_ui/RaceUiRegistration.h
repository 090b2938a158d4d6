#pragma once

namespace orbrace {

class ComponentRegistry;

// Registers the scene components of the race interface and camera.
void RegisterRaceUiComponents(ComponentRegistry& registry);

}  // namespace orbrace
