/*
 * Paints the frames of an animated logo: a glowing orb grows from a spark, sends out a ring of
 * light, and a name and tagline appear below it. What does not change with time is prepared once:
 * the constructor fills sky_, and LoadFont has Rasterise turn the texts into coverage images.
 * Paint then derives a frame from its time alone, passing each sky pixel through Orb and laying
 * the letters and the tagline over it. LoadFont must come before Paint for the texts to show.
 */
#include "logo/LogoPainter.h"

#include <algorithm>
#include <cmath>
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

namespace {

constexpr const char* NAME = "QUIRO";
// The spaces are characters of their own and widen the gaps between the letters.
constexpr const char* TAGLINE = "S T U D I O";

float Smooth(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return static_cast<float>(t * t * (3.0 - 2.0 * t));
}

// Eases from 0 to 1 but overshoots on the way: OutBack(0.5) is about 1.09 and the peak, near t =
// 0.58, is about 1.1.
float OutBack(float t) {
    const float c1 = 1.70158f;
    const float c3 = c1 + 1.0f;
    const float u = t - 1.0f;
    return 1.0f + c3 * u * u * u + c1 * u * u;
}

// Three box blurs approximate a gaussian of about `radius` pixels.
std::vector<float> Blur(std::vector<float> image, int width, int height, int radius) {
    // The image came in by value, so the caller's picture is untouched. Each pass blurs the rows
    // from image into tmp and then the columns from tmp back into image.
    std::vector<float> tmp(image.size());
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y) {
            // A running sum over 2 * radius + 1 pixels, with the border pixel repeated outside the
            // picture. Sliding it keeps the cost per pixel the same for any radius.
            float sum = 0.0f;
            for (int x = -radius; x <= radius; ++x) {
                sum += image[static_cast<size_t>(y * width + std::clamp(x, 0, width - 1))];
            }
            for (int x = 0; x < width; ++x) {
                tmp[static_cast<size_t>(y * width + x)] = sum / static_cast<float>(2 * radius + 1);
                // Moves the window on to x + 1. With radius 2 at x = 5 it covers 3 to 7, so pixel
                // 8 enters and pixel 3 leaves.
                sum += image[static_cast<size_t>(y * width + std::min(x + radius + 1, width - 1))];
                sum -= image[static_cast<size_t>(y * width + std::max(x - radius, 0))];
            }
        }
        for (int x = 0; x < width; ++x) {
            float sum = 0.0f;
            for (int y = -radius; y <= radius; ++y) {
                sum += tmp[static_cast<size_t>(std::clamp(y, 0, height - 1) * width + x)];
            }
            for (int y = 0; y < height; ++y) {
                image[static_cast<size_t>(y * width + x)] =
                    sum / static_cast<float>(2 * radius + 1);
                sum += tmp[static_cast<size_t>(std::min(y + radius + 1, height - 1) * width + x)];
                sum -= tmp[static_cast<size_t>(std::max(y - radius, 0) * width + x)];
            }
        }
    }
    return image;
}

// Draws `text` centred on (centreX, baselineY) into per-character coverage images.
std::vector<std::vector<float>> DrawText(const stbtt_fontinfo& font, const char* text,
                                         float pixelHeight, int centreX, int baselineY, int width,
                                         int height, float extraSpacing) {
    const float scale = stbtt_ScaleForPixelHeight(&font, pixelHeight);
    std::vector<float> advances;
    float total = 0.0f;
    for (const char* c = text; *c != '\0'; ++c) {
        int advance = 0;
        int bearing = 0;
        // Each char is passed on as a whole code point, so the text must be plain ASCII.
        stbtt_GetCodepointHMetrics(&font, *c, &advance, &bearing);
        advances.push_back(advance * scale + extraSpacing);
        total += advances.back();
    }
    // The spacing was added after the last character too; left in, it would push the text off
    // centre to the left by half a gap.
    total -= extraSpacing;
    std::vector<std::vector<float>> images;
    float penX = static_cast<float>(centreX) - total / 2.0f;
    for (size_t i = 0; text[i] != '\0'; ++i) {
        std::vector<float> image(static_cast<size_t>(width * height), 0.0f);
        int w = 0;
        int h = 0;
        int xoff = 0;
        int yoff = 0;
        unsigned char* bitmap =
            stbtt_GetCodepointBitmap(&font, scale, scale, text[i], &w, &h, &xoff, &yoff);
        // xoff and yoff lead from the pen position on the baseline to the bitmap's top left
        // corner; yoff is negative for a glyph that reaches above the baseline.
        const int left = static_cast<int>(std::lround(penX)) + xoff;
        const int top = baselineY + yoff;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int px = left + x;
                const int py = top + y;
                // Parts of a glyph that fall outside the frame are dropped, which keeps the index
                // within the image.
                if (px >= 0 && py >= 0 && px < width && py < height) {
                    image[static_cast<size_t>(py * width + px)] = bitmap[y * w + x] / 255.0f;
                }
            }
        }
        stbtt_FreeBitmap(bitmap, nullptr);
        images.push_back(std::move(image));
        penX += advances[i];
    }
    return images;
}

}  // namespace

LogoPainter::LogoPainter(int width, int height, double lengthSeconds)
    : width_(width), height_(height), length_(lengthSeconds) {
    sky_.resize(static_cast<size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            sky_[static_cast<size_t>(y * width + x)] = Background(x, y);
        }
    }
    // A sparse field of faint stars, placed by a fixed hash so every run paints the same.
    uint32_t seed = 12345u;
    auto next = [&seed] {
        // The multiplication wraps at 32 bits by design. Dropping the low 8 bits leaves 24, which
        // a float holds exactly, so the result is at least 0 and below 1 and the star positions
        // stay inside the frame.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / 16777216.0f;
    };
    for (int i = 0; i < 260; ++i) {
        const int x = static_cast<int>(next() * static_cast<float>(width));
        const int y = static_cast<int>(next() * static_cast<float>(height));
        // The product of two draws favours small values, so faint stars are more common; the range
        // is 0.15 to just under 0.65.
        const float brightness = 0.15f + 0.5f * next() * next();
        sky_[static_cast<size_t>(y * width + x)] +=
            glm::vec3(brightness, brightness, brightness * 1.1f);
    }
}

bool LogoPainter::LoadFont(const std::string& ttfPath) {
    std::ifstream in(ttfPath, std::ios::binary);
    if (!in) {
        return false;
    }
    const std::vector<uint8_t> font((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    Rasterise(font);
    // Rasterise reports no error itself: when the data is not a usable font it returns before
    // adding letters, and that is what this test detects.
    return !letters_.empty();
}

void LogoPainter::Rasterise(const std::vector<uint8_t>& fontData) {
    stbtt_fontinfo font;
    // The font info points into fontData rather than copying it, so it may be used only while that
    // buffer lives. Only finished pixel images are kept beyond this call.
    if (stbtt_InitFont(&font, fontData.data(), stbtt_GetFontOffsetForIndex(fontData.data(), 0)) ==
        0) {
        return;
    }
    // Sizes are given for a frame 720 pixels high; at 1080 the unit is 1.5 and the letters are
    // drawn at 225 pixels instead of 150.
    const float unit = static_cast<float>(height_) / 720.0f;
    const int baseline = static_cast<int>(static_cast<float>(height_) * 0.80f);
    for (auto& coverage :
         DrawText(font, NAME, 150.0f * unit, width_ / 2, baseline, width_, height_, 34.0f * unit)) {
        Letter letter;
        // The glow has to be made first, because the next line moves the coverage away.
        letter.glow = Blur(coverage, width_, height_, static_cast<int>(10 * unit));
        letter.coverage = std::move(coverage);
        letters_.push_back(std::move(letter));
    }
    tagline_.assign(static_cast<size_t>(width_ * height_), 0.0f);
    const int taglineBaseline = baseline + static_cast<int>(56 * unit);
    for (const auto& part : DrawText(font, TAGLINE, 30.0f * unit, width_ / 2, taglineBaseline,
                                     width_, height_, 4.0f * unit)) {
        for (size_t i = 0; i < part.size(); ++i) {
            // The tagline appears as a whole, so one image is enough for it. Taking the larger
            // value keeps overlapping glyph edges from exceeding 1.
            tagline_[i] = std::max(tagline_[i], part[i]);
        }
    }
}

glm::vec3 LogoPainter::Background(int x, int y) const {
    // Both distances are divided by the height, which keeps the gradient circular whatever the
    // aspect ratio. It is centred where Orb puts the orb and reaches the edge colour at 1 / 1.4,
    // about 0.71 frame heights.
    const float dx = (static_cast<float>(x) - width_ * 0.5f) / static_cast<float>(height_);
    const float dy = (static_cast<float>(y) - height_ * 0.4f) / static_cast<float>(height_);
    const float r = std::sqrt(dx * dx + dy * dy);
    const glm::vec3 centre(0.06f, 0.08f, 0.16f);
    const glm::vec3 edge(0.01f, 0.012f, 0.03f);
    return glm::mix(centre, edge, std::clamp(r * 1.4f, 0.0f, 1.0f));
}

// Adds the orb's light to `base`, the sky at this pixel, in a fixed order: halo, then the sphere
// blended over it, then ring and spark on top. Results may exceed 1; Paint's tone curve brings
// them back into range.
glm::vec3 LogoPainter::Orb(float x, float y, double seconds, glm::vec3 base) const {
    const float unit = static_cast<float>(height_) / 720.0f;
    const float cx = width_ * 0.5f;
    const float cy = height_ * 0.40f;
    // Grows from 0.2 s to 1.7 s and, through the overshoot, is about a tenth too large near 1.03 s
    // before it settles.
    const float grow = OutBack(Smooth(0.2, 1.7, seconds));
    const float pulse = 1.0f + 0.03f * static_cast<float>(std::sin(seconds * 4.0));
    const float radius = 120.0f * unit * grow * pulse;
    const float dx = x - cx;
    const float dy = y - cy;
    const float d = std::sqrt(dx * dx + dy * dy);
    glm::vec3 colour = base;
    // The halo: a wide soft falloff, cyan near the orb shading to violet.
    const float haloSize = 40.0f * unit + radius * 1.6f;
    const float halo = std::exp(-(d * d) / (haloSize * haloSize)) * (0.25f + 0.75f * grow);
    colour += halo *
              glm::mix(glm::vec3(0.25f, 0.75f, 1.0f), glm::vec3(0.45f, 0.2f, 0.9f),
                       std::clamp(d / (haloSize * 2.0f), 0.0f, 1.0f)) *
              0.9f;
    // The lower limit avoids dividing by a radius near zero at the start; the extra pixel leaves
    // room for the soft rim.
    if (radius > 0.5f && d < radius + 1.0f) {
        // A lit sphere: normal from the disc, light from the upper left, a white core.
        const float nx = dx / radius;
        const float ny = dy / radius;
        // In that extra pixel the point lies outside the sphere and the difference turns negative,
        // hence the max before the root.
        const float nz = std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny));
        const glm::vec3 light = glm::normalize(glm::vec3(-0.4f, -0.5f, 0.75f));
        const float diffuse = std::max(0.0f, nx * light.x + ny * light.y + nz * light.z);
        const float rim = std::pow(1.0f - nz, 3.0f);
        const float specular = std::pow(diffuse, 40.0f);
        glm::vec3 sphere = glm::vec3(0.1f, 0.45f, 0.9f) * (0.35f + 0.8f * diffuse) +
                           glm::vec3(0.6f, 0.9f, 1.0f) * rim * 0.9f + glm::vec3(1.0f) * specular;
        // Full cover up to the radius, then down to none one pixel further out: radius 120 and d =
        // 120.25 give 0.75.
        const float edge = std::clamp(radius + 1.0f - d, 0.0f, 1.0f);
        colour = glm::mix(colour, sphere, edge);
    }
    // At full size a bright ring of light bursts out and fades.
    const double burst = seconds - 1.45;
    if (burst > 0.0 && burst < 1.0) {
        // The ring starts at the orb's rim and travels outwards while it widens and dims. Halfway,
        // at burst = 0.5, it is 210 units out, 16 units wide and at a quarter of its strength.
        const float ringRadius = radius + static_cast<float>(burst) * 420.0f * unit;
        const float width = 6.0f * unit + static_cast<float>(burst) * 20.0f * unit;
        const float ring = std::exp(-std::pow((d - ringRadius) / width, 2.0f)) *
                           static_cast<float>(std::pow(1.0 - burst, 2.0));
        colour += ring * glm::vec3(0.6f, 0.85f, 1.0f);
    }
    // The spark the orb grows from.
    const float spark =
        (1.0f - grow) * std::exp(-(d * d) / (64.0f * unit * unit)) * Smooth(0.0, 0.3, seconds);
    colour += glm::vec3(spark);
    return colour;
}

std::vector<uint8_t> LogoPainter::Paint(double seconds) const {
    std::vector<uint8_t> rgb(static_cast<size_t>(width_ * height_ * 3));
    // Each letter fades in and rises a few pixels, one after the other.
    std::vector<float> letterAlpha;
    std::vector<int> letterRise;
    for (size_t i = 0; i < letters_.size(); ++i) {
        // With five letters the last starts at 1.7 + 4 * 0.18 = 2.42 s and is complete at 3.02 s,
        // just after the tagline has begun to appear at 2.9 s.
        const double start = 1.7 + 0.18 * static_cast<double>(i);
        const float a = Smooth(start, start + 0.6, seconds);
        letterAlpha.push_back(a);
        letterRise.push_back(static_cast<int>(
            std::lround((1.0f - a) * 18.0f * static_cast<float>(height_) / 720.0f)));
    }
    const float taglineAlpha = Smooth(2.9, 3.5, seconds) * 0.8f;
    // One factor for both ends of the clip: up from black in the first quarter second, down to
    // black in the last half second.
    const float fade =
        Smooth(0.0, 0.25, seconds) * (1.0f - Smooth(length_ - 0.5, length_, seconds));
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const size_t at = static_cast<size_t>(y * width_ + x);
            glm::vec3 colour = Orb(static_cast<float>(x), static_cast<float>(y), seconds, sky_[at]);
            for (size_t i = 0; i < letters_.size(); ++i) {
                const int sy = y + letterRise[i];
                // Letters not yet visible are skipped, as are rows shifted past the bottom, which
                // would read beyond the end of the letter's images.
                if (letterAlpha[i] <= 0.0f || sy >= height_) {
                    continue;
                }
                const size_t from = static_cast<size_t>(sy * width_ + x);
                const float glow = letters_[i].glow[from] * letterAlpha[i];
                // The glow is added as light, while the letter's face is blended over it
                // afterwards, so the face keeps its own near-white colour.
                colour += glow * glm::vec3(0.2f, 0.6f, 1.0f) * 0.9f;
                colour = glm::mix(colour, glm::vec3(0.95f, 0.97f, 1.0f),
                                  letters_[i].coverage[from] * letterAlpha[i]);
            }
            colour = glm::mix(colour, glm::vec3(0.55f, 0.75f, 0.95f), tagline_[at] * taglineAlpha);
            // Applied before the tone curve, which maps 0 to 0, so a fully faded frame is truly
            // black.
            colour *= fade;
            for (int c = 0; c < 3; ++c) {
                // A gentle tone curve keeps the glow from clipping hard.
                const float v = 1.0f - std::exp(-colour[c] * 1.6f);
                rgb[at * 3 + static_cast<size_t>(c)] =
                    static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
            }
        }
    }
    return rgb;
}

}  // namespace orbrace::tools
