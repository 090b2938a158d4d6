/*
 * Checks where elements end up for given anchors, pivot, position and size, first in canvas units,
 * then in screen pixels. A test builds a UiTestScene, places elements through Place or AddRect,
 * and compares the resulting rect with numbers worked out by hand. Canvas coordinates grow upwards
 * from the bottom-left corner, while screen coordinates grow downwards from the top-left. The last
 * test also changes the static screen size, so it has to put that back when it ends.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "UiTestScene.h"
#include "platform/ui/RectTransform.h"

namespace orbrace::test {
namespace {

// Anchors are fractions of the parent's rect and the pivot is a fraction of the element's own
// rect, with y counted from the bottom. The other two are in canvas units. sizeDelta is added to
// the size of the anchor area, so it is the full size when both anchors coincide, and a negative
// value insets a stretched element.
struct Layout {
    glm::vec2 anchorMin;
    glm::vec2 anchorMax;
    glm::vec2 pivot;
    glm::vec2 anchoredPosition;
    glm::vec2 sizeDelta;
};

// The element is created under the given parent with centred defaults, then the rest of the layout
// replaces them. The result can serve as parent for a further call.
RectTransform& Place(UiTestScene& ui, GameObject& parent, const Layout& layout) {
    RectTransform& rect = ui.AddRect("Element", parent, layout.sizeDelta);
    rect.SetAnchorMin(layout.anchorMin);
    rect.SetAnchorMax(layout.anchorMax);
    rect.SetPivot(layout.pivot);
    rect.SetAnchoredPosition(layout.anchoredPosition);
    return rect;
}

void ExpectRect(const UiRect& actual, glm::vec2 min, glm::vec2 max, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.min.x, min.x, tolerance);
    EXPECT_NEAR(actual.min.y, min.y, tolerance);
    EXPECT_NEAR(actual.max.x, max.x, tolerance);
    EXPECT_NEAR(actual.max.y, max.y, tolerance);
}

struct LayoutCase {
    const char* name;
    Layout layout;
    // In canvas units, origin at the bottom-left of the 1920x1080 canvas.
    glm::vec2 expectedMin;
    glm::vec2 expectedMax;
};

TEST(RectTransformLayout, ElementsOnTheCanvasMatchHandComputedRects) {
    // Worked through for the bottom bar: the anchors span 1920x0 units, so the size is 1920 - 100
    // = 1820 by 0 + 80 = 80. Its pivot is the middle of its bottom edge, placed at (960, 30),
    // which gives x 50..1870 and y 30..110. In the last case the pivot is matched to the same
    // fraction of the anchor area, its top-right corner, so the rect still fills that area
    // exactly.
    const LayoutCase cases[] = {
        {"centred",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}},
         {910, 515},
         {1010, 565}},
        {"top-left corner",
         {{0, 1}, {0, 1}, {0, 1}, {10, -20}, {200, 100}},
         {10, 960},
         {210, 1060}},
        {"stretched with margins",
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}},
         {20, 10},
         {1900, 1070}},
        {"bottom bar", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {-100, 80}}, {50, 30}, {1870, 110}},
        {"right edge",
         {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-5, 0}, {300, 200}},
         {1615, 440},
         {1915, 640}},
        {"middle quarter area",
         {{0.25f, 0.25f}, {0.75f, 0.75f}, {0, 0}, {0, 0}, {0, 0}},
         {480, 270},
         {1440, 810}},
        {"pivot off the anchor area",
         {{0.25f, 0.25f}, {0.75f, 0.75f}, {1, 1}, {0, 0}, {0, 0}},
         {480, 270},
         {1440, 810}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        UiTestScene ui;
        RectTransform& rect = Place(ui, ui.CanvasObject(), c.layout);
        ExpectRect(rect.GetWorldRect(), c.expectedMin, c.expectedMax);
    }
}

TEST(RectTransformLayout, ChildrenAreLaidOutInTheirParentsRect) {
    struct NestedCase {
        const char* name;
        Layout parent;
        Layout child;
        glm::vec2 expectedMin;
        glm::vec2 expectedMax;
    };
    const NestedCase cases[] = {
        // Parent 20..1900 x 10..1070; the child hangs 10 units inside its top-right corner.
        {"corner of a stretched parent",
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}},
         {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100}},
         {1790, 960},
         {1890, 1060}},
        // Parent 960..1360 x 540..740 (pivot at its own bottom-left): the child's anchor is
        // the parent's centre, not the parent's pivot.
        {"centre of a parent pivoted at its corner",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {400, 200}},
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}},
         {1110, 590},
         {1210, 690}},
        // Child stretched over the parent's left half, less 10 units all round.
        {"half of a parent",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {400, 200}},
         {{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}},
         {870, 450},
         {1050, 630}},
    };
    for (const NestedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene per case keeps elements of earlier cases out of the layout.
        UiTestScene ui;
        RectTransform& parent = Place(ui, ui.CanvasObject(), c.parent);
        RectTransform& child = Place(ui, parent.GetGameObject(), c.child);
        ExpectRect(child.GetWorldRect(), c.expectedMin, c.expectedMax);
    }
}

TEST(RectTransformLayout, RectIsRelativeToThePivot) {
    UiTestScene ui;
    RectTransform& rect =
        Place(ui, ui.CanvasObject(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 1}, {0, 0}, {200, 80}});
    // The pivot is the origin of this rect: 0.25 * 200 = 50 units lie left of it and 150 right,
    // and with pivot y at 1 the whole height of 80 lies below.
    ExpectRect(rect.Rect(), {-50, -80}, {150, 0});
}

TEST(RectTransformLayout, ScaleAndRotationOfTheTransformApply) {
    UiTestScene ui;
    RectTransform& rect = ui.AddRect("Bar", ui.CanvasObject(), {200, 50});
    rect.GetTransform().SetLocalScale({2, 2, 1});
    // Scaling works about the pivot, here the canvas centre (960, 540): 200x50 doubled is 400x100,
    // so 200 units to either side and 50 up and down.
    ExpectRect(rect.GetWorldRect(), {760, 490}, {1160, 590});

    // A quarter turn about z makes the 200x50 bar 50 wide and 200 high (before the scale).
    rect.GetTransform().SetLocalScale({1, 1, 1});
    rect.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    // After the turn the bar reaches 100 units up and down but only 25 sideways, so a point 90
    // units off is inside vertically and outside horizontally. Without the rotation both answers
    // would be reversed.
    EXPECT_TRUE(rect.ContainsCanvasPoint({960, 540 + 90}));
    EXPECT_FALSE(rect.ContainsCanvasPoint({960 + 90, 540}));

    // A scale of zero collapses the rect, and then not even the point at its centre counts as
    // inside.
    rect.GetTransform().SetLocalScale({0, 0, 1});
    EXPECT_FALSE(rect.ContainsCanvasPoint({960, 540}));
}

TEST(RectTransformLayout, MovingTheTransformMovesTheAnchoredPosition) {
    UiTestScene ui;
    RectTransform& rect =
        Place(ui, ui.CanvasObject(), {{0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {50, 50}});
    // The anchor is the canvas's bottom-left corner, 960 left of and 540 below its centre.
    EXPECT_EQ(rect.GetTransform().LocalPosition(), glm::vec3(-860, -440, 0));

    rect.GetTransform().SetLocalPosition({-860, -1500, 0});
    // The anchored position is measured from the anchor, not the canvas centre: -860 + 960 = 100
    // and -1500 + 540 = -960.
    EXPECT_EQ(rect.AnchoredPosition(), glm::vec2(100, -960));
    ExpectRect(rect.GetWorldRect(), {75, -985}, {125, -935});
}

TEST(CanvasScaling, ScaleFollowsTheScreenHeight) {
    struct ScreenCase {
        int width;
        int height;
        float scale;
        glm::vec2 canvasSize;
        // A 100x100 element in the top-right corner, in screen pixels.
        glm::vec2 cornerMin;
        glm::vec2 cornerMax;
    };
    // The scale is the height over 1080, and the canvas stays 1080 units high while its width
    // follows the aspect ratio. At 1920x1200 the scale is 10/9, so the canvas is 1920 / (10/9) =
    // 1728 units wide and the 100 unit element covers 1000/9 pixels.
    const ScreenCase cases[] = {
        {1280,
         720,
         720.0f / 1080.0f,
         {1920, 1080},
         {1280 - 200.0f / 3.0f, 0},
         {1280, 200.0f / 3.0f}},
        {1920,
         1200,
         1200.0f / 1080.0f,
         {1728, 1080},
         {1920 - 1000.0f / 9.0f, 0},
         {1920, 1000.0f / 9.0f}},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.height);
        UiTestScene ui;
        // Laid out at the default size, then the window changes: the element stays in the
        // corner.
        RectTransform& corner =
            Place(ui, ui.CanvasObject(), {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100}});
        // Reading the rect before the resize makes sure a layout already computed for the old size
        // is not kept afterwards.
        ExpectRect(corner.GetScreenRect(), {1280 - 200.0f / 3.0f, 0}, {1280, 200.0f / 3.0f}, 1e-2f);
        Screen::SetSize(c.width, c.height);
        EXPECT_FLOAT_EQ(ui.canvas->ScaleFactor(), c.scale);
        EXPECT_NEAR(ui.canvas->Size().x, c.canvasSize.x, 1e-2f);
        EXPECT_NEAR(ui.canvas->Size().y, c.canvasSize.y, 1e-2f);
        ExpectRect(corner.GetScreenRect(), c.cornerMin, c.cornerMax, 1e-2f);
        EXPECT_NEAR(corner.ScreenCenter().x, c.cornerMin.x + (c.cornerMax.x - c.cornerMin.x) / 2,
                    1e-2f);
    }
    // The screen size outlives the scenes, and the last case leaves it at 1920x1200, which would
    // upset later tests that expect 1280x720.
    Screen::Reset();
}

}  // namespace
}  // namespace orbrace::test
