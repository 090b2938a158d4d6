/*
 * Draws the focus frame as ordinary interface objects: a stretched child of the element holding
 * four Image bars. No state is kept here; the frame is found again by its name among the element's
 * direct children, then switched on and off rather than rebuilt.
 */
#include "platform/ui/FocusOutline.h"

#include <array>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace orbrace {

namespace {

struct Bar {
    glm::vec2 anchorMin;
    glm::vec2 anchorMax;
    glm::vec2 size;  // added to the anchored span
};

GameObject* FindOutline(const GameObject& target) {
    for (const auto& child : target.Children()) {
        if (child->Name() == FocusOutline::OBJECT_NAME) {
            return child.get();
        }
    }
    return nullptr;
}

GameObject& MakeOutline(GameObject& target) {
    Scene& scene = target.GetScene();
    GameObject& outline = scene.CreateObject(FocusOutline::OBJECT_NAME, &target.GetTransform());
    auto& frame = outline.AddComponent<RectTransform>();
    frame.SetAnchorMin(glm::vec2(0.0f));
    frame.SetAnchorMax(glm::vec2(1.0f));
    // Both anchors span the element, so this adds one thickness on each side: a 200 by 60 element
    // gets a 216 by 76 frame, and the bars lie just outside its edges.
    frame.SetSizeDelta(glm::vec2(2.0f * FocusOutline::THICKNESS));
    const float t = FocusOutline::THICKNESS;
    const std::array<Bar, 4> bars = {{
        {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, t}},  // top
        {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, t}},  // bottom
        {{0.0f, 0.0f}, {0.0f, 1.0f}, {t, 0.0f}},  // left
        {{1.0f, 0.0f}, {1.0f, 1.0f}, {t, 0.0f}},  // right
    }};
    for (const Bar& bar : bars) {
        GameObject& piece = scene.CreateObject("Bar", &outline.GetTransform());
        auto& rect = piece.AddComponent<RectTransform>();
        rect.SetAnchorMin(bar.anchorMin);
        rect.SetAnchorMax(bar.anchorMax);
        // Inside the frame's edge, so the bars meet at the corners.
        rect.SetPivot(glm::vec2(bar.anchorMin.x == bar.anchorMax.x ? bar.anchorMin.x : 0.5f,
                                bar.anchorMin.y == bar.anchorMax.y ? bar.anchorMin.y : 0.5f));
        rect.SetSizeDelta(bar.size);
        auto& image = piece.AddComponent<Image>();
        image.SetColor(FocusOutline::COLOR);
        // Images are raycast targets by default; left so, the bars would catch the pointer around
        // the element.
        image.SetRaycastTarget(false);
    }
    return outline;
}

}  // namespace

void FocusOutline::Show(GameObject& target, bool shown) {
    GameObject* outline = FindOutline(target);
    if (outline == nullptr) {
        // Hiding an element that has no frame creates nothing.
        if (!shown) {
            return;
        }
        outline = &MakeOutline(target);
    }
    outline->SetActive(shown);
}

void FocusOutline::Move(GameObject* from, GameObject* to) {
    if (from != nullptr && from != to) {
        Show(*from, false);
    }
    if (to != nullptr) {
        Show(*to, true);
    }
}

// Looks at the frame's own switch only, so the answer can be true while the element itself is
// inactive.
bool FocusOutline::Shown(const GameObject& target) {
    const GameObject* outline = FindOutline(target);
    return outline != nullptr && outline->ActiveSelf();
}

}  // namespace orbrace
