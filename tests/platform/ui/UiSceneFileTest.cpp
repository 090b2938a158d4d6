/*
 * Checks that click actions written in a scene file are bound when the scene loads and run when
 * the button is clicked. The first test loads a good scene and clicks through the pointer, as a
 * player would. The other two feed in faulty actions and expect the load to fail with an error
 * that names the file and the JSON path of the faulty entry.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "UiTestScene.h"
#include "platform/core/Assets.h"
#include "platform/core/SceneReader.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace orbrace::test {
namespace {

std::filesystem::path UiData() {
    return TestData() / "ui";
}

TEST(UiSceneFile, ClickActionsSetInTheSceneRunOnClick) {
    TestEngine t(UiData());
    Scene& scene = t.LoadScene("ClickActions");
    GameObject* play = scene.Find("Canvas/Panel/Play");
    ASSERT_NE(play, nullptr);
    Button* button = play->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->Clicked().PersistentCallCount(), 2u);
    bool listened = false;
    // A listener added in code must run alongside the two calls stored in the scene, not replace
    // them.
    button->AddListener([&] { listened = true; });

    // Pressed through the pointer at the button's place: bottom-right corner, 40 units in.
    PointerState pointer;
    auto* events = t.engine.GetSystem<EventSystem>();
    // Each poll hands out the current state and leaves only the position behind, so a press or
    // release is seen for one frame. The variable is captured by reference, so the changes made
    // below reach the next poll.
    events->SetPointerSource(
        [&] { return std::exchange(pointer, PointerState{pointer.position}); });
    pointer.position = EventSystem::ScreenPointOf(*play);
    // The button's centre is 40 + 150 units from the right edge, so x is 1730 * 2/3, about 1153.3
    // pixels. Its height of 100 units above the bottom becomes 720 - 66.7, about 653.3, because
    // screen y grows downwards.
    EXPECT_NEAR(pointer.position.x, (1920 - 40 - 150) * 2.0f / 3.0f, 1e-2f);
    EXPECT_NEAR(pointer.position.y, 720 - (40 + 60) * 2.0f / 3.0f, 1e-2f);
    // Press and release within one frame are enough for a click.
    pointer.pressedThisFrame = true;
    pointer.releasedThisFrame = true;
    t.Frame();

    EXPECT_FLOAT_EQ(scene.Find("Canvas/Panel")->GetComponent<CanvasGroup>()->Alpha(), 0.25f);
    EXPECT_EQ(scene.Find("Canvas/Panel/Caption")->GetComponent<Text>()->GetText(), "clicked");
    EXPECT_TRUE(listened);
}

TEST(UiSceneFile, UnknownClickMethodFailsTheLoadWithFileAndPath) {
    TestEngine t(UiData());
    // The capture has to be in place before the load, because the reason for the failure is read
    // from the log.
    Log::Capture log;
    EXPECT_FALSE(t.engine.Scenes().LoadScene("ClickUnknownMethod"));
    EXPECT_TRUE(log.Contains("ClickUnknownMethod.json")) << log.Text();
    // Indices in the path count from zero, so this is the second click call of the third
    // component.
    EXPECT_TRUE(log.Contains("/objects/0/children/1/components/2/onClick/1/method")) << log.Text();
    EXPECT_TRUE(log.Contains("FadeAway")) << log.Text();
}

TEST(UiSceneFile, BadClickCallsAreLoadErrorsAtTheirPath) {
    struct Case {
        const char* call;
        const char* path;
    };
    // The calls are placed on a lone Canvas object that has no Text component, so naming Text
    // fails just as an unknown component does. A missing key is reported at the path where it
    // belongs, and an unexpected one at its own path.
    const Case cases[] = {
        {R"({"target": "Nowhere", "component": "CanvasGroup", "method": "SetAlpha",
             "argument": 1})",
         "/objects/0/components/2/onClick/0/target"},
        {R"({"target": "Canvas", "component": "Sprocket", "method": "SetAlpha"})",
         "/objects/0/components/2/onClick/0/component"},
        {R"({"target": "Canvas", "component": "Text", "method": "SetText"})",
         "/objects/0/components/2/onClick/0/component"},
        {R"({"target": "Canvas", "component": "CanvasGroup", "method": "SetAlpha",
             "argument": "half"})",
         "/objects/0/components/2/onClick/0/argument"},
        {R"({"target": "Canvas", "component": "CanvasGroup", "method": "SetAlpha", "args": 1})",
         "/objects/0/components/2/onClick/0/args"},
        {R"({"component": "CanvasGroup", "method": "SetAlpha"})",
         "/objects/0/components/2/onClick/0/target"},
    };
    TestEngine t(UiData());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        const std::string document = std::string(R"({"objects": [{"name": "Canvas", "components": [
            {"type": "Canvas"}, {"type": "CanvasGroup"},
            {"type": "Button", "onClick": [)") +
                                     c.call + "]}]}]}";
        // Each call is built into its own scene, while the engine only lends its assets and
        // component registry.
        Scene scene("Inline", 99);
        const Status status =
            SceneReader::BuildScene(nlohmann::json::parse(document), "inline.json", scene,
                                    t.engine.GetAssets(), t.engine.Registry());
        ASSERT_FALSE(status.Ok());
        // Only the file name and path are compared, which leaves the wording after them free to
        // change.
        EXPECT_NE(status.ErrorMessage().find(std::string("inline.json: ") + c.path),
                  std::string::npos)
            << status.ErrorMessage();
    }
}

}  // namespace
}  // namespace orbrace::test
