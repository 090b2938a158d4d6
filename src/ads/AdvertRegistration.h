#pragma once

namespace orbrace {

class ComponentRegistry;

// Registers the scene components of the advert pacing.
void RegisterAdvertComponents(ComponentRegistry& registry);

}  // namespace orbrace
