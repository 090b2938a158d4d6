#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/render/RenderOptions.h"

namespace orbrace {

// What one quality tier turns on in the window's renderer.
struct RenderFeatures {
    int samples;  // multisampling of the scene (0: none)
    // Shadow-map lookups per lit pixel: 1, 4 or 9; with 0 no shadow map is drawn, and a
    // blob under each mesh renderer that asks for one stands in for the shadows.
    int shadowLookups;
    int shadowMapSize;  // texels along each side of the shadow map (0 without one)
    // "Standard" lit at the vertices instead of at every pixel, glossy materials excepted
    bool vertexLighting;
    // Spheres, cylinders and capsules under 128 pixels across drawn with half the segments
    // (shadow casters with half the segments whatever their size).
    bool coarseSmallShapes;
};

// The quality the window draws at and why: asked for (on the command line or in the
// settings) or chosen from the GL driver, Low on a software rasteriser, High otherwise.
class RenderQualityChoice {
public:
    static RenderQualityChoice Choose(std::optional<RenderQuality> asked,
                                      std::string_view askedFrom, std::string_view glRenderer);
    static RenderFeatures FeaturesOf(RenderQuality quality);
    // Mesa's llvmpipe, softpipe and swrast draw on the CPU.
    static bool IsSoftwareRenderer(std::string_view glRenderer);
    // The tier as the log names it: "Low", "Medium", "High".
    static std::string Label(RenderQuality quality);
    // "Graphics quality: Low (software renderer llvmpipe ...)"
    std::string LogLine() const;

    RenderQuality quality = RenderQuality::High;
    std::string reason;
};

}  // namespace orbrace
