/*
 * Prepares mesh programs for drawing with one frame's camera, light and shadow map. The
 * constructor works out the light's direction and colour once, and Use sends them with the other
 * frame uniforms whenever the program changes. The frame is held by reference and must outlive the
 * binding.
 */
#include "platform/render/gl/GlLitBinding.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/gl/GlCalls.h"

namespace orbrace {

namespace {

// A disabled light keeps its direction and goes dark through LightColor instead.
glm::vec3 LightDirection(const Light* light) {
    return light != nullptr ? glm::normalize(light->Direction()) : glm::vec3(0.0f, -1.0f, 0.0f);
}

glm::vec3 LightColor(const Light* light) {
    return light != nullptr && light->Enabled()
               ? glm::vec3(light->color) * light->intensity * RenderSettings::LightTint()
               : glm::vec3(0.0f);
}

}  // namespace

GlLitBinding::GlLitBinding(const GlFrame& frame, GLuint shadowMap)
    : frame_(frame),
      shadowMap_(shadowMap),
      lightDirection_(LightDirection(frame.light)),
      lightColor_(LightColor(frame.light)) {}

// Remembers just the last program, so using A, B, A sends the frame uniforms three times. Another
// glUseProgram between two calls for the same program would go unnoticed here.
void GlLitBinding::Use(GlProgram& program, bool receiveShadows) {
    if (&program != bound_) {
        bound_ = &program;
        SetFrameUniforms(program);
    }
    // Set on every call, since two draws with one program can differ in receiveShadows.
    glUniform1f(program.Uniform("uShadowStrength"),
                frame_.shadowsOn && receiveShadows ? frame_.shadowStrength : 0.0f);
}

void GlLitBinding::SetFrameUniforms(GlProgram& program) {
    using gl_calls::SetMatrix;
    using gl_calls::SetVec3;
    glUseProgram(program.Id());
    SetMatrix(program, "uViewProjection", frame_.viewProjection);
    SetMatrix(program, "uLightViewProjection", frame_.lightViewProjection);
    SetVec3(program, "uLightDirection", lightDirection_);
    SetVec3(program, "uLightColor", lightColor_);
    SetVec3(program, "uAmbient", RenderSettings::AmbientColor());
    SetVec3(program, "uAmbientGround", RenderSettings::GroundAmbientColor());
    SetVec3(program, "uCameraPosition", frame_.camera->GetTransform().Position());
    glUniform1i(program.Uniform("_MainTex"), 0);
    glUniform1i(program.Uniform("uShadowMap"), 1);
    // Unit 1 stays active afterwards, so binding _MainTex needs unit 0 selected first.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
}

}  // namespace orbrace
