/*
 * Paints the studio logo as a stack of float RGBA layers and turns that stack into pictures and a
 * scene description. Paint has to run first: it fills layers_, which Composite and SceneJson then
 * read from back to front. For a video frame, StateAt turns a time into mask, zoom and star
 * position, and Composite maps output pixels back into the layers, blends what it finds and
 * darkens the result by the mask. Still takes the same route with a fixed state. Textures count
 * pixels with y down, while layer centres are scene units with y up; PIXELS_PER_UNIT joins the
 * two.
 */
#include "logo/StudioLogoArt.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "paint/TextRaster.h"

namespace orbrace::tools {

namespace {

constexpr const char* NAME = "QUIRO";
constexpr const char* TAGLINE = "S T U D I O";
// The sky and star fields are a tenth larger than the screen so no edge shows while they grow.
constexpr int FIELD_WIDTH = 1408;
// 1408 x 792 is 1.1 times 1280 x 720; at 100 pixels per unit a field covers 14.08 x 7.92 units,
// against a screen 7.2 units high.
constexpr int FIELD_HEIGHT = 792;

// The studio-logo sequence, seconds (the normal, not the short, timings of the scene).
constexpr double FADE_IN = 1.0;
constexpr double ZOOM = 3.0;
constexpr double HOLD = 1.0;
constexpr double STAR = 0.5;
constexpr double AFTER_STAR = 0.1;
constexpr double FADE_OUT = 0.5;

// Smoothstep: 0 up to edge0, 1 from edge1 on, and level at both ends. The two edges must differ,
// as their distance is the divisor.
float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Rises fast, then settles: x = 0.5 already gives 1 - 2^-5 = 0.969. The formula alone would reach
// only 0.999 at x = 1, so the end is pinned to exactly 1.
float EaseOutExpo(float x) {
    return x >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * x);
}

// A fixed hash stream, so every run paints the same picture.
class Hash {
public:
    explicit Hash(uint32_t seed) : seed_(seed) {}
    float Next() {
        // Unsigned overflow wraps, which this generator relies on. The upper 24 bits fit a float
        // exactly, so results run from 0 to just below 1.
        seed_ = seed_ * 1664525u + 1013904223u;
        return static_cast<float>(seed_ >> 8) / 16777216.0f;
    }

private:
    uint32_t seed_;
};

LogoLayer Blank(std::string name, int width, int height, glm::vec2 centre, float depth,
                bool additive, int order) {
    LogoLayer layer;
    layer.name = std::move(name);
    layer.width = width;
    layer.height = height;
    // Starts fully transparent, so a painter such as Stars needs to touch only the pixels it
    // lights.
    layer.rgba.assign(static_cast<size_t>(width * height), glm::vec4(0.0f));
    layer.centre = centre;
    layer.depth = depth;
    layer.additive = additive;
    layer.sortingOrder = order;
    return layer;
}

glm::vec4& At(LogoLayer& layer, int x, int y) {
    return layer.rgba[static_cast<size_t>(y * layer.width + x)];
}

LogoLayer Sky() {
    LogoLayer sky = Blank("Sky", FIELD_WIDTH, FIELD_HEIGHT, {0, 0}, 40.0f, false, 0);
    for (int y = 0; y < sky.height; ++y) {
        for (int x = 0; x < sky.width; ++x) {
            // Both offsets are divided by the height, which keeps the gradient round on a wide
            // field.
            const float dx = (x - sky.width * 0.5f) / sky.height;
            const float dy = (y - sky.height * 0.42f) / sky.height;
            const float r = std::sqrt(dx * dx + dy * dy);
            const glm::vec3 centre(0.07f, 0.09f, 0.19f);
            const glm::vec3 edge(0.01f, 0.012f, 0.035f);
            // A faint violet band across the sky, like a far nebula.
            const float band = std::exp(-std::pow((dy + 0.35f * dx) / 0.12f, 2.0f)) * 0.05f;
            // The edge colour is reached at r = 1 / 1.3, about 0.77 field heights from the centre;
            // the band is added on top.
            const glm::vec3 colour = glm::mix(centre, edge, std::clamp(r * 1.3f, 0.0f, 1.0f)) +
                                     band * glm::vec3(0.6f, 0.3f, 0.9f);
            At(sky, x, y) = glm::vec4(colour, 1.0f);
        }
    }
    return sky;
}

// Round stars with a soft halo; `spikes` adds the cross of the brightest ones.
LogoLayer Stars(std::string name, float depth, int order, int count, float minRadius,
                float maxRadius, bool spikes, uint32_t seed) {
    LogoLayer layer = Blank(std::move(name), FIELD_WIDTH, FIELD_HEIGHT, {0, 0}, depth, true, order);
    Hash hash(seed);
    for (int i = 0; i < count; ++i) {
        const float cx = hash.Next() * layer.width;
        const float cy = hash.Next() * layer.height;
        // The product of two draws averages a quarter of the range, so small stars prevail: sizes
        // from 1.6 to 3.6 average 2.1.
        const float radius = minRadius + (maxRadius - minRadius) * hash.Next() * hash.Next();
        const float warmth = hash.Next();
        const glm::vec3 tint =
            glm::mix(glm::vec3(0.75f, 0.85f, 1.0f), glm::vec3(1.0f, 0.9f, 0.75f), warmth);
        // At 3 radii the round glow is down to exp(-9), about 0.0001, so the cut cannot be seen.
        // Spikes fade more slowly and need 7.
        const int reach = static_cast<int>(std::ceil(radius * (spikes ? 7.0f : 3.0f)));
        for (int y = std::max(0, static_cast<int>(cy) - reach);
             y <= std::min(layer.height - 1, static_cast<int>(cy) + reach); ++y) {
            for (int x = std::max(0, static_cast<int>(cx) - reach);
                 x <= std::min(layer.width - 1, static_cast<int>(cx) + reach); ++x) {
                const float dx = x + 0.5f - cx;
                const float dy = y + 0.5f - cy;
                const float d = std::sqrt(dx * dx + dy * dy);
                float light = std::exp(-(d * d) / (radius * radius));
                if (spikes) {
                    // Each arm is thin across (0.35 radius) and long along its axis (2.5 radii);
                    // the first term is the horizontal arm, the second the vertical one.
                    light += 0.35f * std::exp(-std::fabs(dy) / (radius * 0.35f)) *
                                 std::exp(-std::fabs(dx) / (radius * 2.5f)) +
                             0.35f * std::exp(-std::fabs(dx) / (radius * 0.35f)) *
                                 std::exp(-std::fabs(dy) / (radius * 2.5f));
                }
                glm::vec4& p = At(layer, x, y);
                // Light gathers in alpha, capped at 1, while the colour is replaced: where stars
                // overlap, the later one's tint wins.
                p = glm::vec4(tint, std::min(1.0f, p.a + light));
            }
        }
    }
    return layer;
}

// Paints the halo over the whole square, then lays the shaded sphere on top of it. The radius of
// 118 pixels is 1.18 scene units.
LogoLayer GlowingOrb() {
    constexpr int SIZE = 640;
    LogoLayer orb = Blank("Orb", SIZE, SIZE, {0.0f, 0.75f}, 1.0f, false, 4);
    const float radius = 118.0f;
    const glm::vec3 light = glm::normalize(glm::vec3(-0.4f, 0.5f, 0.75f));
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            const float dx = x + 0.5f - SIZE * 0.5f;
            // Flipped so that y points up, matching the light direction.
            const float dy = SIZE * 0.5f - (y + 0.5f);
            const float d = std::sqrt(dx * dx + dy * dy);
            // The halo: cyan near the orb shading to violet, as light in straight alpha.
            const float haloSize = radius * 1.9f;
            // The gaussian alone would still be about 0.1 at the side of the square and show as a
            // straight cut; the Smooth factor brings it to 0 at 320 pixels from the centre.
            const float halo = 0.8f * std::exp(-(d * d) / (haloSize * haloSize)) *
                               (1.0f - Smooth(SIZE * 0.42f, SIZE * 0.5f, d));
            glm::vec4 colour(glm::mix(glm::vec3(0.3f, 0.8f, 1.0f), glm::vec3(0.5f, 0.25f, 0.95f),
                                      std::clamp(d / (haloSize * 1.6f), 0.0f, 1.0f)),
                             halo);
            if (d < radius + 1.0f) {
                // A lit sphere: normal from the disc, light from the upper left, a white core.
                const float nx = dx / radius;
                const float ny = dy / radius;
                // In the soft edge just outside the radius the term goes below 0, and its square
                // root would be NaN without the max.
                const float nz = std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny));
                const float diffuse = std::max(0.0f, nx * light.x + ny * light.y + nz * light.z);
                // nz is 1 in the middle and 0 at the outline, so this brightens only a thin ring.
                const float rim = std::pow(1.0f - nz, 3.0f);
                // The high power keeps the highlight small: a diffuse of 0.9 leaves only about
                // 0.015.
                const float specular = std::pow(diffuse, 40.0f);
                const glm::vec3 sphere = glm::vec3(0.1f, 0.45f, 0.9f) * (0.35f + 0.8f * diffuse) +
                                         glm::vec3(0.6f, 0.9f, 1.0f) * rim * 0.9f +
                                         glm::vec3(1.0f) * specular;
                // One pixel of antialiasing: d = 118 gives 1, 118.5 gives 0.5 and 119 gives 0,
                // where the halo alone remains.
                const float edge = std::clamp(radius + 1.0f - d, 0.0f, 1.0f);
                colour = glm::mix(colour, glm::vec4(glm::min(sphere, glm::vec3(1.0f)), 1.0f), edge);
            }
            At(orb, x, y) = colour;
        }
    }
    return orb;
}

// Three box blurs approximate a gaussian of about `radius` pixels.
std::vector<float> Blur(std::vector<float> image, int width, int height, int radius) {
    // Rows go from image to tmp and columns from tmp back to image, so each pass ends with its
    // result in image. The parameter is a copy and serves as work space.
    std::vector<float> tmp(image.size());
    const float norm = 1.0f / static_cast<float>(2 * radius + 1);
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y) {
            float sum = 0.0f;
            // Fills the window for x = 0. Positions beyond the border repeat the border pixel, so
            // the edges do not darken.
            for (int x = -radius; x <= radius; ++x) {
                sum += image[static_cast<size_t>(y * width + std::clamp(x, 0, width - 1))];
            }
            for (int x = 0; x < width; ++x) {
                tmp[static_cast<size_t>(y * width + x)] = sum * norm;
                // Slides the window one step by adding the pixel that enters and dropping the one
                // that leaves, so the cost does not grow with the radius. The output is written
                // before the slide.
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
                image[static_cast<size_t>(y * width + x)] = sum * norm;
                sum += tmp[static_cast<size_t>(std::min(y + radius + 1, height - 1) * width + x)];
                sum -= tmp[static_cast<size_t>(std::max(y - radius, 0) * width + x)];
            }
        }
    }
    return image;
}

// Draws the name and tagline into separate coverage buffers, because only the name's letters feed
// the glow.
LogoLayer Name(const TextRaster& font) {
    constexpr int WIDTH = 1100;
    constexpr int HEIGHT = 280;
    LogoLayer name = Blank("Name", WIDTH, HEIGHT, {0.0f, -2.0f}, 1.0f, false, 5);
    std::vector<float> letters(static_cast<size_t>(WIDTH * HEIGHT), 0.0f);
    std::vector<float> tagline(letters.size(), 0.0f);
    font.Draw(NAME, 150.0f, WIDTH / 2, 170, 34.0f, letters, WIDTH, HEIGHT);
    font.Draw(TAGLINE, 30.0f, WIDTH / 2, 226, 4.0f, tagline, WIDTH, HEIGHT);
    // A radius of 10 means boxes of 21 pixels; three of them have a standard deviation of about
    // 10.5.
    const std::vector<float> glow = Blur(letters, WIDTH, HEIGHT, 10);
    for (size_t i = 0; i < letters.size(); ++i) {
        const glm::vec4 halo(0.2f, 0.6f, 1.0f, std::min(1.0f, glow[i] * 0.9f));
        // Mixes colour and alpha together: coverage 0 leaves the bare halo, coverage 1 gives an
        // opaque near-white letter.
        glm::vec4 p = glm::mix(halo, glm::vec4(0.95f, 0.97f, 1.0f, 1.0f), letters[i]);
        p = glm::mix(p, glm::vec4(0.55f, 0.75f, 0.95f, 1.0f), tagline[i] * 0.85f);
        name.rgba[i] = p;
    }
    return name;
}

// A bright head at the left end and a tail fading to the right; the scene turns it along its
// path, tail behind.
LogoLayer ShootingStarStreak() {
    constexpr int WIDTH = 360;
    constexpr int HEIGHT = 40;
    LogoLayer star =
        Blank("ShootingStar", WIDTH, HEIGHT, StudioLogoArt::STAR_PARENT, 0.0f, true, 6);
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const float u = (x + 0.5f) / WIDTH;
            const float dy = y + 0.5f - HEIGHT * 0.5f;
            // The tail narrows from about 6.2 pixels at the head to 1.2 at the far end, while the
            // power below fades its light to nearly 0.
            const float thickness = 1.2f + 5.0f * (1.0f - u) * (1.0f - u);
            const float tail =
                std::exp(-(dy * dy) / (thickness * thickness)) * std::pow(1.0f - u, 1.5f);
            // The head sits 14 pixels in from the left, which leaves its round glow room inside
            // the texture.
            const float hx = x + 0.5f - 14.0f;
            const float head = std::exp(-(hx * hx + dy * dy) / 60.0f);
            At(star, x, y) = glm::vec4(0.85f, 0.93f, 1.0f, std::min(1.0f, tail + head));
        }
    }
    return star;
}

// Takes u and v in texture pixels, where texel centres lie at halves: u = 0.5 hits column 0
// exactly, and u = 0 mixes it half and half with the transparent outside.
glm::vec4 Sample(const LogoLayer& layer, float u, float v) {
    // Bilinear, transparent outside.
    const float x = u - 0.5f;
    const float y = v - 0.5f;
    // floor rather than a plain cast, which would round -0.5 to 0 and give the wrong neighbours
    // along the left and top borders.
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0;
    const float fy = y - y0;
    auto texel = [&](int tx, int ty) {
        if (tx < 0 || ty < 0 || tx >= layer.width || ty >= layer.height) {
            return glm::vec4(0.0f);
        }
        return layer.rgba[static_cast<size_t>(ty * layer.width + tx)];
    };
    return glm::mix(glm::mix(texel(x0, y0), texel(x0 + 1, y0), fx),
                    glm::mix(texel(x0, y0 + 1), texel(x0 + 1, y0 + 1), fx), fy);
}

}  // namespace

// The font is loaded before the old layers are cleared, so a failed call leaves an earlier
// painting as it was.
bool StudioLogoArt::Paint(const std::string& fontPath) {
    TextRaster font;
    if (!font.Load(fontPath)) {
        return false;
    }
    layers_.clear();
    // The order matters: Composite blends in this sequence without sorting, so it has to agree
    // with the sortingOrder values 0 to 6 that the scene uses.
    layers_.push_back(Sky());
    layers_.push_back(Stars("StarsFar", 5.0f, 1, 420, 0.7f, 1.6f, false, 11u));
    layers_.push_back(Stars("StarsMid", 2.5f, 2, 150, 1.0f, 2.6f, false, 23u));
    layers_.push_back(Stars("StarsNear", 1.5f, 3, 36, 1.6f, 3.6f, true, 37u));
    layers_.push_back(GlowingOrb());
    layers_.push_back(Name(font));
    layers_.push_back(ShootingStarStreak());
    return true;
}

// Adds up to 6.1 s. A new phase in StateAt has to be counted here as well, or the video ends too
// early.
double StudioLogoArt::Length() {
    return FADE_IN + ZOOM + HOLD + STAR + AFTER_STAR + FADE_OUT;
}

// Timeline: fade in from 0 to 1 s, zoom from 1 to 4, hold until 5, star from 5 to 5.5, fade out
// from 5.6 to 6.1. Times outside this range are clamped to its ends.
StudioLogoArt::State StudioLogoArt::StateAt(double t) {
    State s;
    s.zoom = INITIAL_ZOOM;
    s.mask = 1.0f - static_cast<float>(std::clamp(t / FADE_IN, 0.0, 1.0));
    const double zoomStart = FADE_IN;
    if (t >= zoomStart) {
        const float r = static_cast<float>(std::clamp((t - zoomStart) / ZOOM, 0.0, 1.0));
        // Runs from 8 down to 1. Halfway, at t = 2.5, the easing gives 0.969 and the zoom is
        // already about 1.22.
        s.zoom = INITIAL_ZOOM + EaseOutExpo(r) * (1.0f - INITIAL_ZOOM);
    }
    const double starStart = zoomStart + ZOOM + HOLD;
    // Before this moment star keeps its default of -1, which tells Composite to leave the streak
    // out.
    if (t >= starStart) {
        s.star = static_cast<float>(std::clamp((t - starStart) / STAR, 0.0, 1.0));
    }
    const double fadeOutStart = starStart + STAR + AFTER_STAR;
    if (t >= fadeOutStart) {
        // Replaces the fade-in value, which has been 0 since t = 1, and climbs back to black.
        s.mask = static_cast<float>(std::clamp((t - fadeOutStart) / FADE_OUT, 0.0, 1.0));
    }
    return s;
}

std::vector<uint8_t> StudioLogoArt::Frame(double seconds, int width, int height) const {
    return Composite(StateAt(seconds), width, height);
}

std::vector<uint8_t> StudioLogoArt::Still(int width, int height) const {
    State finished;
    // The other defaults, zoom 1 and star -1, already describe the finished picture; only the mask
    // starts out opaque.
    finished.mask = 0.0f;
    return Composite(finished, width, height);
}

// Works backwards from each output pixel to a texture position, so scaled or turned layers leave
// no holes.
std::vector<uint8_t> StudioLogoArt::Composite(const State& state, int width, int height) const {
    std::vector<glm::vec3> picture(static_cast<size_t>(width * height), glm::vec3(0.0f));
    // Only the height sets the scale: 720 rows give 100 pixels per unit, one texel per pixel at
    // zoom 1. A wider picture shows more at the sides.
    const float pixelsPerUnit = static_cast<float>(height) / SCREEN_HEIGHT_UNITS;
    const float starAngle = std::atan2(STAR_START.y, STAR_START.x);
    for (const LogoLayer& layer : layers_) {
        glm::vec2 centre = layer.centre;
        float scale = 1.0f;
        float angle = 0.0f;
        // The streak is picked out by name, so this text must match the one in ShootingStarStreak;
        // otherwise it would stay still and show in every frame.
        if (layer.name == "ShootingStar") {
            if (state.star < 0.0f) {
                continue;
            }
            // star = 0 puts it at the parent plus START, 0.5 at the parent itself and 1 at the
            // opposite point. The fixed angle turns the tail towards the start, behind the motion.
            centre = STAR_PARENT + STAR_START * (1.0f - 2.0f * state.star);
            angle = starAngle;
        } else if (layer.depth > 0.0f) {
            // As the scene's items zoom about the origin: offset and size grow by m.
            const float m = std::pow(1.0f / state.zoom, 1.0f / layer.depth);
            // m is at most 1 here, so dividing enlarges. At zoom 8 a layer of depth 1 is 8 times
            // as large, depth 1.5 gives 4 times, and the sky at depth 40 only about 1.05.
            centre /= m;
            scale /= m;
        }
        // The negative angle undoes the layer's rotation, since the mapping runs from screen to
        // texture.
        const float c = std::cos(-angle);
        const float s = std::sin(-angle);
        for (int py = 0; py < height; ++py) {
            for (int px = 0; px < width; ++px) {
                const glm::vec2 world((px + 0.5f - width * 0.5f) / pixelsPerUnit,
                                      (height * 0.5f - py - 0.5f) / pixelsPerUnit);
                glm::vec2 local = (world - centre) / scale;
                local = glm::vec2(c * local.x - s * local.y, s * local.x + c * local.y);
                const float u = local.x * PIXELS_PER_UNIT + layer.width * 0.5f;
                const float v = layer.height * 0.5f - local.y * PIXELS_PER_UNIT;
                // Skips points where Sample could find only transparent texels; the margin of one
                // pixel keeps the blended border.
                if (u < -1.0f || v < -1.0f || u > layer.width + 1.0f || v > layer.height + 1.0f) {
                    continue;
                }
                const glm::vec4 texel = Sample(layer, u, v);
                glm::vec3& out = picture[static_cast<size_t>(py * width + px)];
                // Additive layers may push a channel above 1. That is kept until the end, so a sum
                // of 1.5 under a half mask still gives 0.75.
                out = layer.additive ? out + glm::vec3(texel) * texel.a
                                     : glm::mix(out, glm::vec3(texel), texel.a);
            }
        }
    }
    std::vector<uint8_t> rgb(picture.size() * 3);
    for (size_t i = 0; i < picture.size(); ++i) {
        // Equals laying a black sheet of opacity mask over everything, as the scene's Mask object
        // does.
        const glm::vec3 colour = picture[i] * (1.0f - state.mask);
        for (int k = 0; k < 3; ++k) {
            rgb[i * 3 + static_cast<size_t>(k)] =
                static_cast<uint8_t>(std::lround(std::clamp(colour[k], 0.0f, 1.0f) * 255.0f));
        }
    }
    return rgb;
}

// Builds the scene text from the same layers and constants that Composite uses. Names and folder
// go in unescaped, so they must hold no quotes or backslashes.
std::string StudioLogoArt::SceneJson(const std::string& textureFolder) const {
    std::string items;
    std::string star;
    for (const LogoLayer& layer : layers_) {
        const std::string sprite = fmt::format(
            R"({{ "type": "SpriteRenderer", "sprite": "{}/{}.png", "pixelsPerUnit": {}, "sortingOrder": {}, "additive": {} }})",
            textureFolder, layer.name, PIXELS_PER_UNIT, layer.sortingOrder, layer.additive);
        // Depth 0 marks the streak, which belongs under StarPath rather than among the zoomed
        // items. There is one slot for it, so a second such layer would replace the first.
        if (layer.depth <= 0.0f) {
            star = sprite;
            continue;
        }
        // The separator goes in front of each item but the first, as JSON allows no trailing
        // comma.
        items += fmt::format(
            R"({}        {{ "name": "{}", "position": [{}, {}, 0], "components": [ {}, {{ "type": "Item", "distanceLevel": {} }} ] }})",
            items.empty() ? "" : ",\n", layer.name, layer.centre.x, layer.centre.y, sprite,
            layer.depth);
    }
    // The scene takes degrees where Composite uses radians; both come from STAR_START, here about
    // 19.1.
    const float starDegrees = std::atan2(STAR_START.y, STAR_START.x) * 180.0f / 3.14159265f;
    // Doubled braces come out as single ones and each {} takes the next argument, so the argument
    // list must follow the order of the placeholders. orthographicSize is half the visible height,
    // 3.6.
    return fmt::format(R"({{
  "$comment": "The animated studio logo. Written by tools/logo (orbrace_make_logo_video --scene), which paints the same layers into the logo video.",
  "objects": [
    {{
      "name": "Camera",
      "position": [0, 0, -10],
      "components": [ {{ "type": "Camera", "orthographic": true, "orthographicSize": {}, "nearClip": 0.1, "farClip": 100 }} ]
    }},
    {{
      "name": "StudioLogo",
      "components": [
        {{
          "type": "MainController",
          "shootingStarTransform": "StudioLogo/StarPath/ShootingStar",
          "shootingStarSFX": "StudioLogo/StarPath/ShootingStar",
          "fadeMaskRenderer": "StudioLogo/Mask",
          "skipButtonNameArray": ["Submit", "Click", "Cancel"],
          "skipKeyArray": ["Escape"],
          "isShortVersion": false,
          "nextSceneName": "MainMenu",
          "skippableSceneName": "MainMenu"
        }}
      ],
      "children": [
        {{
          "name": "Space",
          "components": [ {{ "type": "SpaceController" }} ],
          "children": [
{}
          ]
        }},
        {{
          "name": "StarPath",
          "position": [{}, {}, 0],
          "children": [
            {{
              "name": "ShootingStar",
              "position": [{}, {}, 0],
              "rotation": [0, 0, {}],
              "components": [ {}, {{ "type": "AudioSource", "clip": "audio/ShootingStar.wav", "playOnAwake": false }} ]
            }}
          ]
        }},
        {{
          "name": "Mask",
          "scale": [{}, {}, 1],
          "components": [ {{ "type": "SpriteRenderer", "color": [0, 0, 0, 1], "sortingOrder": 100 }} ]
        }}
      ]
    }}
  ]
}}
)",
                       SCREEN_HEIGHT_UNITS / 2.0f, items, STAR_PARENT.x, STAR_PARENT.y,
                       STAR_START.x, STAR_START.y, starDegrees, star, FIELD_WIDTH / PIXELS_PER_UNIT,
                       FIELD_HEIGHT / PIXELS_PER_UNIT);
}

}  // namespace orbrace::tools
