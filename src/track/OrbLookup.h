#pragma once

#include <functional>
#include <vector>

#include "platform/core/Ref.h"

namespace orbrace {

enum class Element;
class Orb;

// The racing orbs, as the race manager hands them to what acts on an orb by its element (the
// card handler, the card effects). It reads the manager's list at each call and is empty once
// the race is gone, so a holder never needs to know the manager.
class OrbLookup {
public:
    // Gives the racing orbs in number order, or null when there is no race any more.
    using Source = std::function<const std::vector<Ref<Orb>>*()>;

    OrbLookup() = default;
    explicit OrbLookup(Source source) : source_(std::move(source)) {}

    // The racing orbs in number order; empty without a race.
    const std::vector<Ref<Orb>>& Orbs() const;
    // The first racing orb of that element, or null.
    Orb* GetOrb(Element element) const;
    static Orb* FirstOfElement(const std::vector<Ref<Orb>>& orbs, Element element);

private:
    Source source_;
};

}  // namespace orbrace
