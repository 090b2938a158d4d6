#pragma once

#include <memory>
#include <string>
#include <vector>

namespace orbrace::tools {

// A TrueType font read from a file, for painting lines of text into coverage images (one value
// from 0 to 1 per pixel) that the asset tools then colour and glow as they like.
class TextRaster {
public:
    TextRaster();
    ~TextRaster();
    TextRaster(const TextRaster&) = delete;
    TextRaster& operator=(const TextRaster&) = delete;

    // False when the file cannot be read or is not a font.
    bool Load(const std::string& ttfPath);

    // Draws `text` centred on (centreX, baselineY), `extraSpacing` pixels between letters, into
    // `coverage` (`width` × `height`, row by row), keeping the larger value where letters meet.
    void Draw(const char* text, float pixelHeight, int centreX, int baselineY, float extraSpacing,
              std::vector<float>& coverage, int width, int height) const;

private:
    struct Font;
    std::unique_ptr<Font> font_;
};

}  // namespace orbrace::tools
