#pragma once

#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"

namespace orbrace {

class Rigidbody;

// Keeps the orbs of the menu's endless track rolling. That track is level (its segments move
// ahead along z, so it cannot descend), so every physics step pushes each orb of the scene
// towards +z while it is slower than `cruiseSpeed`.
class MenuTrackDrive final : public Component {
public:
    // World units per second squared.
    float acceleration = 4.0f;
    // World units per second along +z.
    float cruiseSpeed = 8.0f;

    static void Reflect(TypeBuilder<MenuTrackDrive>& t);

    void Start() override;
    void FixedUpdate() override;

private:
    std::vector<Ref<Rigidbody>> bodies;
};

}  // namespace orbrace
