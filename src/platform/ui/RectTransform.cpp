/*
 * Lays out an element inside its parent and converts its rectangle to canvas and screen space.
 * Sizes are not cached: Rect() asks ParentRect(), which climbs through LocalRectOf() and Rect()
 * again until the root canvas gives its size. Positions are settled lazily by SyncPosition(),
 * which the setters, AnchoredPosition() and LocalToCanvasMatrix() call, so a resized parent
 * reaches an element's Transform only at its next sync. Corner, box and point queries all go
 * through that matrix.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace orbrace {

namespace {

// The canvas's rectangle in the canvas object's own space (centred on it).
UiRect CenteredCanvasRect(const Canvas& canvas) {
    const glm::vec2 half = canvas.Size() * 0.5f;
    return {-half, half};
}

}  // namespace

void RectTransform::SetAnchorMin(const glm::vec2& value) {
    SyncPosition();
    anchorMin = value;
    SyncPosition();
}

void RectTransform::SetAnchorMax(const glm::vec2& value) {
    SyncPosition();
    anchorMax = value;
    SyncPosition();
}

void RectTransform::SetPivot(const glm::vec2& value) {
    SyncPosition();
    // anchoredPosition is kept, so the rectangle shifts around its pivot: with equal anchors and a
    // width of 100, going from pivot 0.5 to 0 turns the span -50..50 into 0..100.
    pivot = value;
    SyncPosition();
}

glm::vec2 RectTransform::AnchoredPosition() const {
    SyncPosition();
    return anchoredPosition;
}

void RectTransform::SetAnchoredPosition(const glm::vec2& value) {
    // Takes in a pending Transform move first; otherwise the second sync would see it and
    // overwrite the new value.
    SyncPosition();
    anchoredPosition = value;
    SyncPosition();
}

void RectTransform::SetSizeDelta(const glm::vec2& value) {
    SyncPosition();
    sizeDelta = value;
    SyncPosition();
}

void RectTransform::SetSize(const glm::vec2& size) {
    const glm::vec2 parentSize = ParentRect().Size();
    // For width 300 in a parent of 800 with anchors 0 and 1, sizeDelta becomes -500. It is not
    // recomputed when the parent changes, so a parent of 1000 then gives 500.
    SetSizeDelta(size - (anchorMax - anchorMin) * parentSize);
}

bool RectTransform::IsCanvasRoot() const {
    const Canvas* canvas = GetComponent<Canvas>();
    return canvas != nullptr && canvas->IsRootCanvas();
}

std::optional<UiRect> RectTransform::LocalRectOf(const GameObject& object) {
    // Tested first so that the root canvas's size wins over a RectTransform on the same object; a
    // nested canvas falls through to its RectTransform.
    if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) {
        return CenteredCanvasRect(*canvas);
    }
    if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
        return rect->Rect();
    }
    return std::nullopt;
}

UiRect RectTransform::ParentRect() const {
    // A plain object between two elements passes its parent's rectangle on.
    for (const GameObject* o = GetGameObject().Parent(); o != nullptr; o = o->Parent()) {
        if (auto rect = LocalRectOf(*o)) {
            return *rect;
        }
    }
    return {};
}

UiRect RectTransform::Rect() const {
    if (const Canvas* canvas = GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) {
        return CenteredCanvasRect(*canvas);
    }
    const UiRect parent = ParentRect();
    const glm::vec2 anchoredSize = (anchorMax - anchorMin) * parent.Size();
    const glm::vec2 size = anchoredSize + sizeDelta;
    // Example: anchors 0.25 and 0.75 of a parent 400 wide give 200, sizeDelta -40 leaves 160, and
    // pivot 0.25 puts the span at -40..120.
    const glm::vec2 min = -pivot * size;
    return {min, min + size};
}

glm::vec2 RectTransform::AnchorReference() const {
    const UiRect parent = ParentRect();
    // Between separate anchors the pivot picks the point: anchors 0.25 and 0.75 with pivot 0 give
    // 0.25, which is -200 in a parent spanning -400..400.
    const glm::vec2 anchor = anchorMin + (anchorMax - anchorMin) * pivot;
    return parent.min + anchor * parent.Size();
}

void RectTransform::SyncPosition() const {
    if (IsCanvasRoot()) {
        return;
    }
    Transform& transform = GetTransform();
    const glm::vec3 local = transform.LocalPosition();
    // Example: with the anchor point at -400, an anchoredPosition of 10 writes -390. If a tween
    // then sets -380, the next sync stores 20; if the anchor point has meanwhile become -500, the
    // element goes to -480.
    if (synced_ && (local.x != writtenLocal_.x || local.y != writtenLocal_.y)) {
        // Moved through the Transform: that move counts relative to the anchors it was made
        // against.
        anchoredPosition = glm::vec2(local) - writtenReference_;
    }
    const glm::vec2 reference = AnchorReference();
    const glm::vec2 wanted = reference + anchoredPosition;
    if (wanted.x != local.x || wanted.y != local.y) {
        transform.SetLocalPosition({wanted, local.z});
    }
    writtenLocal_ = wanted;
    writtenReference_ = reference;
    synced_ = true;
}

Canvas* RectTransform::GetCanvas() const {
    return Canvas::RootCanvasOf(GetGameObject());
}

glm::mat4 RectTransform::LocalToCanvasMatrix() const {
    // The chain from this element up to (not including) the canvas root, whose own
    // Transform does not count: the screen places the canvas.
    std::vector<const GameObject*> chain;
    const Canvas* canvas = GetCanvas();
    const GameObject* root = canvas != nullptr ? &canvas->GetGameObject() : nullptr;
    for (const GameObject* o = &GetGameObject(); o != nullptr && o != root; o = o->Parent()) {
        chain.push_back(o);
    }
    glm::mat4 matrix(1.0f);
    if (canvas != nullptr) {
        // Moves the origin from the canvas centre to its bottom-left corner, so on a 1280 by 720
        // canvas the centre becomes (640, 360).
        matrix = glm::translate(matrix, glm::vec3(canvas->Size() * 0.5f, 0.0f));
    }
    // Runs from the outermost object inwards, so parent matrices multiply from the left, and each
    // element is synced before its Transform's matrix is read.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (const auto* rect = (*it)->GetComponent<RectTransform>()) {
            rect->SyncPosition();
        }
        matrix = matrix * (*it)->GetTransform().LocalMatrix();
    }
    return matrix;
}

std::array<glm::vec2, 4> RectTransform::GetWorldCorners() const {
    const UiRect r = Rect();
    const glm::mat4 m = LocalToCanvasMatrix();
    const glm::vec2 local[4] = {
        {r.min.x, r.min.y}, {r.min.x, r.max.y}, {r.max.x, r.max.y}, {r.max.x, r.min.y}};
    std::array<glm::vec2, 4> corners{};
    for (int i = 0; i < 4; ++i) {
        corners[static_cast<size_t>(i)] = glm::vec2(m * glm::vec4(local[i], 0.0f, 1.0f));
    }
    return corners;
}

UiRect RectTransform::GetWorldRect() const {
    const auto corners = GetWorldCorners();
    UiRect box{corners[0], corners[0]};
    for (const glm::vec2& c : corners) {
        box.min = glm::min(box.min, c);
        box.max = glm::max(box.max, c);
    }
    return box;
}

UiRect RectTransform::GetScreenRect() const {
    const UiRect world = GetWorldRect();
    const Canvas* canvas = GetCanvas();
    return canvas != nullptr ? canvas->CanvasToScreenRect(world) : world;
}

glm::vec2 RectTransform::ScreenCenter() const {
    const glm::vec2 center(LocalToCanvasMatrix() * glm::vec4(Rect().Center(), 0.0f, 1.0f));
    const Canvas* canvas = GetCanvas();
    return canvas != nullptr ? canvas->CanvasToScreenPoint(center) : center;
}

bool RectTransform::ContainsCanvasPoint(const glm::vec2& canvasPoint) const {
    const glm::mat4 m = LocalToCanvasMatrix();
    // Only the x-y part matters for a flat interface; a zero scale leaves nothing to hit.
    const glm::mat2 linear{glm::vec2(m[0]), glm::vec2(m[1])};
    if (std::abs(glm::determinant(linear)) < 1e-12f) {
        return false;
    }
    // Takes the point back into the element's space: at scale 2 and x 300, canvas x 380 becomes
    // 40, inside -50..50, while 410 becomes 55, outside.
    const glm::vec2 local = glm::inverse(linear) * (canvasPoint - glm::vec2(m[3]));
    return Rect().Contains(local);
}

bool RectTransform::ContainsScreenPoint(const glm::vec2& screenPixel) const {
    const Canvas* canvas = GetCanvas();
    const glm::vec2 point =
        canvas != nullptr ? canvas->ScreenToCanvasPoint(screenPixel) : screenPixel;
    return ContainsCanvasPoint(point);
}

}  // namespace orbrace
