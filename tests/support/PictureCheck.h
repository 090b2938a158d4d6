#pragma once

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "platform/core/Assets.h"
#include "platform/render/Texture.h"

namespace orbrace::test {

// A saved frame read back for checks a person would make at a glance: is there a picture at
// all, and are there letters where a text should be.
class PictureCheck {
public:
    explicit PictureCheck(const std::filesystem::path& file) {
        Assets assets{AssetPaths(file.parent_path())};
        auto loaded = assets.Load<Texture>(file.filename().string());
        EXPECT_TRUE(loaded.Ok()) << (loaded.Ok() ? "" : loaded.ErrorMessage());
        if (loaded.Ok()) {
            texture_ = loaded.Value();
        }
    }
    // Width and height in pixels; -1 × -1 when the file could not be read.
    glm::ivec2 Size() const {
        return texture_ ? glm::ivec2(texture_->Width(), texture_->Height()) : glm::ivec2(-1);
    }
    bool Is(int width, int height) const {
        return texture_ && texture_->Width() == width && texture_->Height() == height;
    }
    // The colour of a pixel, 0 to 255 per channel.
    glm::vec3 At(int x, int y) const {
        const auto& px = texture_->Pixels();
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(texture_->Width()) +
                          static_cast<size_t>(x)) *
                         4;
        return {px[i], px[i + 1], px[i + 2]};
    }
    float Luminance(int x, int y) const {
        const glm::vec3 c = At(x, y);
        return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    }
    // Spread of brightness over the picture (every fourth pixel): 0 for a uniform one.
    double Deviation() const {
        double sum = 0.0;
        double squares = 0.0;
        int n = 0;
        for (int y = 0; y < texture_->Height(); y += 4) {
            for (int x = 0; x < texture_->Width(); x += 4) {
                const double l = Luminance(x, y);
                sum += l;
                squares += l * l;
                ++n;
            }
        }
        return std::sqrt(squares / n - (sum / n) * (sum / n));
    }
    // Letters: along some row of the box, brightness crosses `threshold` many times.
    int BestCrossings(int x0, int y0, int x1, int y1, float threshold) const {
        int best = 0;
        for (int y = y0; y < y1; ++y) {
            int crossings = 0;
            bool was = Luminance(x0, y) > threshold;
            for (int x = x0 + 1; x < x1; ++x) {
                const bool is = Luminance(x, y) > threshold;
                crossings += is != was;
                was = is;
            }
            best = std::max(best, crossings);
        }
        return best;
    }

private:
    TextureRef texture_;
};

}  // namespace orbrace::test
