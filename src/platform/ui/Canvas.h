#pragma once

#include <glm/glm.hpp>

#include "platform/core/ComponentRegistry.h"
#include "platform/ui/UiRect.h"

namespace orbrace {

// The root of a user interface drawn over the picture. Its units are reference pixels: the
// canvas is always referenceResolution.y units high and as wide as the screen's aspect
// allows, so one unit is ScaleFactor() screen pixels. Canvas space has its origin at the
// bottom-left corner, y up. A Canvas below another Canvas only groups; the top one rules.
class Canvas final : public Component {
public:
    static constexpr glm::vec2 REFERENCE_RESOLUTION{1920.0f, 1080.0f};

    static void Reflect(TypeBuilder<Canvas>& t) {
        t.Field("referenceResolution", &Canvas::referenceResolution);
        t.Field("sortOrder", &Canvas::sortOrder);
    }

    // Screen pixels per canvas unit (matching the screen height to the reference height).
    float ScaleFactor() const;
    // In canvas units.
    glm::vec2 Size() const;
    // The whole canvas in canvas space.
    UiRect CanvasRect() const { return {glm::vec2(0.0f), Size()}; }
    // Canvases with a higher order are drawn on top (and picked first).
    int SortOrder() const { return sortOrder; }
    void SetSortOrder(int order) { sortOrder = order; }
    // True unless another Canvas sits above this one.
    bool IsRootCanvas() const;
    // List the canvas for CanvasTraversal::ActiveCanvases.
    void OnEnable() override;
    void OnDisable() override;

    // Screen pixels (top-left origin, y down) <-> canvas space (bottom-left origin, y up).
    glm::vec2 ScreenToCanvasPoint(const glm::vec2& screenPixel) const;
    glm::vec2 CanvasToScreenPoint(const glm::vec2& canvasPoint) const;
    UiRect CanvasToScreenRect(const UiRect& canvasRect) const;

    // The top Canvas above (or on) an object, or nullptr.
    static Canvas* RootCanvasOf(const GameObject& object);

private:
    glm::vec2 referenceResolution = REFERENCE_RESOLUTION;
    int sortOrder = 0;
};

}  // namespace orbrace
