/*
 * Finds racing orbs by element, asking the source for the list at every call.
 */
#include "track/OrbLookup.h"

#include "race_types/Element.h"
#include "track/Orb.h"

namespace orbrace {

const std::vector<Ref<Orb>>& OrbLookup::Orbs() const {
    // The shared empty list lets a reference be returned even without a race.
    static const std::vector<Ref<Orb>> none;
    const std::vector<Ref<Orb>>* orbs = source_ ? source_() : nullptr;
    return orbs != nullptr ? *orbs : none;
}

Orb* OrbLookup::GetOrb(Element element) const {
    return FirstOfElement(Orbs(), element);
}

Orb* OrbLookup::FirstOfElement(const std::vector<Ref<Orb>>& orbs, Element element) {
    for (const Ref<Orb>& orb : orbs) {
        // Empty references are skipped.
        if (orb && orb->element == element) {
            return orb.Get();
        }
    }
    return nullptr;
}

}  // namespace orbrace
