/*
 * Stores the picture size, clamping each side separately: 0x720 becomes 1x720.
 */
#include "platform/render/Screen.h"

#include <algorithm>

namespace orbrace {

void Screen::SetSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

}  // namespace orbrace
