/*
 * Draws the sky with a single three-vertex triangle, coloured from a material and the frame's
 * light. Draw sets the depth, culling and blending state first, then makes the program current
 * before any uniform is uploaded, because glUniform calls write to the program in use. SetColors
 * and SetShape fill in a fallback for each property the material lacks, so a partial material
 * still works.
 */
#include "platform/render/gl/GlSkyPass.h"

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/gl/GlCalls.h"

namespace orbrace {

void GlSkyPass::Draw(GlResources& resources, GlFrame& frame) {
    using gl_calls::SetMatrix;
    using gl_calls::SetVec3;
    MaterialRef sky = RenderSettings::Skybox();
    if (!sky) {
        sky = RenderSettings::DefaultSkybox();
    }
    SetState();
    GlProgram& program = resources.Sky();
    const Light* light = frame.light;
    glUseProgram(program.Id());
    SetMatrix(program, "uInverseViewProjection", glm::inverse(frame.viewProjection));
    SetVec3(program, "uCameraPosition", frame.camera->GetTransform().Position());
    // With no light the direction is a plain unit vector straight down, so the uniform is still
    // valid.
    SetVec3(program, "uLightDirection",
            light != nullptr ? glm::normalize(light->Direction()) : glm::vec3(0.0f, -1.0f, 0.0f));
    SetColors(program, *sky, light);
    SetShape(program, *sky);
    glBindVertexArray(resources.EmptyVao());
    frame.Timed(1, [&] { glDrawArrays(GL_TRIANGLES, 0, 3); });
    // Depth writes must come back on, since glClear also obeys the depth mask; culling and
    // blending stay off.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

// Drawn after the opaque meshes at the far plane, so that only the pixels they left empty
// run its shader (a software rasteriser pays for every shaded pixel).
void GlSkyPass::SetState() {
    glEnable(GL_DEPTH_TEST);
    // A fragment at the far plane has depth 1, equal to a buffer cleared to 1: it passes GL_LEQUAL
    // but would fail GL_LESS.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
}

void GlSkyPass::SetColors(GlProgram& program, const Material& sky, const Light* light) {
    // One name serves as both the material property and the shader uniform, so the two must match.
    const auto color = [&](const char* name, const glm::vec4& fallback) {
        glUniform4fv(program.Uniform(name), 1,
                     glm::value_ptr(sky.HasColor(name) ? sky.GetColor(name) : fallback));
    };
    color("_TopColor", {0.22f, 0.42f, 0.78f, 1.0f});
    color("_HorizonColor", {0.78f, 0.86f, 0.95f, 1.0f});
    color("_BottomColor", {0.36f, 0.36f, 0.40f, 1.0f});
    // The product is not clamped: colour (1, 0.5, 0) at intensity 2 with a tint of 1 gives (2, 1,
    // 0).
    color("_SunColor", light != nullptr ? glm::vec4(glm::vec3(light->color) * light->intensity *
                                                        RenderSettings::LightTint(),
                                                    1.0f)
                                        : glm::vec4(0.0f));
}

void GlSkyPass::SetShape(GlProgram& program, const Material& sky) {
    glUniform1f(program.Uniform("_Exponent"),
                sky.HasFloat("_Exponent") ? sky.GetFloat("_Exponent") : 0.6f);
    glUniform1f(program.Uniform("_SunSize"),
                sky.HasFloat("_SunSize") ? sky.GetFloat("_SunSize") : 0.03f);
}

}  // namespace orbrace
