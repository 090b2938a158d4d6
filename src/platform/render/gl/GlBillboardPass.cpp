/*
 * Builds one list of world-space triangles for all live particles and sprites of a frame, with a
 * range for each particle system or sprite recording its texture, blend, depth and place in that
 * list. Draw gathers in scene order, sorts the ranges, uploads the vertices once and issues a draw
 * call per range. Ranges point into the vertices by index, so they can be reordered freely while
 * the vertices stay where they were appended. Init has to run before the first Draw, with the GL
 * context current.
 */
#include "platform/render/gl/GlBillboardPass.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/gl/GlCalls.h"

namespace orbrace {

void GlBillboardPass::Init() {
    vertexStream_.Init();
    GlSoftDot::DescribeVertex();
    // With no vertex array bound, attribute setup done elsewhere can't land in this pass's layout.
    glBindVertexArray(0);
}

void GlBillboardPass::Draw(GlResources& resources, GlFrame& frame) {
    vertices_.clear();
    ranges_.clear();
    const Transform& camera = frame.camera->GetTransform();
    const View view{camera.Position(), camera.Forward(), camera.Right(), camera.Up()};
    SceneManager& scenes = SceneManager::I();
    for (Component* member : scenes.Enabled<ParticleSystem>().InSceneOrder()) {
        const auto& system = static_cast<const ParticleSystem&>(*member);
        // An empty system would otherwise leave a range of zero vertices and cost a draw call.
        if (!system.Particles().empty()) {
            AddParticles(system, view, resources, *frame.stats);
        }
    }
    for (Component* member : scenes.Enabled<SpriteRenderer>().InSceneOrder()) {
        const auto& sprite = static_cast<const SpriteRenderer&>(*member);
        // Both blend modes weigh the source by its alpha, so a sprite at zero alpha is dropped
        // before it costs anything.
        if (sprite.Color().a > 0.0f) {
            AddSprite(sprite, view, resources);
        }
    }
    if (ranges_.empty()) {
        return;
    }
    // Sorting order outranks depth: ranges of (order, depth) (0, 5), (1, 20), (0, 9) are drawn as
    // (0, 9), (0, 5), (1, 20). The stable sort keeps ties as gathered, particle systems before
    // sprites and each in scene order, so equal ranges don't swap between frames.
    std::stable_sort(ranges_.begin(), ranges_.end(), [](const Range& a, const Range& b) {
        return a.order != b.order ? a.order < b.order : a.depth > b.depth;
    });
    vertexStream_.Upload(vertices_.data(), vertices_.size() * sizeof(Vertex));
    // Issue binds no vertex array itself, so it has to follow the upload directly.
    Issue(resources, frame);
}

// The corners must run around the outline: the two triangles share the diagonal from corner 0 to
// corner 2. Without an index buffer those two corners are stored twice, which makes six vertices.
void GlBillboardPass::AddQuad(const glm::vec3 corners[4], const glm::vec2 uvs[4],
                              const glm::vec4& color) {
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order) {
        vertices_.push_back({corners[i], uvs[i], color});
    }
}

// Each particle a square facing the camera; a system without a texture draws soft dots.
void GlBillboardPass::AddParticles(const ParticleSystem& system, const View& view,
                                   GlResources& resources, RenderStats& stats) {
    const TextureRef texture = system.material ? system.material->GetTexture("_MainTex") : nullptr;
    const glm::vec4 tint = system.material ? system.material->Color() : glm::vec4(1.0f);
    // The whole system sorts as one, by the depth of its object's origin; its particles are not
    // sorted among themselves. Its order is fixed at 0, so sprites with a negative sortingOrder go
    // below it and positive ones above.
    Range range{glm::dot(system.GetTransform().Position() - view.eye, view.forward),
                0,
                resources.TextureFor(texture),
                system.additive,
                texture == nullptr,
                static_cast<GLint>(vertices_.size()),
                0};
    // Corner 0 is the lower left and takes v = 1, so v = 0 is the upper edge of the square.
    const glm::vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (const ParticleSystem::Particle& p : system.Particles()) {
        const float half = system.SizeAt(p) * 0.5f;
        const glm::vec4 color = system.ColorAt(p.age / p.lifetime) * tint;
        if (range.softDot) {
            GlSoftDot::Append(vertices_, p.position, view.right, view.up, half, color);
            continue;
        }
        // The camera's own axes span the square, so it lies parallel to the screen wherever the
        // particle is.
        const glm::vec3 r = view.right * half;
        const glm::vec3 u = view.up * half;
        const glm::vec3 corners[4] = {p.position - r - u, p.position + r - u, p.position + r + u,
                                      p.position - r + u};
        AddQuad(corners, uvs, color);
    }
    stats.particlesDrawn += static_cast<int>(system.Particles().size());
    // Counted by difference, since a soft dot appends its own number of vertices. Ten textured
    // particles starting at vertex 12 end at 72, a count of 60.
    range.count = static_cast<GLsizei>(vertices_.size()) - range.first;
    ranges_.push_back(range);
}

// A sprite is a rectangle in its object's plane, flipped by its flags.
void GlBillboardPass::AddSprite(const SpriteRenderer& sprite, const View& view,
                                GlResources& resources) {
    const glm::mat4 model = sprite.GetTransform().LocalToWorldMatrix();
    const glm::vec2 half = sprite.LocalSize() * 0.5f;
    const glm::vec3 corners[4] = {glm::vec3(model * glm::vec4(-half.x, -half.y, 0, 1)),
                                  glm::vec3(model * glm::vec4(half.x, -half.y, 0, 1)),
                                  glm::vec3(model * glm::vec4(half.x, half.y, 0, 1)),
                                  glm::vec3(model * glm::vec4(-half.x, half.y, 0, 1))};
    // A flip swaps the texture coordinates and leaves the corners alone: with flipX, u runs from 1
    // to 0 across the same rectangle.
    const float u0 = sprite.flipX ? 1.0f : 0.0f;
    const float u1 = 1.0f - u0;
    const float vTop = sprite.flipY ? 1.0f : 0.0f;
    const float vBottom = 1.0f - vTop;
    const glm::vec2 uvs[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
    // The depth is that of the object's origin, the matrix's translation column. The range has to
    // be made before AddQuad, while the vertex count is still the index of its first vertex; 6 is
    // what AddQuad appends.
    const Range range{glm::dot(glm::vec3(model[3]) - view.eye, view.forward),
                      sprite.sortingOrder,
                      resources.TextureFor(sprite.Sprite()),
                      sprite.additive,
                      false,
                      static_cast<GLint>(vertices_.size()),
                      6};
    AddQuad(corners, uvs, sprite.Color());
    ranges_.push_back(range);
}

void GlBillboardPass::Issue(GlResources& resources, GlFrame& frame) {
    GlProgram& textured = resources.Billboard();
    GlProgram& softDot = resources.SoftDot();
    // The textured program comes last and so stays current, which the sampler uniform and the
    // starting value of bound below both rely on.
    for (GlProgram* program : {&softDot, &textured}) {
        glUseProgram(program->Id());
        gl_calls::SetMatrix(*program, "uViewProjection", frame.viewProjection);
    }
    glUniform1i(textured.Uniform("uTexture"), 0);
    const GlProgram* bound = &textured;
    // Meshes in front still hide the quads, but the quads write no depth, so they can blend over
    // one another. Culling is off because a sprite may be seen from behind.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    for (const Range& range : ranges_) {
        glBlendFunc(GL_SRC_ALPHA, range.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        const GlProgram* program = range.softDot ? &softDot : &textured;
        if (program != bound) {
            glUseProgram(program->Id());
            bound = program;
        }
        glBindTexture(GL_TEXTURE_2D, range.texture);
        frame.Timed(range.count / 3, [&] { glDrawArrays(GL_TRIANGLES, range.first, range.count); });
    }
    // glClear obeys the depth mask, so leaving it off would keep a later clear from resetting the
    // depth buffer.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace orbrace
