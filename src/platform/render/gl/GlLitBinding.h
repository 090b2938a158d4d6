#pragma once

// Backend-private: binds the mesh programs for the opaque and transparent passes with the
// frame's camera, light and shadow map, setting those uniforms once per program and pass.

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "platform/render/gl/GlFrame.h"
#include "platform/render/gl/GlProgram.h"

namespace orbrace {

class GlLitBinding {
public:
    GlLitBinding(const GlFrame& frame, GLuint shadowMap);

    // Makes the program current; the shadow strength follows the draw's receiveShadows.
    void Use(GlProgram& program, bool receiveShadows);

private:
    void SetFrameUniforms(GlProgram& program);

    const GlFrame& frame_;
    GLuint shadowMap_;
    glm::vec3 lightDirection_;
    glm::vec3 lightColor_;
    GlProgram* bound_ = nullptr;
};

}  // namespace orbrace
