#pragma once

#include <glm/glm.hpp>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/EnumTraits.h"
#include "platform/render/Material.h"

namespace orbrace {

enum class CameraClear { Skybox, SolidColor };
ORBRACE_ENUM_NAMES(CameraClear, {"Skybox", CameraClear::Skybox},
                   {"SolidColor", CameraClear::SolidColor});

struct Ray {
    glm::vec3 origin;
    glm::vec3 direction;  // unit length
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A view into the scene along the object's +z, with +y up. The first enabled camera in
// scene order is the main camera. Screen points are in pixels with the origin at the
// top-left corner of the window.
class Camera final : public Component {
public:
    static void Reflect(TypeBuilder<Camera>& t);

    // The first active and enabled camera of the loaded scenes; nullptr when there is none.
    static Camera* Main();
    // Keep the list Main() reads.
    void OnEnable() override;
    void OnDisable() override;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height, scene units
    CameraClear clear = CameraClear::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    glm::mat4 ViewProjection(float aspect) const { return ProjectionMatrix(aspect) * ViewMatrix(); }

    // The ray from the near plane through a pixel of the screen.
    Ray ScreenPointToRay(const glm::vec2& pixel) const;
    // x, y: pixel (top-left origin); z: distance in front of the camera along its view axis.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
};

}  // namespace orbrace
