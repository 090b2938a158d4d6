/*
 * Renders the scene's shadow casters into a square depth texture as seen from the light. Init
 * makes the texture and its framebuffer, Project works out the light's matrix and stores it in the
 * frame, and Draw fills the map with that matrix, so Project has to come before Draw. The lit
 * shaders must use the same matrix to look the map up.
 */
#include "platform/render/gl/GlShadowPass.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/gl/GlCalls.h"

namespace orbrace {

GlShadowPass::~GlShadowPass() {
    Delete();
}

void GlShadowPass::Delete() {
    glDeleteTextures(1, &depth_);
    if (fbo_ != 0) {
        glDeleteFramebuffers(1, &fbo_);
    }
    depth_ = 0;
    fbo_ = 0;
}

void GlShadowPass::Init(int size) {
    // A repeated call with the same size costs nothing; a new size replaces the map, and 0 or less
    // leaves none.
    if (size == size_ && depth_ != 0) {
        return;
    }
    Delete();
    size_ = size;
    if (size_ <= 0) {
        return;
    }
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size_, size_, 0, GL_DEPTH_COMPONENT,
                 GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a lookup return the result of a depth comparison, as sampler2DShadow requires: 1 where
    // the point is no farther from the light than the stored depth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    // There is no colour attachment, so drawing and reading colour are switched off for this
    // framebuffer.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Warning("The shadow map cannot be made; shadows are off");
        glDeleteFramebuffers(1, &fbo_);
        fbo_ = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlShadowPass::Draw(const GlMeshBatches& meshes, GlResources& resources, GlFrame& frame) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // The viewport stays at the map's size and culling stays off afterwards; later passes must set
    // their own.
    glViewport(0, 0, size_, size_);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths away from the light, more on steep slopes, so that lit surfaces do not
    // shadow themselves.
    glPolygonOffset(2.0f, 4.0f);
    DrawCasters(meshes, resources, frame);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The shadowed area is a square around the part of the ground in front of the camera.
void GlShadowPass::Project(const Light& light, const Camera& camera, GlFrame& frame) {
    const glm::vec3 direction = glm::normalize(light.Direction());
    // At a distance of 50 the centre lies 20 ahead of the camera, the square is 60 wide, and the
    // light's eye stands 100 back with its far plane at 200. The minimum of 1 keeps the box from
    // collapsing.
    const float range = std::max(light.shadowDistance, 1.0f);
    const Transform& view = camera.GetTransform();
    const glm::vec3 center = view.Position() + view.Forward() * (range * 0.4f);
    // A light within about 18 degrees of vertical would be nearly parallel to the usual up vector,
    // which lookAt cannot handle.
    const glm::vec3 up = std::abs(direction.y) > 0.95f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const float reach = range * 2.0f;
    const glm::mat4 lightView = glm::lookAt(center - direction * reach, center, up);
    const float half = range * 0.6f;
    frame.lightViewProjection =
        glm::ortho(-half, half, -half, half, 0.1f, reach * 2.0f) * lightView;
    frame.shadowsOn = true;
    frame.shadowStrength = std::clamp(light.shadowStrength, 0.0f, 1.0f);
}

void GlShadowPass::DrawCasters(const GlMeshBatches& meshes, GlResources& resources,
                               GlFrame& frame) {
    GlProgram& program = resources.Shadow();
    // The program must be bound before its uniform is set.
    glUseProgram(program.Id());
    gl_calls::SetMatrix(program, "uLightViewProjection", frame.lightViewProjection);
    for (const GlMeshBatches::Batch& batch : meshes.Casters()) {
        meshes.Draw(batch, resources, frame);
    }
}

}  // namespace orbrace
