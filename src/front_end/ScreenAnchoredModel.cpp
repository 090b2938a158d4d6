/*
 * Places and scales a model in the world so that it appears over its parent's screen rectangle.
 * Place makes its checks before it writes anything, so a false result leaves the transform as it
 * was.
 */
#include "front_end/ScreenAnchoredModel.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"

namespace orbrace {

void ScreenAnchoredModel::Reflect(TypeBuilder<ScreenAnchoredModel>& t) {
    t.Field("distance", &ScreenAnchoredModel::distance).Field("fill", &ScreenAnchoredModel::fill);
}

bool ScreenAnchoredModel::Place() {
    Transform& transform = GetTransform();
    Transform* parent = transform.Parent();
    const Camera* camera = Camera::Main();
    // The size below is derived from the field of view, so an orthographic camera is refused.
    if (parent == nullptr || camera == nullptr || camera->orthographic) {
        return false;
    }
    const auto* rect = parent->GetGameObject().GetComponent<RectTransform>();
    if (rect == nullptr || Screen::Height() <= 0) {
        return false;
    }
    const Transform& view = camera->GetTransform();
    const Ray ray = camera->ScreenPointToRay(rect->ScreenCenter());
    const float along = glm::dot(ray.direction, view.Forward());
    if (along <= 0.0f) {
        return false;
    }
    // Dividing by along makes distance a depth along the view axis: with along 0.8 and distance 3,
    // the model sits 3.75 along the ray.
    transform.SetPosition(view.Position() + ray.direction * (distance / along));

    // World units per pixel at that depth, from the vertical field of view.
    const float viewHeight = 2.0f * distance * std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    const float size =
        rect->GetScreenRect().Size().y * fill * viewHeight / static_cast<float>(Screen::Height());
    const glm::vec3 parentScale = parent->LossyScale();
    // Cancels the parent's scale so that the world size comes out as size; a scale near zero is
    // not divided by.
    const auto part = [size](float s) { return std::abs(s) > 1e-6f ? size / s : size; };
    transform.SetLocalScale({part(parentScale.x), part(parentScale.y), part(parentScale.z)});
    return true;
}

}  // namespace orbrace
