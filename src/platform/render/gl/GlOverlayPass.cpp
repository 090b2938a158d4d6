/*
 * Turns the frame's overlay commands into one vertex list and a list of draw ranges, uploads the
 * vertices once, then issues one draw per range. Draw fills both lists in command order, so later
 * commands paint over earlier ones; texts get a range each, while neighbouring shapes can share
 * one. Ranges point back at the overlay's commands for clip and text uniforms, so the overlay must
 * stay unchanged until Draw returns. Init has to run first, as it sets up the vertex layout.
 */
#include "platform/render/gl/GlOverlayPass.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/Font.h"
#include "platform/render/Screen.h"
#include "platform/render/gl/GlCalls.h"

namespace orbrace {

void GlOverlayPass::Init() {
    using gl_calls::FloatAttribute;
    vertexStream_.Init();
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    FloatAttribute(0, 2, stride, offsetof(Vertex, position));
    FloatAttribute(1, 2, stride, offsetof(Vertex, uv));
    FloatAttribute(2, 4, stride, offsetof(Vertex, color));
    FloatAttribute(3, 2, stride, offsetof(Vertex, local));
    FloatAttribute(4, 3, stride, offsetof(Vertex, shape));
    glBindVertexArray(0);
}

void GlOverlayPass::Draw(const Overlay& overlay, GlResources& resources, GlFrame& frame) {
    const auto& commands = overlay.Commands();
    if (commands.empty()) {
        return;
    }
    vertices_.clear();
    ranges_.clear();
    for (const Overlay::Command& c : commands) {
        if (c.kind == Overlay::Command::Kind::Text) {
            AddText(c, resources);
        } else {
            AddShape(c, resources);
        }
    }
    const int height = Screen::Height();
    vertexStream_.Upload(vertices_.data(), vertices_.size() * sizeof(Vertex));
    SetState(resources, Screen::Width(), height);
    // SetState leaves the text program current, so starting from 0, which no linked program has,
    // makes the first range select its own.
    GLuint bound = 0;
    for (const Range& range : ranges_) {
        Clip(range.command->clip, height);
        GlProgram& program = range.text ? resources.Text() : resources.Overlay();
        if (program.Id() != bound) {
            bound = program.Id();
            glUseProgram(bound);
        }
        if (range.text) {
            SetTextUniforms(program, *range.command);
        }
        glBindTexture(GL_TEXTURE_2D, range.texture);
        frame.Timed(range.count / 3, [&] { glDrawArrays(GL_TRIANGLES, range.first, range.count); });
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

// Two triangles; each corner knows where it lies from the quad's centre, which the
// fragment shader rounds the corners with.
void GlOverlayPass::AddQuad(const glm::vec4& rect, const glm::vec4& uvRect, const glm::vec4& color,
                            float radius) {
    // A rect of (10, 20, 100, 40) gives h = (50, 20) and corners from (10, 20) to (110, 60), with
    // local running from (-50, -20) to (50, 20).
    const glm::vec2 h{rect.z * 0.5f, rect.w * 0.5f};
    const glm::vec3 shape{h, radius};
    const glm::vec2 p0{rect.x, rect.y};
    const glm::vec2 p1{rect.x + rect.z, rect.y + rect.w};
    const auto corner = [&](const glm::vec2& p, const glm::vec2& uv, const glm::vec2& local) {
        vertices_.push_back({p, uv, color, local, shape});
    };
    corner(p0, {uvRect.x, uvRect.y}, -h);
    corner({p1.x, p0.y}, {uvRect.z, uvRect.y}, {h.x, -h.y});
    corner(p1, {uvRect.z, uvRect.w}, h);
    corner(p0, {uvRect.x, uvRect.y}, -h);
    corner(p1, {uvRect.z, uvRect.w}, h);
    corner({p0.x, p1.y}, {uvRect.x, uvRect.w}, {-h.x, h.y});
}

// A text is a draw of its own: its uniforms come from its material.
void GlOverlayPass::AddText(const Overlay::Command& c, GlResources& resources) {
    const auto first = static_cast<GLint>(vertices_.size());
    const glm::vec2 origin{c.rect.x, c.rect.y};
    for (const TextQuad& q : c.text->quads) {
        AddQuad({origin + q.min, q.max - q.min}, {q.uvMin, q.uvMax}, q.color, 0.0f);
    }
    // Without a font TextureFor receives null and returns the white texture. A text without quads
    // still adds a range, of count 0.
    const GLuint atlas = resources.TextureFor(c.text->font ? c.text->font->Atlas() : nullptr);
    ranges_.push_back({true, atlas, &c, first, static_cast<GLsizei>(vertices_.size()) - first});
}

// Rectangles and images join the previous draw when texture and clip are the same.
void GlOverlayPass::AddShape(const Overlay::Command& c, GlResources& resources) {
    const auto first = static_cast<GLint>(vertices_.size());
    const GLuint texture = c.kind == Overlay::Command::Kind::Image ? resources.TextureFor(c.texture)
                                                                   : resources.WhiteTexture();
    AddQuad(c.rect, c.uvRect, c.color, c.cornerRadius);
    Range* last = ranges_.empty() ? nullptr : &ranges_.back();
    // Only the latest range is a candidate: joining an older one would draw this quad beneath
    // whatever came between. The merged range keeps its first command, whose clip equals this
    // one's.
    if (last != nullptr && !last->text && last->texture == texture &&
        last->command->clip == c.clip) {
        last->count += 6;
    } else {
        ranges_.push_back({false, texture, &c, first, 6});
    }
}

void GlOverlayPass::SetState(GlResources& resources, int width, int height) {
    // Bottom is the window height and top is 0, so y grows downwards: pixel (0, 0) lands in the
    // upper left corner.
    const glm::mat4 projection =
        glm::ortho(0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: source alpha 0.5 over 1
    // gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    // Uniforms belong to a program, so both need the projection and the sampler.
    for (GlProgram* p : {&resources.Overlay(), &resources.Text()}) {
        glUseProgram(p->Id());
        gl_calls::SetMatrix(*p, "uProjection", projection);
        glUniform1i(p->Uniform("uTexture"), 0);
    }
}

// Overlay clips are top-down window pixels; the scissor box counts from the bottom.
void GlOverlayPass::Clip(const glm::vec4& clip, int height) {
    // A clip with neither a positive width nor a positive height means no clipping. In a window
    // 720 high, the clip (10, 20, 200, 100) starts at 720 - 20 - 100 = 600 from the bottom.
    if (clip.z > 0.0f || clip.w > 0.0f) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(clip.x),
                  static_cast<GLint>(static_cast<float>(height) - clip.y - clip.w),
                  static_cast<GLsizei>(clip.z), static_cast<GLsizei>(clip.w));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

void GlOverlayPass::SetTextUniforms(GlProgram& program, const Overlay::Command& command) {
    // Text commands must carry a non-null material.
    const Material& m = *command.material;
    glUniform4fv(program.Uniform("_FaceColor"), 1, glm::value_ptr(m.GetColor("_FaceColor")));
    glUniform4fv(program.Uniform("_OutlineColor"), 1,
                 glm::value_ptr(m.HasColor("_OutlineColor") ? m.GetColor("_OutlineColor")
                                                            : glm::vec4(0, 0, 0, 1)));
    glUniform1f(program.Uniform("_FaceDilate"), m.GetFloat("_FaceDilate"));
    glUniform1f(program.Uniform("_OutlineWidth"), m.GetFloat("_OutlineWidth"));
    glUniform1f(program.Uniform("uOpacity"), command.color.a);
    const auto& font = command.text->font;
    glUniform1f(program.Uniform("uDeepest"), font ? font->DeepestInside() : 1.0f);
}

}  // namespace orbrace
