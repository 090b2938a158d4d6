#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/DetailLevel.h"
#include "platform/render/Frustum.h"
#include "support/TestEngine.h"

namespace orbrace {
namespace {

struct SphereCase {
    std::string what;
    glm::vec4 sphere;
    bool expected;
};

// A camera at the origin looking along +z, 90 degrees up and down, square picture, seeing
// from 1 to 100 units: at depth d it sees d units to either side.
TEST(Frustum, KeepsEverySphereThatReachesIntoThePerspectiveView) {
    const glm::mat4 view =
        glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));  // +z forward, as the camera
    const Frustum frustum(glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 100.0f) * view);
    const std::vector<SphereCase> cases{
        {"ahead", {0, 0, 10, 0.5f}, true},
        {"behind", {0, 0, -10, 0.5f}, false},
        {"behind but reaching past the near plane", {0, 0, -1, 2.5f}, true},
        {"off to the right", {12, 0, 10, 1.0f}, false},
        {"off to the right, its edge inside", {10.5f, 0, 10, 1.0f}, true},
        {"above", {0, 13, 10, 2.0f}, false},
        {"beyond the far plane", {0, 0, 102, 1.0f}, false},
        {"across the far plane", {0, 0, 100.5f, 1.0f}, true},
    };
    for (const SphereCase& c : cases) {
        EXPECT_EQ(frustum.Overlaps(c.sphere), c.expected) << c.what;
    }
}

// A light's box: 10 units a side, from 1 to 50 units along the view's -z.
TEST(Frustum, KeepsEverySphereThatReachesIntoAnOrthographicBox) {
    const Frustum box(glm::ortho(-5.0f, 5.0f, -5.0f, 5.0f, 1.0f, 50.0f));
    const std::vector<SphereCase> cases{
        {"inside", {0, 0, -20, 1.0f}, true},
        {"beside", {7, 0, -20, 1.0f}, false},
        {"touching the side", {5.9f, 0, -20, 1.0f}, true},
        {"in front of the near plane", {0, 0, 2, 0.5f}, false},
        {"beyond the far plane", {0, 0, -52, 1.0f}, false},
    };
    for (const SphereCase& c : cases) {
        EXPECT_EQ(box.Overlaps(c.sphere), c.expected) << c.what;
    }
}

TEST(Frustum, WorldSphereFollowsTheModelsPlaceAndLargestScale) {
    glm::mat4 model = glm::translate(glm::mat4(1.0f), glm::vec3(3, 4, 5));
    model = glm::rotate(model, glm::radians(90.0f), glm::vec3(0, 1, 0));
    model = glm::scale(model, glm::vec3(2.0f, 0.5f, 3.0f));
    const glm::vec4 sphere = Frustum::WorldSphere(model, glm::vec3(1, 0, 0), 0.5f);
    // The centre one unit along x, scaled by 2 and turned onto -z.
    EXPECT_NEAR(sphere.x, 3.0f, 1e-5f);
    EXPECT_NEAR(sphere.y, 4.0f, 1e-5f);
    EXPECT_NEAR(sphere.z, 3.0f, 1e-5f);
    EXPECT_NEAR(sphere.w, 1.5f, 1e-5f);
}

// 60 degrees of view over 720 pixels: 623.5 pixels per unit at one unit's depth, so a ball
// one unit across is 128 pixels across at 4.87 units.
TEST(DetailLevel, SmallIsUnder128PixelsAcrossInFrontOfTheCamera) {
    test::TestEngine t;
    Scene& scene = t.EmptyScene();
    auto& camera = scene.CreateObject("Camera").AddComponent<Camera>();
    camera.fieldOfView = 60.0f;
    const DetailLevel perspective(camera, 720.0f);
    const std::vector<SphereCase> cases{
        {"near", {0, 0, 4.5f, 0.5f}, false},     {"just far enough", {0, 0, 5.0f, 0.5f}, true},
        {"far", {0, 0, 50.0f, 0.5f}, true},      {"big and far", {0, 0, 50.0f, 6.0f}, false},
        {"behind", {0, 0, -50.0f, 0.5f}, false}, {"around the camera", {0, 0, 0.2f, 0.5f}, false},
    };
    for (const SphereCase& c : cases) {
        EXPECT_EQ(perspective.IsSmall(c.sphere), c.expected) << c.what;
    }
    // Orthographic, 5 units up and down: 72 pixels a unit wherever it is.
    camera.orthographic = true;
    camera.orthographicSize = 5.0f;
    const DetailLevel orthographic(camera, 720.0f);
    EXPECT_TRUE(orthographic.IsSmall({0, 0, 1.0f, 0.5f}));
    EXPECT_FALSE(orthographic.IsSmall({0, 0, 100.0f, 1.0f}));
}

}  // namespace
}  // namespace orbrace
