#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace orbrace::tools {

// Paints the frames of the "Quiro" studio logo: a dark sky, a glowing orb that grows from a
// spark, a flash ring, then the letters of the name fading in one by one.
class LogoPainter {
public:
    LogoPainter(int width, int height, double lengthSeconds);
    // Loads the font the letters are drawn with; false if it cannot be read.
    bool LoadFont(const std::string& ttfPath);

    // RGB24 pixels of the picture at `seconds`.
    std::vector<uint8_t> Paint(double seconds) const;

private:
    struct Letter {
        std::vector<float> coverage;  // one value per pixel of the frame
        std::vector<float> glow;      // blurred coverage
    };

    void Rasterise(const std::vector<uint8_t>& font);
    glm::vec3 Background(int x, int y) const;
    // The orb, its halo and its flash over the background colour `base`.
    glm::vec3 Orb(float x, float y, double seconds, glm::vec3 base) const;

    int width_;
    int height_;
    double length_;
    std::vector<Letter> letters_;
    std::vector<float> tagline_;
    std::vector<glm::vec3> sky_;  // background with stars, painted once
};

}  // namespace orbrace::tools
