#include "cards/Earthquake.h"

namespace orbrace {

void Earthquake::Reflect(TypeBuilder<Earthquake>& t) {
    ReflectBase(t);
}
void Earthquake::Activate() {
    SegmentEffect::Activate();
}

}  // namespace orbrace
