/*
 * Computes each advert frame from its time alone, so frames can be painted in any order. LoadFont
 * must run first if texts are wanted: it turns them into frame-sized coverage masks kept in
 * lines_, which Paint then only blends. Paint places the orbs for the given time, then builds each
 * pixel from back to front: Background, orbs with their glow, texts and last the closing fade to
 * black.
 */
#include "advert/AdvertPainter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "paint/TextRaster.h"

namespace orbrace::tools {

namespace {

struct OrbLook {
    glm::vec3 colour;
    float lane;   // 0..1 across the track
    float speed;  // track lengths per second
    // Shifts the orb's sway, in radians, so that the four do not move in step.
    float phase;
};

// Fire, water, earth, air: the colours the race gives the elements.
constexpr std::array<OrbLook, 4> ORBS{{{{0.93f, 0.27f, 0.16f}, 0.2f, 0.085f, 0.0f},
                                       {{0.2f, 0.5f, 0.95f}, 0.4f, 0.080f, 1.7f},
                                       {{0.36f, 0.72f, 0.27f}, 0.6f, 0.083f, 3.1f},
                                       {{0.9f, 0.92f, 0.96f}, 0.8f, 0.078f, 4.4f}}};

// Eased step from 0 at edge0 to 1 at edge1, flat outside them; edge0 must be below edge1.
// Smooth(0, 2, 0.5) has t = 0.25 and gives 0.0625 * 2.5, about 0.16.
float Smooth(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return static_cast<float>(t * t * (3.0 - 2.0 * t));
}

}  // namespace

AdvertPainter::AdvertPainter(int width, int height, double lengthSeconds)
    : width_(width), height_(height), length_(lengthSeconds) {}

bool AdvertPainter::LoadFont(const std::string& ttfPath) {
    TextRaster font;
    if (!font.Load(ttfPath)) {
        return false;
    }
    // Text sizes are given for a frame 540 pixels high; at 1080 the unit is 2 and the 96 pixel
    // title becomes 192.
    const float unit = static_cast<float>(height_) / 540.0f;
    const auto line = [&](const char* text, float size, float y, double at, glm::vec3 colour) {
        std::vector<float> coverage(static_cast<size_t>(width_ * height_), 0.0f);
        font.Draw(text, size * unit, width_ / 2, static_cast<int>(y * static_cast<float>(height_)),
                  0.0f, coverage, width_, height_);
        lines_.push_back({std::move(coverage), at, colour});
    };
    line("ORB RACE", 96.0f, 0.22f, 0.3, {1.0f, 0.85f, 0.35f});
    line("Play your cards. Beat the orbs.", 40.0f, 0.86f, 3.5, glm::vec3(1.0f));
    line("Quick race or marathon: how far can you go?", 30.0f, 0.94f, 7.5, {0.75f, 0.85f, 1.0f});
    return true;
}

glm::vec3 AdvertPainter::Background(int x, int y, double seconds) const {
    const float u = static_cast<float>(x) / static_cast<float>(width_);
    const float v = static_cast<float>(y) / static_cast<float>(height_);
    glm::vec3 colour = glm::mix(glm::vec3(0.05f, 0.07f, 0.15f), glm::vec3(0.01f, 0.02f, 0.05f), v);
    // The track: a band across the picture between 35 % and 75 % of the height, its
    // stripes streaming to the left so that the orbs seem to roll right.
    if (v > 0.35f && v < 0.75f) {
        const float across = (v - 0.35f) / 0.4f;
        colour = glm::vec3(0.16f, 0.19f, 0.27f) * (0.85f + 0.15f * across);
        // Eight stripe periods span the width and 1.5 of them pass per second. At 960 pixels a
        // period is 120 pixels and the lit 6 % of it about 7.
        const float stripe = std::fmod(u * 8.0f + static_cast<float>(seconds) * 1.5f, 1.0f);
        if (stripe < 0.06f) {
            colour += glm::vec3(0.05f);
        }
        if (std::abs(across - 0.5f) > 0.48f) {
            colour = glm::vec3(0.55f, 0.6f, 0.7f);  // kerbs
        }
    }
    return colour;
}

std::vector<uint8_t> AdvertPainter::Paint(double seconds) const {
    const float h = static_cast<float>(height_);
    const float w = static_cast<float>(width_);
    const float radius = 0.045f * h;
    struct Placed {
        glm::vec2 centre;
        glm::vec3 colour;
    };
    std::array<Placed, ORBS.size()> placed{};
    for (size_t i = 0; i < ORBS.size(); ++i) {
        const OrbLook& o = ORBS[i];
        // Each orb overtakes and falls back around the middle of the picture.
        const float sway = 0.12f * std::sin(static_cast<float>(seconds) * 0.9f + o.phase);
        // The orbs move in from 0.15 to 0.65 of the width during the first two seconds; with the
        // sway they stay between 0.03 and 0.77.
        const float x = 0.15f + 0.5f * Smooth(0.0, 2.0, seconds) + sway;
        const float y = 0.35f + 0.4f * o.lane;
        placed[i] = {{x * w, y * h}, o.colour};
    }
    const float fadeOut = 1.0f - Smooth(length_ - 0.6, length_, seconds);
    std::vector<uint8_t> rgb(static_cast<size_t>(width_ * height_ * 3));
    // y grows downwards in the picture, so the negative y puts the light above; positive z points
    // at the viewer.
    const glm::vec3 light = glm::normalize(glm::vec3(-0.5f, -0.7f, 0.6f));
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            glm::vec3 colour = Background(x, y, seconds);
            const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            for (const Placed& orb : placed) {
                // Measured in orb radii, so r2 < 1 means inside the disc and the square root for
                // the sphere's normal below has a positive argument.
                const glm::vec2 d = (p - orb.centre) / radius;
                const float r2 = glm::dot(d, d);
                if (r2 < 1.0f) {
                    const glm::vec3 n(d.x, d.y, std::sqrt(1.0f - r2));
                    const float diffuse = std::max(0.0f, glm::dot(n, light));
                    const float highlight =
                        std::pow(std::max(0.0f, n.z * 0.6f + diffuse * 0.4f), 24.0f);
                    // Distance to the rim in pixels, capped at 1: the outermost pixel blends into
                    // the background instead of leaving a jagged edge.
                    const float edge = std::clamp((1.0f - std::sqrt(r2)) * radius, 0.0f, 1.0f);
                    const glm::vec3 lit = orb.colour * (0.25f + 0.75f * diffuse) + highlight;
                    colour = glm::mix(colour, lit, edge);
                } else if (r2 < 2.2f) {
                    colour += orb.colour * 0.08f * (2.2f - r2);  // glow
                }
            }
            const size_t i = static_cast<size_t>(y * width_ + x);
            for (const Line& line : lines_) {
                const float shown = Smooth(line.appearsAt, line.appearsAt + 0.8, seconds);
                colour = glm::mix(colour, line.colour, line.coverage[i] * shown);
            }
            // Highlights and glow can add up to more than 1, which would not fit a byte, so the
            // clamp has to come before the conversion.
            colour = glm::clamp(colour * fadeOut, 0.0f, 1.0f);
            rgb[i * 3 + 0] = static_cast<uint8_t>(std::lround(colour.r * 255.0f));
            rgb[i * 3 + 1] = static_cast<uint8_t>(std::lround(colour.g * 255.0f));
            rgb[i * 3 + 2] = static_cast<uint8_t>(std::lround(colour.b * 255.0f));
        }
    }
    return rgb;
}

}  // namespace orbrace::tools
