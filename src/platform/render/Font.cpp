/*
 * Turns TrueType outlines into distance-field glyphs in one atlas, and text into coloured quads
 * that point into it. Layout decodes the runs and asks GetGlyph for each letter; on first use that
 * goes to Measure, or to FallbackGlyph for a box, and Place reserves the atlas room. Measured
 * glyphs wait in pending_ until Atlas or DeepestInside calls RasterisePending, which draws them
 * into pixels_ and uploads the texture. A place never moves once given, so the UVs in earlier
 * layouts stay valid as the atlas fills.
 */
#include "platform/render/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/log/Log.h"
#include "platform/render/FontLocator.h"

#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace orbrace {

// The stbtt_fontinfo keeps a pointer into data, so the bytes must stay unchanged and alive for as
// long as info is used.
struct Font::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

namespace {

uint32_t ReadBe32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
}

// stb_truetype reads wherever the file's offsets point. Before it sees the bytes, the first
// font's table directory and every table it lists must lie inside them; -1 when they do not.
int64_t CheckedFontOffset(const std::vector<unsigned char>& data) {
    const size_t size = data.size();
    size_t start = 0;
    if (size >= 16 && std::equal(data.begin(), data.begin() + 4, "ttcf")) {
        // A collection: the first font's offset follows the count.
        start = ReadBe32(data.data() + 12);
    }
    // Testing start > size first keeps the unsigned subtraction from wrapping; 12 bytes is the
    // header before the table records.
    if (start > size || size - start < 12) {
        return -1;
    }
    const size_t tables = (static_cast<size_t>(data[start + 4]) << 8) | data[start + 5];
    // Each record takes 16 bytes, so a font with 10 tables at offset 0 needs 12 + 160 = 172 bytes
    // for its directory.
    const size_t directoryEnd = start + 12 + tables * 16;
    if (tables == 0 || directoryEnd > size) {
        return -1;
    }
    for (size_t record = start + 12; record < directoryEnd; record += 16) {
        // Both values are widened to 64 bits so that their sum cannot wrap round and pass the size
        // test.
        const uint64_t offset = ReadBe32(data.data() + record + 8);
        const uint64_t length = ReadBe32(data.data() + record + 12);
        if (offset + length > size) {
            return -1;
        }
    }
    // This also gives -1 when the signature is not one stb_truetype knows, so the caller has a
    // single failure value to test.
    return stbtt_GetFontOffsetForIndex(data.data(), 0);
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the number of continuation bytes; -1 marks a byte that
        // cannot start a character.
        int extra = b < 0x80           ? 0
                    : (b >> 5) == 0x6  ? 1
                    : (b >> 4) == 0xE  ? 2
                    : (b >> 3) == 0x1E ? 3
                                       : -1;
        // A sequence cut off by the end of the text is replaced here, before the loop below could
        // read past it.
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload. For C3 A9, extra is 1 and the mask 0x1F, giving
        // 3; then 3 << 6 | 0x29 is U+00E9.
        char32_t cp = extra == 0 ? b : (b & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            ok = ok && (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a bad sequence only the lead byte is skipped, so a valid character right behind it
        // is still decoded.
        i += ok ? static_cast<size_t>(extra) + 1 : 1;
    }
    return out;
}

// Every font starts as a box font with a blank atlas; TryLoad clears fallback_ only once the file
// has been parsed.
Font::Font() : impl_(std::make_unique<Impl>()) {
    pixels_.assign(static_cast<size_t>(ATLAS_SIZE) * ATLAS_SIZE * 4, 0);
    atlas_ = std::make_shared<Texture>(ATLAS_SIZE, ATLAS_SIZE, pixels_, "(font atlas)");
}

Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path) {
    if (auto font = TryLoad(path)) {
        return font;
    }
    Log::Warning("Font {} cannot be read; letters are shown as boxes", path);
    return Boxes();
}

std::shared_ptr<Font> Font::Boxes() {
    // The constructor is private, which rules out std::make_shared here.
    return std::shared_ptr<Font>(new Font());
}

std::shared_ptr<Font> Font::TryLoad(const std::string& path) {
    std::shared_ptr<Font> font(new Font());
    std::ifstream in(path, std::ios::binary);
    if (in) {
        font->impl_->data.assign(std::istreambuf_iterator<char>(in),
                                 std::istreambuf_iterator<char>());
    }
    const unsigned char* data = font->impl_->data.data();
    // A file that did not open leaves data empty, which fails this check like a damaged one, so
    // both end in the same null result.
    const int64_t offset = CheckedFontOffset(font->impl_->data);
    if (offset < 0 || stbtt_InitFont(&font->impl_->info, data, static_cast<int>(offset)) == 0) {
        return nullptr;
    }
    font->fallback_ = false;
    font->scale_ = stbtt_ScaleForPixelHeight(&font->impl_->info, EM_PIXELS);
    int ascent = 0;
    int descent = 0;
    int gap = 0;
    stbtt_GetFontVMetrics(&font->impl_->info, &ascent, &descent, &gap);
    font->ascent_ = static_cast<float>(ascent) * font->scale_;
    // The descent is negative in stb_truetype, so subtracting it adds to the height. With ascent
    // 1900, descent -500 and gap 0 the scale is 48 / 2400 = 0.02, ascent_ is 38 and lineHeight_ is
    // 48.
    font->lineHeight_ = static_cast<float>(ascent - descent + gap) * font->scale_;
    return font;
}

std::shared_ptr<Font> Font::Default() {
    // The search runs on the first call only; later changes to the environment or the installed
    // fonts have no effect in this process.
    static const std::shared_ptr<Font> font = FontLocator().LoadGameFont();
    return font;
}

MaterialRef Font::DefaultMaterial() {
    // All callers get this one material, so a change made through it shows in every text that uses
    // it.
    static const MaterialRef material = [] {
        auto m = std::make_shared<Material>("Text", "DejaVu Sans SDF");
        m->SetColor("_FaceColor", glm::vec4(1.0f));
        m->SetColor("_OutlineColor", glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
        m->SetFloat("_FaceDilate", 0.0f);
        m->SetFloat("_OutlineWidth", 0.0f);
        return m;
    }();
    return material;
}

// Fills the atlas in shelves from left to right, each as high as its tallest entry, with one pixel
// between neighbours. With shelfX_ at 1000, a width of 40 would pass 1024 and opens a new shelf.
// When it returns false, `at` is not written.
bool Font::Place(int width, int height, glm::ivec2& at) {
    if (shelfX_ + width > ATLAS_SIZE) {
        shelfX_ = 0;
        shelfY_ += shelfHeight_ + 1;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height > ATLAS_SIZE || width > ATLAS_SIZE) {
        return false;
    }
    at = {shelfX_, shelfY_};
    shelfX_ += width + 1;
    shelfHeight_ = std::max(shelfHeight_, height);
    return true;
}

namespace {

// Copies a w x h field whose rows are `stride` bytes apart into the atlas at `at`.
void Blit(std::vector<uint8_t>& atlas, glm::ivec2 at, int w, int h, int stride,
          const unsigned char* sdf, uint8_t& deepest) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Four bytes per texel, rows of ATLAS_SIZE texels; the loops do no bounds check, so
            // the caller must pass a rectangle that Place granted.
            const size_t i =
                (static_cast<size_t>(at.y + y) * Font::ATLAS_SIZE + static_cast<size_t>(at.x + x)) *
                4;
            const unsigned char v = sdf[y * stride + x];
            atlas[i] = atlas[i + 1] = atlas[i + 2] = atlas[i + 3] = v;
            // Keeps the highest value over all glyphs drawn so far, which DeepestInside reports.
            deepest = std::max(deepest, v);
        }
    }
}

}  // namespace

Font::Glyph Font::FallbackGlyph(char32_t codepoint) {
    Glyph g;
    g.advance = EM_PIXELS * 0.6f;
    if (codepoint == U' ' || codepoint == U'\t') {
        return g;
    }
    // A box 0.45 x 0.65 em standing on the baseline, as a distance field of its own.
    const int boxW = static_cast<int>(EM_PIXELS * 0.45f);
    // At 48 em pixels the box is 21 x 31 after truncation, and 31 x 41 with the padding on both
    // sides.
    const int boxH = static_cast<int>(EM_PIXELS * 0.65f);
    const int w = boxW + 2 * SDF_PADDING;
    const int h = boxH + 2 * SDF_PADDING;
    glm::ivec2 at;
    // Without room the glyph keeps its advance but has size zero, so Layout leaves a gap of the
    // right width.
    if (!Place(w, h, at)) {
        return g;
    }
    std::vector<unsigned char> sdf(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Distance from the pixel's centre to the box edge along each axis, negative inside;
            // the larger of the two decides.
            const float dx = std::abs(static_cast<float>(x) + 0.5f - w * 0.5f) - boxW * 0.5f;
            const float dy = std::abs(static_cast<float>(y) + 0.5f - h * 0.5f) - boxH * 0.5f;
            const float outside = std::max(dx, dy);
            // Each pixel of distance is worth 25.6: the edge gives 128, 5 pixels outside gives 0,
            // and the middle, 10.5 pixels deep, is clamped to 255.
            const float v = 128.0f - outside * 128.0f / SDF_PADDING;
            sdf[static_cast<size_t>(y * w + x)] =
                static_cast<unsigned char>(std::clamp(v, 0.0f, 255.0f));
        }
    }
    Blit(pixels_, at, w, h, w, sdf.data(), deepest_);
    // Boxes are drawn at once and never enter pending_, so this flag alone makes the next
    // RasterisePending upload them.
    atlasDirty_ = true;
    // 0.075 em is half of what the 0.45 em box leaves of the 0.6 em advance, which centres it. y
    // points down, so the top edge is negative.
    g.offset = {EM_PIXELS * 0.075f - SDF_PADDING, -static_cast<float>(boxH) - SDF_PADDING};
    g.size = {static_cast<float>(w), static_cast<float>(h)};
    g.uvMin = glm::vec2(at) / static_cast<float>(ATLAS_SIZE);
    g.uvMax = glm::vec2(at + glm::ivec2(w, h)) / static_cast<float>(ATLAS_SIZE);
    return g;
}

// The glyph's box is the one stbtt_GetGlyphSDF makes: the bitmap box grown by the padding.
Font::Glyph Font::Measure(char32_t codepoint) {
    stbtt_fontinfo& info = impl_->info;
    const auto cp = static_cast<int>(codepoint);
    const int index = stbtt_FindGlyphIndex(&info, cp);
    // Index 0 means that the font lacks the character.
    if (index == 0 && codepoint != U' ') {
        return FallbackGlyph(codepoint);
    }
    Glyph g;
    int advance = 0;
    int bearing = 0;
    stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
    g.advance = static_cast<float>(advance) * scale_;
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    stbtt_GetGlyphBitmapBoxSubpixel(&info, index, scale_, scale_, 0.0f, 0.0f, &x0, &y0, &x1, &y1);
    if (x0 == x1 || y0 == y1) {
        return g;  // a blank such as the space
    }
    // A 20 x 35 bitmap box needs a 30 x 45 place.
    const int w = x1 - x0 + 2 * SDF_PADDING;
    const int h = y1 - y0 + 2 * SDF_PADDING;
    glm::ivec2 at;
    if (!Place(w, h, at)) {
        Log::Warning("The font atlas is full; U+{:04X} is not shown",
                     static_cast<unsigned>(codepoint));
        // GetGlyph caches this empty glyph too, so the warning comes once per character and not
        // with each layout.
        return g;
    }
    // Only the place is queued. Everything a layout needs is known from the box, so measuring text
    // costs no rasterising.
    pending_.push_back({index, at, {w, h}});
    g.offset = {static_cast<float>(x0 - SDF_PADDING), static_cast<float>(y0 - SDF_PADDING)};
    g.size = {static_cast<float>(w), static_cast<float>(h)};
    g.uvMin = glm::vec2(at) / static_cast<float>(ATLAS_SIZE);
    g.uvMax = glm::vec2(at + glm::ivec2(w, h)) / static_cast<float>(ATLAS_SIZE);
    return g;
}

void Font::RasterisePending() {
    for (const PendingGlyph& p : pending_) {
        int w = 0;
        int h = 0;
        int xoff = 0;
        int yoff = 0;
        // 128 is the value on the outline and 128 / 5 = 25.6 the change per pixel, the same scale
        // FallbackGlyph uses, so one shader threshold fits both.
        unsigned char* sdf = stbtt_GetGlyphSDF(&impl_->info, scale_, p.index, SDF_PADDING, 128,
                                               128.0f / SDF_PADDING, &w, &h, &xoff, &yoff);
        if (sdf == nullptr) {
            // The reserved place stays zero, which reads as fully outside, so the letter is
            // invisible.
            continue;
        }
        // Measure sized the place with the same box; never write past it.
        Blit(pixels_, p.at, std::min(w, p.size.x), std::min(h, p.size.y), w, sdf, deepest_);
        stbtt_FreeSDF(sdf, nullptr);
        atlasDirty_ = true;
    }
    pending_.clear();
    if (atlasDirty_) {
        // The whole atlas is uploaded once after the batch, however many glyphs were added.
        atlas_->SetPixels(ATLAS_SIZE, ATLAS_SIZE, pixels_);
        atlasDirty_ = false;
    }
}

const TextureRef& Font::Atlas() {
    RasterisePending();
    return atlas_;
}

float Font::DeepestInside() {
    // deepest_ only grows while fields are drawn, so waiting glyphs must be rasterised before it
    // is read.
    RasterisePending();
    return static_cast<float>(deepest_) / 255.0f;
}

// Each character is measured and placed once. References into an unordered_map survive rehashing,
// so a returned glyph stays valid while others are added.
const Font::Glyph& Font::GetGlyph(char32_t codepoint) {
    auto it = glyphs_.find(codepoint);
    if (it != glyphs_.end()) {
        return it->second;
    }
    Glyph g = fallback_ ? FallbackGlyph(codepoint) : Measure(codepoint);
    return glyphs_.emplace(codepoint, g).first->second;
}

bool Font::HasGlyph(char32_t codepoint) const {
    // A box font never initialised info, so fallback_ has to be tested before stb_truetype is
    // called.
    return !fallback_ && stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint)) != 0;
}

float Font::Kerning(char32_t left, char32_t right) const {
    if (fallback_) {
        return 0.0f;
    }
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left),
                                                            static_cast<int>(right))) *
           scale_;
}

TextLayout Font::Layout(std::string_view text, float pixelSize, LineAlignment alignment,
                        const glm::vec4& color) {
    return Layout({TextRun{std::string(text), color}}, pixelSize, alignment);
}

float Font::MeasureWidth(std::string_view text, float pixelSize) {
    // Goes through a full layout, so it also reserves atlas places for new characters. Text
    // containing '\n' gives the width of its first line.
    const TextLayout layout = Layout(text, pixelSize);
    return layout.lineWidths.empty() ? 0.0f : layout.lineWidths.front();
}

TextLayout Font::Layout(const std::vector<TextRun>& runs, float pixelSize, LineAlignment alignment,
                        float maxWidth) {
    struct Letter {
        char32_t cp;
        glm::vec4 color;
    };
    // The runs are joined into one list of coloured letters, so kerning and wrapping work across a
    // change of colour.
    std::vector<Letter> letters;
    for (const TextRun& run : runs) {
        for (char32_t cp : DecodeUtf8(run.text)) {
            letters.push_back({cp, run.color});
        }
    }
    // Glyph metrics are in em pixels; at a pixelSize of 24, k is 0.5.
    const float k = pixelSize / EM_PIXELS;
    // Break into lines of letter ranges, measuring in em pixels.
    struct Line {
        size_t begin;
        size_t end;
        float width;
    };
    std::vector<Line> lines;
    size_t begin = 0;
    float pen = 0.0f;
    // SIZE_MAX means that the current line has no space to wrap at yet.
    size_t lastSpace = SIZE_MAX;
    // The extra pass at letters.size() closes the last line, so empty text still gives one line of
    // width 0.
    for (size_t i = 0; i <= letters.size(); ++i) {
        if (i == letters.size() || letters[i].cp == U'\n') {
            lines.push_back({begin, i, pen});
            begin = i + 1;
            pen = 0.0f;
            lastSpace = SIZE_MAX;
            continue;
        }
        const float step = GetGlyph(letters[i].cp).advance +
                           (i > begin ? Kerning(letters[i - 1].cp, letters[i].cp) : 0.0f);
        // A word with no space before it on its line is not broken and may run past maxWidth.
        if (maxWidth > 0.0f && (pen + step) * k > maxWidth && lastSpace != SIZE_MAX) {
            // Wrap at the last space: re-measure the part that moves down.
            lines.push_back({begin, lastSpace, 0.0f});
            begin = lastSpace + 1;
            lastSpace = SIZE_MAX;
            // The loop's ++i resumes at begin. In "aa bb" wrapped at index 2, the first line is
            // letters 0 to 1 and the next starts at 3; the space belongs to neither.
            i = begin - 1;
            pen = 0.0f;
            continue;
        }
        if (letters[i].cp == U' ') {
            lastSpace = i;
        }
        pen += step;
    }
    TextLayout layout;
    // Keeps the font and its atlas alive as long as the layout; it requires a font owned by a
    // shared_ptr, as the factories return.
    layout.font = shared_from_this();
    layout.fontSize = pixelSize;
    // Final widths are taken here, in pixels, because wrapped lines were stored with width 0.
    for (Line& line : lines) {
        float w = 0.0f;
        for (size_t i = line.begin; i < line.end; ++i) {
            w += GetGlyph(letters[i].cp).advance +
                 (i > line.begin ? Kerning(letters[i - 1].cp, letters[i].cp) : 0.0f);
        }
        line.width = w * k;
        layout.lineWidths.push_back(line.width);
        layout.size.x = std::max(layout.size.x, line.width);
    }
    // Lines align within maxWidth if given, else within the widest line. In a 200 pixel box a 120
    // pixel line starts at 40 centred or 80 on the right. layout.size.x stays the widest line
    // either way.
    const float boxWidth = maxWidth > 0.0f ? maxWidth : layout.size.x;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        float x = alignment == LineAlignment::Left     ? 0.0f
                  : alignment == LineAlignment::Center ? (boxWidth - line.width) * 0.5f
                                                       : boxWidth - line.width;
        // The first baseline lies one ascent below the top of the block, and each further line one
        // lineHeight_ lower.
        const float baseline = (ascent_ + static_cast<float>(li) * lineHeight_) * k;
        for (size_t i = line.begin; i < line.end; ++i) {
            if (i > line.begin) {
                x += Kerning(letters[i - 1].cp, letters[i].cp) * k;
            }
            const Glyph& g = GetGlyph(letters[i].cp);
            // Blanks and glyphs without atlas room add no quad, so quads can be fewer than letters
            // and must not be indexed by letter.
            if (g.size.x > 0.0f) {
                const glm::vec2 min{x + g.offset.x * k, baseline + g.offset.y * k};
                layout.quads.push_back({min, min + g.size * k, g.uvMin, g.uvMax, letters[i].color});
            }
            x += g.advance * k;
        }
    }
    layout.size.y = static_cast<float>(lines.size()) * lineHeight_ * k;
    return layout;
}

}  // namespace orbrace
