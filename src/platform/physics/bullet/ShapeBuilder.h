#pragma once

#include <glm/glm.hpp>

#include "platform/physics/ColliderShape.h"
#include "platform/physics/bullet/BulletProxies.h"

namespace orbrace::bullet {

// Builds the collider's Bullet shape into proxy.shape (and proxy.mesh for triangles), scaled
// by the object's world scale. The shape is centred on the collider's origin; its `center`
// offset is applied by the placement. `convexOnly` turns meshes into their convex hull.
void BuildShape(const ColliderShape& description, const glm::vec3& scale, bool convexOnly,
                ColliderProxy& proxy);

// Radius of the largest sphere around the shape's centre that stays inside it, for
// continuous collision of fast bodies.
float InnerRadius(const ColliderShape& description, const glm::vec3& scale);

}  // namespace orbrace::bullet
