/*
 * Makes the marathon score table's drawer known to the component registry under a fixed name.
 */
#include "scores/ScoresRegistration.h"

#include "platform/core/ComponentRegistry.h"
#include "scores/ScoreListMarathonDrawer.h"

namespace orbrace {

void RegisterScoresComponents(ComponentRegistry& registry) {
    registry.Register<ScoreListMarathonDrawer>("ScoreListMarathonDrawer");
}

}  // namespace orbrace
