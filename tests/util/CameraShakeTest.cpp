#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "support/TestEngine.h"
#include "util/CameraShake.h"

namespace orbrace {
namespace {

// The tremble rides on whatever else moves the camera: it fades out within its time and
// leaves the camera exactly where the other movement put it.
TEST(CameraShake, TremblesThenLeavesTheCameraWhereItsOwnMovementPutsIt) {
    test::TestEngine t;
    Scene& scene = t.EmptyScene();
    GameObject& object = scene.CreateObject("Camera");
    object.AddComponent<Camera>();
    object.GetTransform().SetPosition({10.0f, 20.0f, 30.0f});
    t.Frame();
    CameraShake::ShakeMainCamera(0.5f, 0.3f);
    CameraShake* shake = object.GetComponent<CameraShake>();
    ASSERT_NE(shake, nullptr) << "added to the main camera";

    // Another mover glides the camera along +z at 1 unit per second meanwhile.
    glm::vec3 unshaken = object.GetTransform().Position();
    float largest = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        object.GetTransform().SetPosition(object.GetTransform().Position() +
                                          glm::vec3(0.0f, 0.0f, 1.0f / 60.0f));
        unshaken += glm::vec3(0.0f, 0.0f, 1.0f / 60.0f);
        t.Frame();
        largest = std::max(largest, glm::distance(object.GetTransform().Position(), unshaken));
    }
    EXPECT_GT(largest, 0.05f) << "it trembles";
    EXPECT_LE(largest, 0.3f * 1.5f) << "by about its amplitude at most";
    EXPECT_FALSE(shake->IsShaking());
    EXPECT_NEAR(glm::distance(object.GetTransform().Position(), unshaken), 0.0f, 1e-4f);
    EXPECT_EQ(shake->OffsetAt(0.5f), glm::vec3(0.0f)) << "nothing left at the end";
}

}  // namespace
}  // namespace orbrace
