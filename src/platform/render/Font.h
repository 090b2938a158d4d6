#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/EnumTraits.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace orbrace {

class Font;

enum class LineAlignment { Left, Center, Right };
ORBRACE_ENUM_NAMES(LineAlignment, {"Left", LineAlignment::Left}, {"Center", LineAlignment::Center},
                   {"Right", LineAlignment::Right});

// A piece of text in one colour.
struct TextRun {
    std::string text;  // UTF-8
    glm::vec4 color{1.0f};
};

// One letter's quad, in pixels from the top-left corner of the laid-out block.
struct TextQuad {
    glm::vec2 min;
    glm::vec2 max;
    glm::vec2 uvMin;
    glm::vec2 uvMax;
    glm::vec4 color;
};

struct TextLayout {
    std::shared_ptr<Font> font;
    std::vector<TextQuad> quads;
    glm::vec2 size{0.0f};  // of the block, pixels
    std::vector<float> lineWidths;
    float fontSize = 0.0f;
};

// Signed-distance-field glyphs of one TrueType font in one atlas texture. Laying text out
// only measures a character and keeps its place in the atlas; its field is rasterised when
// the atlas is first asked for after that (text being drawn), so a headless run never
// rasterises a glyph. The atlas holds the distance in every channel: 0.5 (128) on the
// outline, rising inside. A font that cannot be read still lays text out, with
// boxes for letters, so a missing font shows rather than crashes.
class Font : public std::enable_shared_from_this<Font> {
public:
    struct Glyph {
        glm::vec2 offset{0.0f};  // from the pen on the baseline to the quad's top-left, em px
        glm::vec2 size{0.0f};    // quad size, em px
        glm::vec2 uvMin{0.0f};
        glm::vec2 uvMax{0.0f};
        float advance = 0.0f;  // em px
    };

    // Glyphs are rasterised at this pixel height (ascent minus descent).
    static constexpr float EM_PIXELS = 48.0f;
    // Distance range of the field on each side of the outline, in atlas pixels.
    static constexpr int SDF_PADDING = 5;
    static constexpr int ATLAS_SIZE = 1024;
    static constexpr const char* DEFAULT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Never fails: an unreadable file logs a warning and gives the box fallback.
    static std::shared_ptr<Font> Load(const std::string& path);
    // The font in the file, or null when it cannot be read; logs nothing.
    static std::shared_ptr<Font> TryLoad(const std::string& path);
    // A font that draws every letter as a box.
    static std::shared_ptr<Font> Boxes();
    // The game's font (the file named by ORBRACE_FONT, else one FontLocator finds), loaded
    // once.
    static std::shared_ptr<Font> Default();
    // The shared text look: white letters, black outline of width 0, dilate 0.
    static MaterialRef DefaultMaterial();

    bool IsFallback() const { return fallback_; }
    // With every glyph laid out so far rasterised into it.
    const TextureRef& Atlas();
    float Ascent() const { return ascent_; }          // em px above the baseline
    float LineHeight() const { return lineHeight_; }  // em px
    // The largest distance value inside any glyph so far (0.5..1): where the edge must rise
    // for every letter to vanish. The text shader maps "_FaceDilate" -1 to it.
    float DeepestInside();
    const Glyph& GetGlyph(char32_t codepoint);
    // Whether the font draws the character (false: it would show as a box).
    bool HasGlyph(char32_t codepoint) const;
    float Kerning(char32_t left, char32_t right) const;

    // Lays runs out at `pixelSize` (line height of ascent+descent, in pixels). Lines break
    // at '\n' and, when `maxWidth` > 0, between words that would pass it.
    TextLayout Layout(const std::vector<TextRun>& runs, float pixelSize,
                      LineAlignment alignment = LineAlignment::Left, float maxWidth = 0.0f);
    TextLayout Layout(std::string_view text, float pixelSize,
                      LineAlignment alignment = LineAlignment::Left,
                      const glm::vec4& color = glm::vec4(1.0f));
    // Width in pixels of a single line.
    float MeasureWidth(std::string_view text, float pixelSize);

private:
    struct Impl;
    // A glyph with its place in the atlas whose field is not drawn yet.
    struct PendingGlyph {
        int index;  // in the font
        glm::ivec2 at;
        glm::ivec2 size;
    };
    Font();
    bool Place(int width, int height, glm::ivec2& at);
    Glyph Measure(char32_t codepoint);
    Glyph FallbackGlyph(char32_t codepoint);
    void RasterisePending();

    std::unique_ptr<Impl> impl_;
    bool fallback_ = true;
    TextureRef atlas_;
    std::vector<uint8_t> pixels_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::vector<PendingGlyph> pending_;
    float ascent_ = EM_PIXELS * 0.8f;
    float lineHeight_ = EM_PIXELS * 1.17f;
    float scale_ = 1.0f;
    // Shelf packing of the atlas.
    int shelfX_ = 0;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
    bool atlasDirty_ = false;
    uint8_t deepest_ = 128;
};

// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace orbrace
