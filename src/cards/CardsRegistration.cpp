/*
 * Ties the card component classes to the names they are registered under; CardHandler is a plain
 * record rather than a component and so has no entry.
 */
#include "cards/CardsRegistration.h"

#include "cards/Card.h"
#include "cards/CardZone.h"
#include "cards/Cyclone.h"
#include "cards/Earthquake.h"
#include "cards/Squirt.h"
#include "platform/core/ComponentRegistry.h"

namespace orbrace {

void RegisterCardsComponents(ComponentRegistry& registry) {
    registry.Register<Card>("Card");
    registry.Register<CardZone>("CardZone");
    registry.Register<Squirt>("Squirt");
    registry.Register<Cyclone>("Cyclone");
    registry.Register<Earthquake>("Earthquake");
}

}  // namespace orbrace
