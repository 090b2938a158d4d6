/*
 * Turns a camera's placement and lens settings into view and projection matrices, and maps between
 * screen pixels and world space in both directions. Enabling and disabling keep the scene
 * manager's list current, and Main looks the camera up there. Both pixel mappings use the current
 * screen's size and aspect.
 */
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Screen.h"

namespace orbrace {

void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("clear", &Camera::clear)
        .Field("backgroundColor", &Camera::backgroundColor);
}

Camera* Camera::Main() {
    // Callers must be ready for null: without a current engine the scene manager is not asked at
    // all.
    if (!Engine::HasCurrent()) {
        return nullptr;
    }
    return SceneManager::I().Enabled<Camera>().First<Camera>();
}

void Camera::OnEnable() {
    SceneManager::ListEnabled(*this, true);
}

void Camera::OnDisable() {
    SceneManager::ListEnabled(*this, false);
}

// Only position and rotation enter the placement, so scaling the camera's object does not change
// the view.
glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // The scene is laid out with +z forward and +x right (a left-handed view); GL's eye
    // space looks down -z, so the inverse placement is followed by a flip of z. The flip
    // mirrors winding, which the GL renderer accounts for with clockwise front faces.
    const glm::mat4 placement =
        glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(placement);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    if (orthographic) {
        // This is half the visible height: a size of 5 at aspect 1.6 shows 16 by 10 units.
        const float h = orthographicSize;
        return glm::ortho(-h * aspect, h * aspect, -h, h, nearClip, farClip);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

Ray Camera::ScreenPointToRay(const glm::vec2& pixel) const {
    const glm::vec2 size = Screen::Size();
    // Pixel y grows downwards while NDC y grows upwards, hence the flip: on an 800x600 screen,
    // pixel (0, 0) gives (-1, 1) and (400, 300) gives (0, 0).
    const glm::vec2 ndc{2.0f * pixel.x / size.x - 1.0f, 1.0f - 2.0f * pixel.y / size.y};
    const glm::mat4 inverse = glm::inverse(ViewProjection(Screen::Aspect()));
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    // Unprojected points are homogeneous, so they need dividing by w before they can be
    // subtracted. The ray starts on the near plane, not at the camera's position.
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    return {glm::vec3(nearPoint), glm::normalize(glm::vec3(farPoint - nearPoint))};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec2 size = Screen::Size();
    const glm::vec4 clip = ViewProjection(Screen::Aspect()) * glm::vec4(world, 1.0f);
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    // Depth is measured in world units along the camera's forward axis, so it is negative for a
    // point behind the camera; x and y alone do not show that.
    const float depth = glm::dot(world - GetTransform().Position(), GetTransform().Forward());
    return {(ndc.x + 1.0f) * 0.5f * size.x, (1.0f - ndc.y) * 0.5f * size.y, depth};
}

}  // namespace orbrace
