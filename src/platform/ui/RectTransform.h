#pragma once

#include <array>
#include <optional>

#include <glm/glm.hpp>

#include "platform/core/ComponentRegistry.h"
#include "platform/ui/UiRect.h"

namespace orbrace {

class Canvas;

// The rectangle of a user-interface element, laid out inside its parent's rectangle. It sits
// next to the object's Transform: the anchors pick a point or an area of the parent's
// rectangle, sizeDelta adds to the anchored area's size, and anchoredPosition places the
// pivot relative to the anchors. Sizes and positions are canvas units.
//
// The Transform's local x and y are kept equal to the anchored position plus the anchor
// point, so moving the Transform (a tween, say) moves the element, and a change of the
// parent's size (a new screen width) keeps the element at its place relative to its anchors.
// When the element first wakes, anchoredPosition wins over an x, y given to the Transform.
class RectTransform final : public Component {
public:
    static void Reflect(TypeBuilder<RectTransform>& t) {
        t.Field("anchorMin", &RectTransform::anchorMin);
        t.Field("anchorMax", &RectTransform::anchorMax);
        t.Field("pivot", &RectTransform::pivot);
        t.Field("anchoredPosition", &RectTransform::anchoredPosition);
        t.Field("sizeDelta", &RectTransform::sizeDelta);
    }

    void Awake() override { SyncPosition(); }

    // Fractions of the parent's rectangle, (0, 0) its bottom-left corner.
    const glm::vec2& AnchorMin() const { return anchorMin; }
    void SetAnchorMin(const glm::vec2& value);
    const glm::vec2& AnchorMax() const { return anchorMax; }
    void SetAnchorMax(const glm::vec2& value);
    // Fractions of this rectangle, (0, 0) its bottom-left corner.
    const glm::vec2& Pivot() const { return pivot; }
    void SetPivot(const glm::vec2& value);
    // The pivot's offset from the anchor point, in canvas units.
    glm::vec2 AnchoredPosition() const;
    void SetAnchoredPosition(const glm::vec2& value);
    // The size minus the size of the anchored area.
    const glm::vec2& SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(const glm::vec2& value);
    // Sets sizeDelta so that the rectangle gets this size with the current anchors.
    void SetSize(const glm::vec2& size);

    // The rectangle in its own space: relative to the pivot, before the Transform's scale
    // and rotation ("rect" of the element).
    UiRect Rect() const;
    glm::vec2 Size() const { return Rect().Size(); }

    // The top Canvas this element is drawn on, or nullptr.
    Canvas* GetCanvas() const;
    // From this element's own space to canvas space (origin bottom-left, y up).
    glm::mat4 LocalToCanvasMatrix() const;
    // The corners in canvas space: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec2, 4> GetWorldCorners() const;
    // The bounding box of the corners in canvas space.
    UiRect GetWorldRect() const;
    // The bounding box in screen pixels (top-left origin, y down).
    UiRect GetScreenRect() const;
    // The centre of the rectangle in screen pixels.
    glm::vec2 ScreenCenter() const;
    // Point tests that follow the element's rotation and scale; a rectangle scaled to
    // nothing contains no point.
    bool ContainsCanvasPoint(const glm::vec2& canvasPoint) const;
    bool ContainsScreenPoint(const glm::vec2& screenPixel) const;

    // The rectangle an object gives its children, in its own space: the canvas's for the
    // top Canvas, the RectTransform's otherwise; none for an object without either.
    static std::optional<UiRect> LocalRectOf(const GameObject& object);

private:
    UiRect ParentRect() const;
    glm::vec2 AnchorReference() const;
    bool IsCanvasRoot() const;
    // Brings anchoredPosition and the Transform's local x, y into agreement (see the class
    // comment); a no-op for the canvas root, whose place is the screen.
    void SyncPosition() const;

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    mutable glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // What the last sync wrote into the Transform, and the anchor point it used; a Transform
    // that no longer holds that value was moved by someone else.
    mutable bool synced_ = false;
    mutable glm::vec2 writtenLocal_{0.0f};
    mutable glm::vec2 writtenReference_{0.0f};
};

}  // namespace orbrace
