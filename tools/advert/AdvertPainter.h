#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace orbrace::tools {

// Paints the frames of the game's house advert: four element orbs racing down a track
// while three lines of text come in one after another.
class AdvertPainter {
public:
    AdvertPainter(int width, int height, double lengthSeconds);
    // Loads the font of the texts; false if it cannot be read.
    bool LoadFont(const std::string& ttfPath);

    // RGB24 pixels of the picture at `seconds`.
    std::vector<uint8_t> Paint(double seconds) const;

private:
    struct Line {
        std::vector<float> coverage;  // one value per pixel of the frame
        double appearsAt = 0.0;       // seconds
        glm::vec3 colour{1.0f};
    };

    glm::vec3 Background(int x, int y, double seconds) const;

    int width_;
    int height_;
    double length_;
    std::vector<Line> lines_;
};

}  // namespace orbrace::tools
