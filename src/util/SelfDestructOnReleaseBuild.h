#pragma once

#include "platform/core/Component.h"

namespace orbrace {

// Keeps its object only in development builds: in a release build the object is destroyed
// at the end of the frame in which it is created.
class SelfDestructOnReleaseBuild : public Component {
public:
    void Awake() override;

protected:
    // Whether this program is a development build (a debug configuration).
    virtual bool IsDevelopmentBuild() const;
};

}  // namespace orbrace
