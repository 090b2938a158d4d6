#include "cards/Cyclone.h"

namespace orbrace {

void Cyclone::Reflect(TypeBuilder<Cyclone>& t) {
    ReflectBase(t);
}
void Cyclone::Activate() {
    SegmentEffect::Activate();
}
void Cyclone::FixedUpdate() {}
void Cyclone::Push(Orb& /*orb*/) const {}

}  // namespace orbrace
