#pragma once

#include <glm/glm.hpp>

namespace orbrace {

// The size of the picture in pixels. The window backend sets it when the window opens or
// changes size; headless runs keep the default.
class Screen {
public:
    static constexpr int DEFAULT_WIDTH = 1280;
    static constexpr int DEFAULT_HEIGHT = 720;

    static int Width() { return width_; }
    static int Height() { return height_; }
    static glm::vec2 Size() { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    static float Aspect() { return static_cast<float>(width_) / static_cast<float>(height_); }
    // Sizes below one pixel are taken as one pixel, so scale factors never divide by zero.
    static void SetSize(int width, int height);
    static void Reset() { SetSize(DEFAULT_WIDTH, DEFAULT_HEIGHT); }

private:
    static inline int width_ = DEFAULT_WIDTH;
    static inline int height_ = DEFAULT_HEIGHT;
};

}  // namespace orbrace
