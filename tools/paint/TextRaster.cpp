/*
 * Turns a line of text into per-pixel coverage with stb_truetype. Draw does nothing until a Load
 * has succeeded; then it measures the whole line, finds its left edge and merges the letters'
 * bitmaps one by one into the caller's image.
 */
#include "paint/TextRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace orbrace::tools {

struct TextRaster::Font {
    std::vector<uint8_t> data;  // stb_truetype reads the file's bytes in place
    stbtt_fontinfo info{};
};

TextRaster::TextRaster() = default;
TextRaster::~TextRaster() = default;

bool TextRaster::Load(const std::string& ttfPath) {
    std::ifstream in(ttfPath, std::ios::binary);
    auto font = std::make_unique<Font>();
    font->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The header of a TrueType file takes 12 bytes, and stb_truetype reads it without knowing the
    // buffer's length. An unreadable file gives an empty buffer and stops here too.
    if (font->data.size() < 12 ||
        stbtt_InitFont(&font->info, font->data.data(),
                       stbtt_GetFontOffsetForIndex(font->data.data(), 0)) == 0) {
        return false;
    }
    // Only the pointer moves, so `info` keeps pointing at valid bytes. A failed load returns
    // before this and keeps the earlier font.
    font_ = std::move(font);
    return true;
}

void TextRaster::Draw(const char* text, float pixelHeight, int centreX, int baselineY,
                      float extraSpacing, std::vector<float>& coverage, int width,
                      int height) const {
    if (!font_) {
        return;
    }
    const stbtt_fontinfo& font = font_->info;
    const float scale = stbtt_ScaleForPixelHeight(&font, pixelHeight);
    const auto advanceOf = [&](char c) {
        int advance = 0;
        int bearing = 0;
        stbtt_GetCodepointHMetrics(&font, c, &advance, &bearing);
        return static_cast<float>(advance) * scale + extraSpacing;
    };
    // Each letter adds a gap after it, but the last needs none: three letters of 10 pixels with
    // spacing 2 give -2 + 36 = 34.
    float total = -extraSpacing;
    for (const char* c = text; *c != '\0'; ++c) {
        total += advanceOf(*c);
    }
    float penX = static_cast<float>(centreX) - total / 2.0f;
    for (const char* c = text; *c != '\0'; ++c) {
        int w = 0;
        int h = 0;
        int xoff = 0;
        int yoff = 0;
        unsigned char* bitmap =
            stbtt_GetCodepointBitmap(&font, scale, scale, *c, &w, &h, &xoff, &yoff);
        // Only the drawn position is rounded; penX keeps its fraction, so rounding errors do not
        // add up along the line.
        const int left = static_cast<int>(std::lround(penX)) + xoff;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int px = left + x;
                const int py = baselineY + yoff + y;
                // Pixels outside the image are dropped, so text may overhang its edges.
                if (px >= 0 && py >= 0 && px < width && py < height) {
                    float& v = coverage[static_cast<size_t>(py * width + px)];
                    v = std::max(v, bitmap[y * w + x] / 255.0f);
                }
            }
        }
        stbtt_FreeBitmap(bitmap, nullptr);
        penX += advanceOf(*c);
    }
}

}  // namespace orbrace::tools
