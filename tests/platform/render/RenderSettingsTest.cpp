/*
 * Checks how the sky in force changes with the scene and with code, which light colours it gives,
 * and how the windowless renderer and the overlay treat drawing commands. The render settings are
 * read through static calls, so those tests start an engine and load a scene before asking for
 * them. The overlay's clip test works on an overlay of its own and needs no engine.
 */
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "support/TestEngine.h"

namespace orbrace {
namespace {

TEST(RenderSettings, TheSceneSetsTheSkyCodeSwitchesItAndTheNextSceneStartsAfresh) {
    test::TestEngine t;
    t.LoadScene("Sandbox");
    ASSERT_NE(RenderSettings::Skybox(), nullptr);
    EXPECT_EQ(RenderSettings::Skybox()->Name(), "SkyDay");
    EXPECT_EQ(RenderSettings::Skybox()->Shader(), "Sky");

    auto dusk = t.engine.GetAssets().Load<Material>("SkyDusk");
    ASSERT_TRUE(dusk.Ok()) << dusk.ErrorMessage();
    // The frame that follows shows that the choice made in code lasts and is not set back to the
    // scene's sky.
    RenderSettings::SetSkybox(dusk.Value());
    t.Frame();
    EXPECT_EQ(RenderSettings::Skybox(), dusk.Value());

    // A scene without settings of its own gets the default sky, not the last one.
    t.EmptyScene("Plain");
    EXPECT_EQ(RenderSettings::Skybox(), RenderSettings::DefaultSkybox());
}

// A sky that says how it lights the scene sets the ambient light from above and below and
// tints the sun; one that says nothing gives the scene's own ambient light back.
TEST(RenderSettings, ASkyLightsTheSceneWithTheColoursItCarries) {
    test::TestEngine t;
    t.LoadScene("Sandbox");
    // Read before the night sky is set, since afterwards the same call returns the sky's colour.
    const glm::vec3 sceneAmbient = RenderSettings::AmbientColor();
    auto night = t.engine.GetAssets().Load<Material>("SkyNight");
    ASSERT_TRUE(night.Ok()) << night.ErrorMessage();
    RenderSettings::SetSkybox(night.Value());
    EXPECT_EQ(RenderSettings::AmbientColor(), glm::vec3(night.Value()->GetColor("_AmbientColor")));
    EXPECT_EQ(RenderSettings::GroundAmbientColor(),
              glm::vec3(night.Value()->GetColor("_AmbientGroundColor")));
    EXPECT_EQ(RenderSettings::LightTint(), glm::vec3(night.Value()->GetColor("_LightColor")));

    // The default sky stands in for one without light colours: above and below both fall back to
    // the scene's one ambient colour, and a tint of 1 leaves the sunlight as it is.
    RenderSettings::SetSkybox(RenderSettings::DefaultSkybox());
    EXPECT_EQ(RenderSettings::AmbientColor(), sceneAmbient);
    EXPECT_EQ(RenderSettings::GroundAmbientColor(), sceneAmbient);
    EXPECT_EQ(RenderSettings::LightTint(), glm::vec3(1.0f));
}

TEST(NullRenderer, KeepsNoOverlayBetweenFramesAndRefusesScreenshots) {
    test::TestEngine t;
    t.EmptyScene();
    Renderer* renderer = Renderer::Current();
    ASSERT_NE(renderer, nullptr);
    EXPECT_FALSE(renderer->HasWindow());
    renderer->GetOverlay().DrawRect({0, 0, 10, 10}, glm::vec4(1.0f), 2.0f);
    EXPECT_EQ(renderer->GetOverlay().Commands().size(), 1u);
    t.Frame();
    EXPECT_TRUE(renderer->GetOverlay().Commands().empty());
    // Capturing starts just before the request, so the one error counted comes from the refusal.
    Log::Capture capture;
    EXPECT_FALSE(renderer->RequestScreenshot("/tmp/never.png"));
    EXPECT_EQ(capture.Count(Log::Level::Error), 1);
}

TEST(Overlay, NestedClipsCutToTheirIntersection) {
    Overlay overlay;
    overlay.PushClip({0, 0, 100, 100});
    // Clips are x, y, width, height. Across, 0 to 100 meets 50 to 150 in 50 to 100; down, 0 to 100
    // meets 60 to 160 in 60 to 100. That leaves {50, 60, 50, 40}.
    overlay.PushClip({50, 60, 100, 100});
    overlay.DrawRect({0, 0, 10, 10}, glm::vec4(1.0f));
    overlay.PopClip();
    overlay.DrawRect({0, 0, 10, 10}, glm::vec4(1.0f));
    overlay.PopClip();
    overlay.DrawRect({0, 0, 10, 10}, glm::vec4(1.0f));
    // Each command keeps the clip that was in force when it was drawn, so all three can be checked
    // after the pops. A clip of all zeros means that none was set.
    ASSERT_EQ(overlay.Commands().size(), 3u);
    EXPECT_EQ(overlay.Commands()[0].clip, glm::vec4(50, 60, 50, 40));
    EXPECT_EQ(overlay.Commands()[1].clip, glm::vec4(0, 0, 100, 100));
    EXPECT_EQ(overlay.Commands()[2].clip, glm::vec4(0.0f));
}

}  // namespace
}  // namespace orbrace
