#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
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

TEST(OverlapSphere, FindsTriggersAndSolidsInCreationOrder) {
    PhysicsScene p;
    p.Box("Segment", {0.0f, 0.0f, 3.0f}, {2.0f, 2.0f, 2.0f}, true);  // nearest face 2 away
    p.Box("Rock", {-2.5f, 0.0f, 0.0f}, glm::vec3(1.0f));             // 2 away
    p.Ball("Orb", {0.0f, 0.0f, -2.0f}, 0.5f);                        // 1.5 away
    p.Box("FarAway", {0.0f, 0.0f, 20.0f}, glm::vec3(1.0f));
    p.Box("JustOut", {2.61f, 0.0f, 0.0f}, {0.2f, 0.2f, 0.2f});  // 2.51 away
    const glm::vec3 center(0.0f);
    EXPECT_EQ(Names(p.world.OverlapSphere(center, 2.5f)),
              (std::vector<std::string>{"Segment", "Rock", "Orb"}));
    EXPECT_EQ(Names(p.world.OverlapSphere(center, 2.5f, false)),
              (std::vector<std::string>{"Rock", "Orb"}));
    EXPECT_TRUE(p.world.OverlapSphere(center, 1.4f).empty());
}

TEST(OverlapSphere, SeesObjectsCreatedThisFrame) {
    PhysicsScene p;
    p.Ball("Orb", {1.0f, 0.0f, 0.0f}, 0.5f);
    EXPECT_EQ(p.world.OverlapSphere(glm::vec3(0.0f), 0.7f).size(), 1u);
}

// A static collider's pose is taken again only when its own Transform or one above it was
// set: every kind of change up the chain (a move, a turn, a scale, a new parent) must reach
// it, and a change beside it must not be mistaken for one.
TEST(Raycast, StaticColliderFollowsEveryChangeOfItsAncestors) {
    PhysicsScene p;
    GameObject& root = p.scene.CreateObject("Root");
    GameObject& middle = p.scene.CreateObject("Middle", &root.GetTransform());
    GameObject& wall = p.Box("Wall", {0.0f, 0.0f, 5.0f}, glm::vec3(1.0f));
    wall.GetTransform().SetParent(&middle.GetTransform(), false);
    GameObject& other = p.scene.CreateObject("Other");
    const auto distanceAlongZ = [&p](float x) {
        const auto hit = p.world.Raycast({x, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
        return hit ? hit->distance : -1.0f;
    };
    EXPECT_NEAR(distanceAlongZ(0.0f), 4.5f, 1e-4f);
    p.Steps(1);
    root.GetTransform().SetLocalPosition({0.0f, 0.0f, 2.0f});  // two levels up
    EXPECT_NEAR(distanceAlongZ(0.0f), 6.5f, 1e-4f);
    other.GetTransform().SetLocalPosition({9.0f, 0.0f, 0.0f});  // unrelated
    EXPECT_NEAR(distanceAlongZ(0.0f), 6.5f, 1e-4f);
    p.Steps(1);
    // A quarter turn about y takes the wall from +z (7 from the root's axis) to +x.
    middle.GetTransform().SetLocalRotation(
        glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 1, 0)));
    EXPECT_LT(distanceAlongZ(0.0f), 0.0f);
    EXPECT_NEAR(distanceAlongZ(5.0f), 1.5f, 1e-4f);  // wall from z 1.5 to 2.5 at x 5
    middle.GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    p.Steps(1);
    // Doubled distances and size: the near face at z 2 + 10 - 1.
    root.GetTransform().SetLocalScale(glm::vec3(2.0f));
    EXPECT_NEAR(distanceAlongZ(0.0f), 11.0f, 1e-4f);
    p.Steps(1);
    wall.GetTransform().SetParent(&other.GetTransform(), false);  // local z 5 under x 9
    EXPECT_LT(distanceAlongZ(0.0f), 0.0f);
    EXPECT_NEAR(distanceAlongZ(9.0f), 4.5f, 1e-4f);
}

TEST(Raycast, PicksNearestCollider) {
    PhysicsScene p;
    p.Box("Far", {0.0f, 0.0f, 10.0f}, glm::vec3(1.0f));  // created first on purpose
    p.Box("Near", {0.0f, 0.0f, 5.0f}, glm::vec3(1.0f));
    p.Box("Volume", {0.0f, 0.0f, 2.0f}, glm::vec3(1.0f), true);
    p.Box("Aside", {3.0f, 0.0f, 1.0f}, glm::vec3(1.0f));

    const auto hit = p.world.Raycast(glm::vec3(0.0f), {0.0f, 0.0f, 2.0f});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->GetGameObject().Name(), "Near");
    EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-4f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);

    const auto throughTriggers = p.world.Raycast(glm::vec3(0.0f), {0.0f, 0.0f, 1.0f}, 100.0f, true);
    ASSERT_TRUE(throughTriggers.has_value());
    EXPECT_EQ(throughTriggers->collider->GetGameObject().Name(), "Volume");
    EXPECT_NEAR(throughTriggers->distance, 1.5f, 1e-4f);

    EXPECT_FALSE(p.world.Raycast(glm::vec3(0.0f), {0.0f, 0.0f, 1.0f}, 4.0f).has_value());
    EXPECT_FALSE(p.world.Raycast(glm::vec3(0.0f), {0.0f, 1.0f, 0.0f}).has_value());
}

TEST(Raycast, QueriesNameTheChildColliderOfACompoundBody) {
    PhysicsScene p;
    GameObject& cart = p.scene.CreateObject("Cart");
    cart.AddComponent<Rigidbody>().SetUseGravity(false);
    GameObject& front = p.scene.CreateObject("Front", &cart.GetTransform());
    front.GetTransform().SetLocalPosition({0.0f, 0.0f, 2.0f});
    front.AddComponent<BoxCollider>();
    GameObject& back = p.scene.CreateObject("Back", &cart.GetTransform());
    back.GetTransform().SetLocalPosition({0.0f, 0.0f, -2.0f});
    back.AddComponent<BoxCollider>();
    const auto fromFront = p.world.Raycast({0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, -1.0f});
    const auto fromBack = p.world.Raycast({0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 1.0f});
    ASSERT_TRUE(fromFront && fromBack);
    EXPECT_EQ(fromFront->collider->GetGameObject().Name(), "Front");
    EXPECT_EQ(fromBack->collider->GetGameObject().Name(), "Back");
    EXPECT_EQ(fromFront->collider->AttachedRigidbody(), cart.GetComponent<Rigidbody>());
    EXPECT_EQ(Names(p.world.OverlapSphere({0.0f, 0.0f, -3.0f}, 0.6f)),
              (std::vector<std::string>{"Back"}));
}

TEST(Colliders, ScaleAppliesToEveryShape) {
    // Each shape on an object scaled by 2: a ray from +x meets its surface at the scaled
    // extent. Sphere: radius uses the largest component; capsule: radius across its axis.
    struct Case {
        const char* name;
        float expectedSurfaceX;
    };
    PhysicsScene p;
    const auto scaled = [&](const char* name, float z) -> GameObject& {
        GameObject& o = p.scene.CreateObject(name);
        o.GetTransform().SetPosition({0.0f, 0.0f, z});
        o.GetTransform().SetLocalScale({2.0f, 1.0f, 1.0f});
        return o;
    };
    scaled("Sphere", 0.0f).AddComponent<SphereCollider>().SetRadius(0.5f);
    scaled("Box", 10.0f).AddComponent<BoxCollider>().SetSize({1.0f, 1.0f, 1.0f});
    auto& capsule = scaled("Capsule", 20.0f).AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.25f);
    capsule.SetDirection(1);
    scaled("Mesh", 30.0f).AddComponent<MeshCollider>();  // the unit box
    const Case cases[] = {{"Sphere", 1.0f}, {"Box", 1.0f}, {"Capsule", 0.5f}, {"Mesh", 1.0f}};
    const float zs[] = {0.0f, 10.0f, 20.0f, 30.0f};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto hit = p.world.Raycast({5.0f, 0.0f, zs[i]}, {-1.0f, 0.0f, 0.0f});
        ASSERT_TRUE(hit.has_value()) << cases[i].name;
        EXPECT_EQ(hit->collider->GetGameObject().Name(), cases[i].name);
        // Bullet casts rays against convex shapes iteratively, to about 0.002.
        EXPECT_NEAR(hit->point.x, cases[i].expectedSurfaceX, 0.01f) << cases[i].name;
    }
}

}  // namespace
}  // namespace orbrace::test
