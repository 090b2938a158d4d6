#include "platform/render/gl/GlBlobShadowPass.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/gl/GlCalls.h"

namespace orbrace {

namespace {

// The disc's radius against the sphere's, and its opacity against the light's shadow
// strength (a shadow takes away the direct light, not the ambient).
constexpr float SPREAD = 1.6f;
constexpr float DARKNESS = 0.6f;
// The farthest, in sphere radii, a low sun moves the disc from under the sphere.
constexpr float MOST_SHIFT = 1.5f;
// The disc is drawn this many sphere radii nearer the camera, along the lines of sight, so
// that it looks the same but stays above a ground that bends away from its plane; where it
// overlaps the sphere it darkens only the sphere's lowest edge, as the ground's shade would.
constexpr float LIFT = 0.4f;
// Motion steeper than this (the sine of 35 degrees) is a fall or a jump, not the ground's slope.
constexpr float STEEPEST = 0.57f;
// Less motion than this in a frame (scene units) tells nothing of the ground.
constexpr float LEAST_MOTION = 1e-4f;

}  // namespace

void GlBlobShadowPass::Init() {
    vertexStream_.Init();
    GlSoftDot::DescribeVertex();
    glBindVertexArray(0);
}

GlBlobShadowPass::Ground GlBlobShadowPass::GroundOf(const glm::vec3& motion, const Ground& last) {
    const float length = glm::length(motion);
    if (length < LEAST_MOTION || std::abs(motion.y) > STEEPEST * length) {
        return last;
    }
    Ground ground;
    ground.along = motion / length;
    ground.across = glm::normalize(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), ground.along));
    ground.normal = glm::cross(ground.along, ground.across);
    if (ground.normal.y < 0.0f) {
        ground.normal = -ground.normal;
    }
    return ground;
}

glm::vec3 GlBlobShadowPass::DiscCenter(const glm::vec4& sphere, const glm::vec3& lightDirection,
                                       const Ground& ground) {
    const glm::vec3 center(sphere);
    const glm::vec3 bottom = center - ground.normal * sphere.w;
    // Along the light from the centre to the ground's plane.
    const float towards = std::max(-glm::dot(lightDirection, ground.normal), 1e-3f);
    glm::vec3 shift = center + lightDirection * (sphere.w / towards) - bottom;
    const float length = glm::length(shift);
    if (length > MOST_SHIFT * sphere.w) {
        shift *= MOST_SHIFT * sphere.w / length;
    }
    return bottom + shift;
}

glm::vec3 GlBlobShadowPass::TowardsTheCamera(const Camera& camera, const glm::vec3& point) {
    const Transform& eye = camera.GetTransform();
    if (camera.orthographic) {
        return -eye.Forward();
    }
    const glm::vec3 towards = eye.Position() - point;
    const float length = glm::length(towards);
    return length > 1e-6f ? towards / length : -eye.Forward();
}

void GlBlobShadowPass::AddDisc(const glm::vec4& sphere, const Ground& ground,
                               const GlFrame& frame) {
    const glm::vec4 color(0.0f, 0.0f, 0.0f,
                          DARKNESS * std::clamp(frame.light->shadowStrength, 0.0f, 1.0f));
    const glm::vec3 center = DiscCenter(sphere, glm::normalize(frame.light->Direction()), ground);
    const size_t first = vertices_.size();
    GlSoftDot::AppendOctagon(vertices_, center, ground.along, ground.across, sphere.w * SPREAD,
                             color, 1.0f);
    for (size_t i = first; i < vertices_.size(); ++i) {
        glm::vec3& p = vertices_[i].position;
        p += TowardsTheCamera(*frame.camera, p) * (LIFT * sphere.w);
    }
}

void GlBlobShadowPass::Draw(GlResources& resources, GlFrame& frame) {
    vertices_.clear();
    seen_.clear();
    for (Component* member : SceneManager::I().Enabled<MeshRenderer>().InSceneOrder()) {
        const auto* renderer = static_cast<const MeshRenderer*>(member);
        if (!renderer->blobShadow) {
            continue;
        }
        const std::shared_ptr<const Mesh> mesh = renderer->GetMesh();
        const glm::vec4 sphere = Frustum::WorldSphere(renderer->GetTransform().LocalToWorldMatrix(),
                                                      mesh->BoundsCenter(), mesh->BoundsRadius());
        const glm::vec3 position(sphere);
        const auto last = tracked_.find(renderer);
        const Ground ground = last == tracked_.end()
                                  ? Ground{}
                                  : GroundOf(position - last->second.position, last->second.ground);
        seen_[renderer] = {position, ground};
        AddDisc(sphere, ground, frame);
    }
    tracked_.swap(seen_);
    if (vertices_.empty()) {
        return;
    }
    vertexStream_.Upload(vertices_.data(), vertices_.size() * sizeof(GlSoftDot::Vertex));
    GlProgram& program = resources.Blob();
    glUseProgram(program.Id());
    gl_calls::SetMatrix(program, "uViewProjection", frame.viewProjection);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const auto count = static_cast<GLsizei>(vertices_.size());
    frame.Timed(count / 3, [&] { glDrawArrays(GL_TRIANGLES, 0, count); });
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace orbrace
