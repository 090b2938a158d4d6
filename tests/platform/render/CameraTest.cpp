/*
 * Checks the camera's mapping between world points and pixels in both directions, and which camera
 * counts as the main one. The fixture sets a 1280 by 720 screen and puts one camera into an empty
 * scene; each test then adjusts that camera. Fixed points test the way to the screen, and rays
 * sent back through the same projection test the way from it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "support/TestEngine.h"

namespace orbrace {
namespace {

class CameraProjection : public ::testing::Test {
protected:
    CameraProjection() : scene(t.EmptyScene()) {
        Screen::SetSize(1280, 720);
        object = &scene.CreateObject("Camera");
        camera = &object->AddComponent<Camera>();
    }

    // Members are initialised in this order, and the constructor takes the scene from the engine,
    // so the engine must stay declared before the scene reference.
    test::TestEngine t;
    Scene& scene;
    GameObject* object;
    Camera* camera;
};

// Hand-computed: a camera at the origin looking along +z with a 90 degree vertical field
// of view sees tan(45) = 1 unit up and 16/9 units right per unit of depth.
TEST_F(CameraProjection, KnownPointsLandOnKnownPixels) {
    camera->fieldOfView = 90.0f;
    struct Case {
        glm::vec3 world;
        glm::vec3 screen;
    };
    // At depth 10 the view reaches 10 units down, so y = -5 is half of that: 360 + 0.5 * 360 =
    // 540. At depth 20 it reaches 320/9 units sideways, so x = -80/9 is a quarter to the left: 640
    // - 0.25 * 640 = 480. The third screen value stays the depth in world units.
    const Case cases[] = {
        {{0, 0, 10}, {640, 360, 10}},
        {{0, 10, 10}, {640, 0, 10}},                // top edge
        {{0, -5, 10}, {640, 540, 10}},              // halfway down
        {{160.0f / 9.0f, 0, 10}, {1280, 360, 10}},  // right edge: +x is to the right
        {{-80.0f / 9.0f, 0, 20}, {480, 360, 20}},
    };
    for (const Case& c : cases) {
        const glm::vec3 s = camera->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 0.01f) << c.world.x << "," << c.world.y << "," << c.world.z;
        EXPECT_NEAR(s.y, c.screen.y, 0.01f);
        EXPECT_NEAR(s.z, c.screen.z, 0.001f);
    }
    EXPECT_TRUE(Camera::Main() == camera);
}

TEST_F(CameraProjection, RaysThroughPixelsProjectBackOntoThosePixels) {
    struct Placement {
        glm::vec3 position;
        glm::vec3 euler;
        float fov;
        bool orthographic;
    };
    const Placement placements[] = {{{0, 6.5f, -15}, {18, 0, 0}, 55, false},
                                    {{3, -2, 8}, {-30, 140, 10}, 70, false},
                                    {{0, 0, -10}, {0, 0, 0}, 60, true}};
    const glm::vec2 pixels[] = {{0, 0}, {640, 360}, {1279, 719}, {100, 650}, {1200, 40}};
    for (const Placement& p : placements) {
        object->GetTransform().SetPosition(p.position);
        object->GetTransform().SetEulerAngles(p.euler);
        camera->fieldOfView = p.fov;
        camera->orthographic = p.orthographic;
        for (const glm::vec2& pixel : pixels) {
            const Ray ray = camera->ScreenPointToRay(pixel);
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-4f);
            // The ray starts on the near plane, in front of the camera.
            EXPECT_NEAR(camera->WorldToScreenPoint(ray.origin).z, camera->nearClip, 1e-3f);
            // Two distances pin down the direction as well as the start: a ray that merely crossed
            // the pixel's line of sight at one point would miss at the other.
            for (float distance : {1.0f, 25.0f}) {
                const glm::vec3 s = camera->WorldToScreenPoint(ray.GetPoint(distance));
                EXPECT_NEAR(s.x, pixel.x, 0.05f);
                EXPECT_NEAR(s.y, pixel.y, 0.05f);
            }
        }
        // The centre ray is the view axis.
        const Ray center = camera->ScreenPointToRay({640, 360});
        EXPECT_NEAR(glm::dot(center.direction, object->GetTransform().Forward()), 1.0f, 1e-4f);
    }
}

// Covers both ways a camera drops out: its own component disabled, or its whole object inactive.
// The first camera stays disabled throughout, so once the second goes too, none is left and the
// answer is null.
TEST_F(CameraProjection, MainCameraIsTheFirstEnabledOne) {
    camera->SetEnabled(false);
    auto& other = scene.CreateObject("Other").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &other);
    other.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
}  // namespace orbrace
