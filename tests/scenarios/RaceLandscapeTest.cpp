// The landscape around the race track is to look at only: it has nothing a race could touch,
// the ground stays well under the track, and no prop stands on or above the racing line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "modes/QuickRaceData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "race/GameManager.h"
#include "support/TestEngine.h"
#include "track/Segment.h"

namespace orbrace {
namespace {

// Loads the "Game" scene anew for each test and checks the landscape as it stands, without
// stepping frames. The constructor collects the landscape root and the track segments, and the
// tests compare scenery with segments through two helpers: one gives a cautious upper bound for a
// mesh's height, the other a distance on the ground plane. The mode data is global, so it is set
// before the scene loads and cleared again in the destructor.
class RaceLandscape : public ::testing::Test {
protected:
    RaceLandscape() {
        GameManager::modeData = std::make_unique<QuickRaceData>();
        scene = &t.LoadScene("Game");
        landscape = scene->Find("Stage/Landscape");
        segments = scene->FindObjectsOfType<Segment>();
    }
    ~RaceLandscape() override { GameManager::modeData.reset(); }

    // The highest point a renderer's mesh can reach (its bounding sphere, scaled).
    static float Top(const MeshRenderer& renderer) {
        const Transform& t = renderer.GetTransform();
        const glm::vec3 scale = t.LossyScale();
        // A sphere under uneven scale is no longer a sphere, so the largest axis is used and the
        // result can only be too high: radius 2 at scale (1, 3, 1) counts as 6.
        const float largest = std::max({scale.x, scale.y, scale.z});
        return t.TransformPoint(renderer.GetMesh()->BoundsCenter()).y +
               renderer.GetMesh()->BoundsRadius() * largest;
    }
    // Height is ignored, so a point straight above or below counts as near: (0, 0, 0) and (3, 50,
    // 4) are 5 apart.
    static float Across(const glm::vec3& a, const glm::vec3& b) {
        return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
    }

    test::TestEngine t;
    Scene* scene = nullptr;
    GameObject* landscape = nullptr;
    std::vector<Segment*> segments;
};

TEST_F(RaceLandscape, IsDrawnOnlyAndHasNothingARaceCouldTouch) {
    ASSERT_NE(landscape, nullptr);
    int renderers = 0;
    for (Component* c : landscape->GetComponentsInChildren<Component>(true)) {
        if (dynamic_cast<Transform*>(c) != nullptr) {
            continue;
        }
        // EXPECT lets the loop go on, so one run names each offending object.
        EXPECT_NE(dynamic_cast<MeshRenderer*>(c), nullptr)
            << c->GetGameObject().Name() << " carries more than a look";
        ++renderers;
    }
    EXPECT_GT(renderers, 100) << "trees and rocks along the track";
}

TEST_F(RaceLandscape, TheGroundHasReliefAndStaysWellUnderTheTrack) {
    GameObject* ground = scene->Find("Stage/Landscape/Ground");
    ASSERT_NE(ground, nullptr);
    const MeshRenderer* renderer = ground->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    const auto& vertices = renderer->GetMesh()->Vertices();
    ASSERT_GT(vertices.size(), 1000u) << "a height field, not the flat plane";
    // Relief is measured in the mesh's own units; the clearance check further down uses world
    // positions instead.
    float lowest = 1e9f;
    float highest = -1e9f;
    for (const MeshVertex& v : vertices) {
        lowest = std::min(lowest, v.position.y);
        highest = std::max(highest, v.position.y);
    }
    EXPECT_GT(highest - lowest, 30.0f) << "hills and valleys";
    // With no segments the loops below would pass without comparing anything.
    ASSERT_FALSE(segments.empty());
    std::vector<glm::vec3> world;
    for (const MeshVertex& v : vertices) {
        world.push_back(ground->GetTransform().TransformPoint(v.position));
    }
    for (const Segment* segment : segments) {
        const glm::vec3 at = segment->GetTransform().Position();
        for (const glm::vec3& p : world) {
            // For a segment at height 25, ground within 8 units must be below 15; exactly 15
            // fails.
            if (Across(p, at) < 8.0f) {
                EXPECT_LT(p.y, at.y - 10.0f) << segment->GetGameObject().Name();
            }
        }
    }
}

TEST_F(RaceLandscape, NoPropStandsOnOrAboveTheRacingLine) {
    GameObject* props = scene->Find("Stage/Landscape/Props");
    ASSERT_NE(props, nullptr);
    int checked = 0;
    for (const MeshRenderer* renderer : props->GetComponentsInChildren<MeshRenderer>(true)) {
        const glm::vec3 p = renderer->GetTransform().Position();
        for (const Segment* segment : segments) {
            const glm::vec3 at = segment->GetTransform().Position();
            // Within reach of a segment (half its length and width, and a margin), a prop
            // must keep below its floor.
            if (Across(p, at) < 15.0f) {
                EXPECT_LT(Top(*renderer), at.y - 4.0f)
                    << renderer->GetGameObject().Name() << " near "
                    << segment->GetGameObject().Name();
            }
        }
        // Counts props near the track or not, which proves the search found them.
        ++checked;
    }
    EXPECT_GT(checked, 100);
}

}  // namespace
}  // namespace orbrace
