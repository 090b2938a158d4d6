#include "cards/Squirt.h"

namespace orbrace {

void Squirt::Reflect(TypeBuilder<Squirt>& t) {
    ReflectBase(t);
}
void Squirt::Activate() {
    SegmentEffect::Activate();
}

}  // namespace orbrace
