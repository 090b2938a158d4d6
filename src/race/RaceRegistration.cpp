/*
 * Gives the registry a string name for each race component type. The names are written out here,
 * so renaming a C++ class does not change the name it is registered under.
 */
#include "race/RaceRegistration.h"

#include "platform/core/ComponentRegistry.h"
#include "race/GameManager.h"
#include "race/Goal.h"
#include "race/Stage.h"
#include "track/Orb.h"
#include "track/SafeTeleporter.h"
#include "track/Segment.h"
#include "track/SegmentController.h"

namespace orbrace {

void RegisterRaceComponents(ComponentRegistry& registry) {
    registry.Register<GameManager>("GameManager");
    registry.Register<Stage>("Stage");
    registry.Register<Segment>("Segment");
    registry.Register<Goal>("Goal");
    registry.Register<SafeTeleporter>("SafeTeleporter");
    registry.Register<SegmentController>("SegmentController");
    registry.Register<Orb>("Orb");
}

}  // namespace orbrace
