/*
 * Ties the three logo components to their names in the registry; the names are written out as
 * text, so renaming a class does not change them.
 */
#include "studio_intro/StudioIntroRegistration.h"

#include "platform/core/ComponentRegistry.h"
#include "studio_intro/Item.h"
#include "studio_intro/MainController.h"
#include "studio_intro/SpaceController.h"

namespace orbrace {

void RegisterStudioIntroComponents(ComponentRegistry& registry) {
    registry.Register<Orvane::Intro::MainController>("MainController");
    registry.Register<Orvane::Intro::SpaceController>("SpaceController");
    registry.Register<Orvane::Intro::Item>("Item");
}

}  // namespace orbrace
