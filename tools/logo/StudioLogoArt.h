#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace orbrace::tools {

// The "Quiro" studio logo as layered sprites: a sky, three star fields at different depths, the
// glowing orb, the name and a shooting star. The same layers are written as the textures of the
// studio-logo scene and composited into the logo video with the scene's own zoom, parallax and
// timings, so the video and the scene show one logo.
struct LogoLayer {
    std::string name;  // texture file stem
    int width = 0;     // pixels
    int height = 0;
    std::vector<glm::vec4> rgba;  // straight (not premultiplied) alpha
    glm::vec2 centre{0.0f};       // scene units
    // Depth of the layer in the zoom: larger moves and grows less. 0: not zoomed.
    float depth = 1.0f;
    bool additive = false;
    int sortingOrder = 0;
};

class StudioLogoArt {
public:
    // Scene units per texture pixel; the camera shows SCREEN_HEIGHT_UNITS vertically.
    static constexpr float PIXELS_PER_UNIT = 100.0f;
    static constexpr float SCREEN_HEIGHT_UNITS = 7.2f;
    static constexpr float INITIAL_ZOOM = 8.0f;
    // The shooting star flies from its parent's origin + START to the point opposite.
    static constexpr glm::vec2 STAR_PARENT{1.2f, 2.0f};
    static constexpr glm::vec2 STAR_START{7.5f, 2.6f};

    // Paints the layers; false when the font cannot be read.
    bool Paint(const std::string& fontPath);
    const std::vector<LogoLayer>& Layers() const { return layers_; }

    // The picture at `seconds` of the full-length sequence, RGB24, `width` × `height`.
    std::vector<uint8_t> Frame(double seconds, int width, int height) const;
    // The finished logo (no mask, no star), for the still logo of the intro.
    std::vector<uint8_t> Still(int width, int height) const;
    // Seconds from the first picture to the end of the fade-out.
    static double Length();

    // The scene file that places the layers (the studio-logo scene).
    std::string SceneJson(const std::string& textureFolder) const;

private:
    struct State {
        float mask = 1.0f;  // opacity of the black mask
        float zoom = 1.0f;
        float star = -1.0f;  // ratio along the star's path; < 0 before it flies
    };
    static State StateAt(double seconds);
    std::vector<uint8_t> Composite(const State& state, int width, int height) const;

    std::vector<LogoLayer> layers_;
};

}  // namespace orbrace::tools
