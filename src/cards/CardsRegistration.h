#pragma once

namespace orbrace {

class ComponentRegistry;

// Registers the scene components of the card hands and card effects.
void RegisterCardsComponents(ComponentRegistry& registry);

}  // namespace orbrace
