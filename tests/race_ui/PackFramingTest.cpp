#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "race_ui/PackFraming.h"

namespace orbrace {
namespace {

// Looking 55 degrees down along +z, as the race camera does.
const glm::quat LOOK = glm::angleAxis(glm::radians(55.0f), glm::vec3(1.0f, 0.0f, 0.0f));

// Every sphere fits, and the camera could come no nearer: one step further in along the view
// axis and some sphere leaves the picture (or comes nearer than the least depth).
TEST(PackFraming, EverySphereFitsWithTheCameraAsNearAsThatAllows) {
    struct Case {
        std::string name;
        std::vector<glm::vec3> centres;
        PackFraming::Lens lens;
    };
    const PackFraming::Lens wide{55.0f, 16.0f / 9.0f, 0.1f, 0.4f};
    const PackFraming::Lens square{55.0f, 4.0f / 3.0f, 0.1f, 0.4f};
    const std::vector<Case> cases = {
        {"a pack spread along the track", {{0, 0, 0}, {1, -1, 6}, {-2, -3, 18}, {2, -5, 29}}, wide},
        {"the same at 4:3", {{0, 0, 0}, {1, -1, 6}, {-2, -3, 18}, {2, -5, 29}}, square},
        {"side by side", {{-4, 0, 0}, {-1, 0, 0}, {1, 0, 0}, {4, 0, 0}}, wide},
        {"one far to the side", {{0, 0, 0}, {0, 0, 2}, {25, -2, 10}}, wide},
    };
    constexpr float RADIUS = 0.5f;
    constexpr float MIN_DEPTH = 3.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::vec3 at =
            PackFraming::CameraPosition(c.centres, RADIUS, LOOK, c.lens, MIN_DEPTH);
        for (const glm::vec3& centre : c.centres) {
            EXPECT_TRUE(PackFraming::InPicture(centre, RADIUS, at, LOOK, c.lens));
        }
        const glm::vec3 nearer = at + LOOK * glm::vec3(0.0f, 0.0f, 0.25f);
        bool oneLeaves = false;
        for (const glm::vec3& centre : c.centres) {
            oneLeaves = oneLeaves || !PackFraming::InPicture(centre, RADIUS, nearer, LOOK, c.lens);
        }
        EXPECT_TRUE(oneLeaves) << "the camera stands further back than it needs to";
    }
}

TEST(PackFraming, ALoneSphereIsSeenFromTheLeastDepthOnTheViewAxis) {
    const PackFraming::Lens lens{60.0f, 1.5f, 0.1f, 0.1f};
    const glm::vec3 centre(3.0f, -2.0f, 7.0f);
    const glm::vec3 at = PackFraming::CameraPosition({&centre, 1}, 0.5f, LOOK, lens, 12.0f);
    const glm::vec3 local = glm::inverse(LOOK) * (centre - at);
    EXPECT_NEAR(local.x, 0.0f, 1e-4f);
    EXPECT_NEAR(local.y, 0.0f, 1e-4f);
    EXPECT_NEAR(local.z, 12.0f, 1e-4f);
}

}  // namespace
}  // namespace orbrace
