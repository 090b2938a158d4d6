#pragma once

namespace orbrace {

class ComponentRegistry;

// Registers the scene components of the front end (fader, music, menus, intro).
void RegisterFrontEndComponents(ComponentRegistry& registry);

}  // namespace orbrace
