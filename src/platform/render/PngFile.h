#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Result.h"

namespace orbrace {

// PNG pictures written to disk: screenshots and pictures for tests.
class PngFile {
public:
    // `pixels` holds `height` rows of `width` pixels of `channels` bytes (3: RGB, 4: RGBA), top
    // row first. A failure says why (the disk full, no such folder); it leaves no part of a
    // picture behind.
    static Status Write(const std::string& path, int width, int height, int channels,
                        const uint8_t* pixels);
};

}  // namespace orbrace
