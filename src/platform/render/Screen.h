#pragma once

#include <glm/glm.hpp>

namespace orbrace {

// The size of the picture in pixels: the window's drawable size, or the size asked for on
// the command line when running headless.
class Screen {
public:
    static int Width() { return width_; }
    static int Height() { return height_; }
    static glm::vec2 Size() { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    static float Aspect() { return height_ > 0 ? static_cast<float>(width_) / static_cast<float>(height_) : 1.0f; }
    // Set by the renderer when the window opens or is resized.
    static void SetSize(int width, int height) {
        width_ = width > 0 ? width : 1;
        height_ = height > 0 ? height : 1;
    }

private:
    static inline int width_ = 1280;
    static inline int height_ = 720;
};

}  // namespace orbrace
