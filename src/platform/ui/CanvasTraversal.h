#pragma once

#include <functional>
#include <vector>

#include "platform/ui/CanvasGroup.h"

namespace orbrace {

class Canvas;
class Graphic;

// Walks the user interface in draw order, for drawing and for pointer picking: active top
// canvases of the loaded scenes by sortOrder (equal orders in scene order), and inside a
// canvas depth first with children in order, so that later siblings and deeper children
// come later (on top).
class CanvasTraversal {
public:
    using Visitor = std::function<void(Graphic& graphic, const CanvasGroup::State& group)>;

    // Bottom first.
    static std::vector<Canvas*> ActiveCanvases();
    // Every enabled graphic of the canvas on an active object, bottom first, with the
    // combined state of the UI groups above it.
    static void ForEachGraphic(Canvas& canvas, const Visitor& visit);
};

}  // namespace orbrace
