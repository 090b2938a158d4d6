/*
 * Converts between screen pixels and canvas units, and finds the topmost canvas above an object.
 * The conversions share ScaleFactor, the pixels per canvas unit, and read the screen size on each
 * call, so a resize takes effect at once. Screen y runs down from the top and canvas y up from the
 * bottom, so each conversion flips y.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Screen.h"

namespace orbrace {

float Canvas::ScaleFactor() const {
    if (referenceResolution.y <= 0.0f) {
        return 1.0f;
    }
    // Only the height counts: 2160 pixels over a reference of 1080 give 2, and a 3840 pixel wide
    // screen is then 1920 units wide.
    return static_cast<float>(Screen::Height()) / referenceResolution.y;
}

glm::vec2 Canvas::Size() const {
    const float scale = ScaleFactor();
    return glm::vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) /
           scale;
}

bool Canvas::IsRootCanvas() const {
    // Starts at the parent, as the canvas on this object must not count against itself.
    for (const GameObject* o = GetGameObject().Parent(); o != nullptr; o = o->Parent()) {
        if (o->GetComponent<Canvas>() != nullptr) {
            return false;
        }
    }
    return true;
}

void Canvas::OnEnable() {
    SceneManager::ListEnabled(*this, true);
}

void Canvas::OnDisable() {
    SceneManager::ListEnabled(*this, false);
}

glm::vec2 Canvas::ScreenToCanvasPoint(const glm::vec2& screenPixel) const {
    const float scale = ScaleFactor();
    // With height 2160 and scale 2, pixel (200, 160) becomes (100, 1000).
    return {screenPixel.x / scale, (static_cast<float>(Screen::Height()) - screenPixel.y) / scale};
}

glm::vec2 Canvas::CanvasToScreenPoint(const glm::vec2& canvasPoint) const {
    const float scale = ScaleFactor();
    return {canvasPoint.x * scale, static_cast<float>(Screen::Height()) - canvasPoint.y * scale};
}

UiRect Canvas::CanvasToScreenRect(const UiRect& canvasRect) const {
    // The flip swaps the vertical edges: canvas max.y gives the smaller screen y, so min stays
    // below max in the result.
    const glm::vec2 topLeft = CanvasToScreenPoint({canvasRect.min.x, canvasRect.max.y});
    const glm::vec2 bottomRight = CanvasToScreenPoint({canvasRect.max.x, canvasRect.min.y});
    return {topLeft, bottomRight};
}

Canvas* Canvas::RootCanvasOf(const GameObject& object) {
    Canvas* root = nullptr;
    for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
        if (auto* canvas = o->GetComponent<Canvas>()) {
            // No early exit: a later match is higher up and replaces this one. The result is null
            // if no canvas is found.
            root = canvas;
        }
    }
    return root;
}

}  // namespace orbrace
