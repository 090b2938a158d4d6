#pragma once

namespace orbrace {

class ComponentRegistry;

// Registers the scene components of the studio logo animation.
void RegisterStudioIntroComponents(ComponentRegistry& registry);

}  // namespace orbrace
