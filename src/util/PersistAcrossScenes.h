#pragma once

#include "platform/core/Component.h"

namespace orbrace {

// Keeps its object (moved to the top level if it is a child) when another scene is loaded.
class PersistAcrossScenes final : public Component {
public:
    void Awake() override;
};

}  // namespace orbrace
