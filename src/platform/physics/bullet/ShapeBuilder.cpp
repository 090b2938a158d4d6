/*
 * Turns a collider description and a world scale into a Bullet shape, and measures how large a
 * sphere fits at its centre for continuous collision. BuildShape writes its result into the proxy,
 * which owns both the shape and any triangles the shape refers to. Scale is multiplied into the
 * dimensions or vertices, so a shape is valid for one scale only. Both entry points size capsules
 * through the same helper, which keeps the built shape and its inner radius in agreement.
 */
#include "platform/physics/bullet/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/physics/bullet/BulletMath.h"

namespace orbrace::bullet {

namespace {

// The largest of the scale components, as a sphere cannot stretch.
float MaxScale(const glm::vec3& s) {
    return std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
}

// Radius and cap-to-cap height of a capsule under `scale`.
void ScaledCapsule(const ColliderShape& d, const glm::vec3& scale, float& radius, float& height) {
    const int axis = std::clamp(d.direction, 0, 2);
    const glm::vec3 s = glm::abs(scale);
    // An upright capsule of radius 0.5 and height 2 under scale (2, 1, 1) gets radius 1 and height
    // 2, which leaves no cylinder: a sphere.
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    radius = d.radius * across;
    // The height never drops below two radii, so the cylinder length in BuildShape cannot be
    // negative.
    height = std::max(d.height * s[axis], 2.0f * radius);
}

// Requires whole triangles and indices within the vertex list, since BuildMesh reads vertices
// without further checks.
bool MeshIsValid(const ColliderShape& d) {
    if (d.vertices == nullptr || d.indices == nullptr || d.indices->empty() ||
        d.indices->size() % 3 != 0) {
        return false;
    }
    const auto count = static_cast<int>(d.vertices->size());
    return std::all_of(d.indices->begin(), d.indices->end(),
                       [count](int i) { return i >= 0 && i < count; });
}

void BuildMesh(const ColliderShape& d, const glm::vec3& scale, bool convexOnly,
               ColliderProxy& proxy) {
    if (!MeshIsValid(d)) {
        Log::Error("Mesh collider without valid triangles; using a box of its scale");
        proxy.shape = std::make_unique<btBoxShape>(ToBt(glm::abs(scale) * 0.5f));
        return;
    }
    if (convexOnly) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const glm::vec3& v : *d.vertices) {
            // `false` puts off recomputing the bounds for each point; recalcLocalAabb does it once
            // at the end.
            hull->addPoint(ToBt(v * scale), false);
        }
        hull->recalcLocalAabb();
        proxy.shape = std::move(hull);
        return;
    }
    // The shape does not copy these triangles, so the proxy has to keep them alive as long as the
    // shape.
    proxy.mesh = std::make_unique<btTriangleMesh>();
    const auto& v = *d.vertices;
    const auto& idx = *d.indices;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        proxy.mesh->addTriangle(ToBt(v[static_cast<size_t>(idx[i])] * scale),
                                ToBt(v[static_cast<size_t>(idx[i + 1])] * scale),
                                ToBt(v[static_cast<size_t>(idx[i + 2])] * scale));
    }
    proxy.shape = std::make_unique<btBvhTriangleMeshShape>(proxy.mesh.get(), true);
}

}  // namespace

void BuildShape(const ColliderShape& d, const glm::vec3& scale, bool convexOnly,
                ColliderProxy& proxy) {
    proxy.mesh.reset();
    switch (d.kind) {
        case ColliderShape::Kind::Sphere:
            proxy.shape = std::make_unique<btSphereShape>(d.radius * MaxScale(scale));
            break;
        case ColliderShape::Kind::Box:
            // Bullet takes half extents: size (2, 1, 1) under scale (1, -4, 1) gives (1, 2, 0.5).
            proxy.shape = std::make_unique<btBoxShape>(ToBt(glm::abs(d.size * scale) * 0.5f));
            break;
        case ColliderShape::Kind::Capsule: {
            float radius = 0.0f;
            float height = 0.0f;
            ScaledCapsule(d, scale, radius, height);
            // Bullet measures a capsule between its cap centres, so a height of 2 with radius 0.5
            // is passed as 1.
            const float cylinder = height - 2.0f * radius;
            switch (std::clamp(d.direction, 0, 2)) {
                case 0:
                    proxy.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
                    break;
                case 1:
                    proxy.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
                    break;
                default:
                    proxy.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
                    break;
            }
            break;
        }
        case ColliderShape::Kind::Mesh:
            BuildMesh(d, scale, convexOnly, proxy);
            break;
    }
}

// For a mesh this is half the shortest side of its scaled vertex bounds, without regard to the
// triangles. A flat or empty mesh gives 0, and BuildBody then leaves continuous collision off.
float InnerRadius(const ColliderShape& d, const glm::vec3& scale) {
    switch (d.kind) {
        case ColliderShape::Kind::Sphere:
            return d.radius * MaxScale(scale);
        case ColliderShape::Kind::Box: {
            const glm::vec3 half = glm::abs(d.size * scale) * 0.5f;
            return std::min({half.x, half.y, half.z});
        }
        case ColliderShape::Kind::Capsule: {
            float radius = 0.0f;
            float height = 0.0f;
            ScaledCapsule(d, scale, radius, height);
            return radius;
        }
        case ColliderShape::Kind::Mesh:
            break;
    }
    if (d.vertices == nullptr || d.vertices->empty()) {
        return 0.0f;
    }
    // Starting from inverted infinities lets the first vertex set both corners.
    glm::vec3 lo(INFINITY);
    glm::vec3 hi(-INFINITY);
    for (const glm::vec3& v : *d.vertices) {
        lo = glm::min(lo, v * scale);
        hi = glm::max(hi, v * scale);
    }
    const glm::vec3 half = (hi - lo) * 0.5f;
    return std::min({half.x, half.y, half.z});
}

}  // namespace orbrace::bullet
