/*
 * Destroys the object on waking unless ORBRACE_DEVELOPMENT_BUILD was defined at compile time; a
 * subclass can override that answer.
 */
#include "util/SelfDestructOnReleaseBuild.h"

#include "platform/core/GameObject.h"

namespace orbrace {

bool SelfDestructOnReleaseBuild::IsDevelopmentBuild() const {
#ifdef ORBRACE_DEVELOPMENT_BUILD
    return true;
#else
    return false;
#endif
}

void SelfDestructOnReleaseBuild::Awake() {
    if (!IsDevelopmentBuild()) {
        Destroy(&GetGameObject());
    }
}

}  // namespace orbrace
