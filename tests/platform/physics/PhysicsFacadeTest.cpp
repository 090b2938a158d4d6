/*
 * Checks the static Physics calls, which take no world argument, against the world of a live
 * engine. Constructing a PhysicsScene first starts that engine, so each query reaches the
 * colliders the test has just created without any step in between. Results are compared as object
 * names, in creation order. The last test builds no engine and expects empty answers.
 */
#include <gtest/gtest.h>

#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTestScene.h"

namespace orbrace::test {
namespace {

std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
    std::vector<std::string> names;
    for (const Collider* c : colliders) {
        names.push_back(c->GetGameObject().Name());
    }
    return names;
}

TEST(Physics, OverlapSphereListsEachColliderOnceTriggersIncluded) {
    PhysicsScene p;
    // A sphere around a corner of a mesh box touches three of its faces (six triangles):
    // still one entry, or an explosion would push the object several times.
    p.scene.CreateObject("Mesh").AddComponent<MeshCollider>();
    p.Box("Volume", {1.5f, 0.0f, 0.0f}, glm::vec3(1.0f), true);
    // Two colliders of one body are two entries.
    GameObject& cart = p.scene.CreateObject("Cart");
    // Three units along z keeps the cart's wheels out of reach of the spheres queried around the
    // mesh and the volume.
    cart.GetTransform().SetPosition({0.0f, 0.0f, 3.0f});
    cart.AddComponent<Rigidbody>().SetUseGravity(false);
    for (const char* name : {"Left", "Right"}) {
        GameObject& wheel = p.scene.CreateObject(name, &cart.GetTransform());
        wheel.GetTransform().SetLocalPosition({name[0] == 'L' ? -0.6f : 0.6f, 0.0f, 0.0f});
        wheel.AddComponent<SphereCollider>().SetRadius(0.5f);
    }
    const glm::vec3 corner(0.5f, 0.5f, 0.5f);
    // The volume begins at x = 1, 0.5 from this corner, so a radius of 0.3 misses it.
    EXPECT_EQ(Names(Physics::OverlapSphere(corner, 0.3f)), (std::vector<std::string>{"Mesh"}));
    // x = 0.75 lies midway between the mesh face at 0.5 and the volume face at 1.0: both are 0.25
    // away, inside 0.3.
    EXPECT_EQ(Names(Physics::OverlapSphere({0.75f, 0.0f, 0.0f}, 0.3f)),
              (std::vector<std::string>{"Mesh", "Volume"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0.75f, 0.0f, 0.0f}, 0.3f, false)),
              (std::vector<std::string>{"Mesh"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0.0f, 0.0f, 3.0f}, 0.5f)),
              (std::vector<std::string>{"Left", "Right"}));
}

TEST(Physics, RaycastReachesTheRunningWorld) {
    PhysicsScene p;
    p.Box("Volume", {0.0f, 0.0f, 2.0f}, glm::vec3(1.0f), true);
    p.Box("Wall", {0.0f, 0.0f, 5.0f}, glm::vec3(1.0f));
    // The direction has length 3, yet the distance must come back in world units: the wall's near
    // face is at 5 - 0.5 = 4.5. The trigger in front is skipped by default.
    const auto hit = Physics::Raycast(glm::vec3(0.0f), {0.0f, 0.0f, 3.0f});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->GetGameObject().Name(), "Wall");
    EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);
    const auto trigger = Physics::Raycast(glm::vec3(0.0f), {0.0f, 0.0f, 1.0f}, 10.0f, true);
    ASSERT_TRUE(trigger.has_value());
    EXPECT_EQ(trigger->collider->GetGameObject().Name(), "Volume");
    // A reach of 4 ends short of the wall at 4.5.
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0.0f), {0.0f, 0.0f, 1.0f}, 4.0f).has_value());
}

TEST(Physics, WithoutAnEngineQueriesFindNothing) {
    EXPECT_EQ(Physics::World(), nullptr);
    EXPECT_TRUE(Physics::OverlapSphere(glm::vec3(0.0f), 100.0f).empty());
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0.0f), {0.0f, 0.0f, 1.0f}).has_value());
}

}  // namespace
}  // namespace orbrace::test
