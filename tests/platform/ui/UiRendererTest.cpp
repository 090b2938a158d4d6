/*
 * Checks the draw commands that the interface renderer puts into the overlay for canvases, plain
 * text and rich text. Each test builds a scene, runs a frame and then draws the interface by hand
 * to look at the resulting commands. The commands come back as a separate list, so results from
 * before and after a change can be compared.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../ui/UiTestScene.h"
#include "platform/core/GameObject.h"
#include "platform/render/Overlay.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRenderer.h"

namespace orbrace {
namespace {

// Headless frames leave the overlay empty; drawing the interface after a frame leaves
// exactly what the UI asked for.
std::vector<Overlay::Command> DrawInterface(test::UiTestScene& ui) {
    // The overlay is cleared before drawing to drop anything left over, and again after the
    // commands are copied, so the next draw starts empty.
    Overlay& overlay = Renderer::Current()->GetOverlay();
    overlay.Clear();
    ui.engine.engine.GetSystem<UiRenderer>()->Draw();
    std::vector<Overlay::Command> commands = overlay.Commands();
    overlay.Clear();
    return commands;
}

// The screen is 1280x720 pixels, so one canvas unit is 2/3 of a pixel and the canvas
// centre is (640, 360).
TEST(UiRendererCanvases, NestedCanvasIsDrawnOnceInsideItsRoot) {
    test::UiTestScene ui;
    GameObject& panel =
        ui.AddRect("Panel", ui.CanvasObject(), {600, 300}, {300, 0}).GetGameObject();
    // A canvas inside another canvas, with a sort order of its own. Drawing it as a root too would
    // give a second command.
    panel.AddComponent<Canvas>().SetSortOrder(5);
    ui.AddImage("Inner", panel, {150, 150}, {0, 0});
    ui.Frame();
    const auto commands = DrawInterface(ui);
    ASSERT_EQ(commands.size(), 1u);
    // Centre (300, 0) units from the canvas centre: x 640 + 200 px; 150 units are 100 px.
    EXPECT_NEAR(commands[0].rect.x, 840.0f - 50.0f, 1e-3f);
    EXPECT_NEAR(commands[0].rect.y, 360.0f - 50.0f, 1e-3f);
    // z and w hold the width and height, while x and y are the left and top edges.
    EXPECT_NEAR(commands[0].rect.z, 100.0f, 1e-3f);
    EXPECT_NEAR(commands[0].rect.w, 100.0f, 1e-3f);
}

TEST(UiRendererText, LayoutFollowsTextSizeAndColour) {
    test::UiTestScene ui;
    Text& text =
        ui.AddRect("Caption", ui.CanvasObject(), {900, 200}).GetGameObject().AddComponent<Text>();
    text.SetText("Go");
    text.SetFontSize(60);
    ui.Frame();
    const auto first = DrawInterface(ui);
    ASSERT_EQ(first.size(), 1u);
    const auto again = DrawInterface(ui);
    ASSERT_EQ(again.size(), 1u);
    // Compares the pointers, not the contents: the second draw must reuse the same layout.
    EXPECT_EQ(first[0].text, again[0].text) << "unchanged text is laid out again";
    // No frame runs between this change and the draw, so drawing itself has to notice it. The same
    // goes for the changes of size and colour below.
    text.SetText("Go go go");
    const auto longer = DrawInterface(ui);
    ASSERT_EQ(longer.size(), 1u);
    EXPECT_GT(longer[0].text->size.x, first[0].text->size.x * 2.0f);
    text.SetFontSize(120);
    const auto bigger = DrawInterface(ui);
    // 120 units at 2/3 pixel each are 80 pixels.
    EXPECT_NEAR(bigger[0].text->fontSize, 80.0f, 1e-3f);
    text.SetColor({1, 0, 0, 1});
    const auto red = DrawInterface(ui);
    ASSERT_FALSE(red[0].text->quads.empty());
    EXPECT_EQ(red[0].text->quads[0].color, glm::vec4(1, 0, 0, 1));
}

TEST(UiRendererText, DestroyedLabelsAreForgottenAndNewOnesLaidOut) {
    test::UiTestScene ui;
    for (int round = 0; round < 20; ++round) {
        GameObject& object = ui.AddRect("Label", ui.CanvasObject(), {900, 200}).GetGameObject();
        auto& label = object.AddComponent<RichTextLabel>();
        // One and four letters take turns, so a layout left over from the label before would show
        // up as a wrong number of quads. The colour tags themselves produce none.
        const std::string word = round % 2 == 0 ? "A" : "<color=#FF0000>BBBB</color>";
        label.SetText(word);
        ui.Frame();
        const auto commands = DrawInterface(ui);
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].text->quads.size(), round % 2 == 0 ? 1u : 4u) << round;
        // The label is gone at once, and the draw that follows must leave it out without a frame
        // in between.
        DestroyImmediate(&object);
        EXPECT_TRUE(DrawInterface(ui).empty());
    }
}

}  // namespace
}  // namespace orbrace
