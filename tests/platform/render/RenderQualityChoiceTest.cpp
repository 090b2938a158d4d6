#include <gtest/gtest.h>

#include "platform/render/RenderQualityChoice.h"

namespace orbrace {
namespace {

struct ChoiceCase {
    std::optional<RenderQuality> asked;
    const char* glRenderer;
    RenderQuality expected;
    const char* line;
};

// A software rasteriser draws at Low unless asked otherwise; an asked tier always wins, and
// the log line says which it is and why.
TEST(RenderQualityChoice, SoftwareDriversDrawLowUnlessAQualityIsAsked) {
    const ChoiceCase cases[] = {
        {std::nullopt, "llvmpipe (LLVM 15.0.6, 256 bits)", RenderQuality::Low,
         "Graphics quality: Low (software renderer llvmpipe (LLVM 15.0.6, 256 bits))"},
        {std::nullopt, "softpipe", RenderQuality::Low,
         "Graphics quality: Low (software renderer softpipe)"},
        {std::nullopt, "Mesa X11 SWRAST", RenderQuality::Low,
         "Graphics quality: Low (software renderer Mesa X11 SWRAST)"},
        {std::nullopt, "AMD Radeon RX 6600 (radeonsi, navi23)", RenderQuality::High,
         "Graphics quality: High (hardware renderer AMD Radeon RX 6600 (radeonsi, navi23))"},
        {std::nullopt, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", RenderQuality::High,
         "Graphics quality: High (hardware renderer Mesa Intel(R) UHD Graphics 620 (KBL GT2))"},
        {RenderQuality::High, "llvmpipe (LLVM 15.0.6, 256 bits)", RenderQuality::High,
         "Graphics quality: High (set by --quality)"},
        {RenderQuality::Medium, "NVIDIA GeForce GTX 1060/PCIe/SSE2", RenderQuality::Medium,
         "Graphics quality: Medium (set by --quality)"},
        {RenderQuality::Low, "NVIDIA GeForce GTX 1060/PCIe/SSE2", RenderQuality::Low,
         "Graphics quality: Low (set by --quality)"},
    };
    for (const ChoiceCase& c : cases) {
        const RenderQualityChoice choice =
            RenderQualityChoice::Choose(c.asked, "--quality", c.glRenderer);
        EXPECT_EQ(choice.quality, c.expected) << c.glRenderer;
        EXPECT_EQ(choice.LogLine(), c.line);
    }
}

// Each tier costs no more than the one above it, and Low draws with neither multisampling
// nor a shadow map.
TEST(RenderQualityChoice, LowerTiersNeverCostMore) {
    const RenderFeatures low = RenderQualityChoice::FeaturesOf(RenderQuality::Low);
    const RenderFeatures medium = RenderQualityChoice::FeaturesOf(RenderQuality::Medium);
    const RenderFeatures high = RenderQualityChoice::FeaturesOf(RenderQuality::High);
    EXPECT_EQ(low.samples, 0);
    EXPECT_EQ(low.shadowLookups, 0);
    EXPECT_EQ(low.shadowMapSize, 0);
    EXPECT_EQ(high.samples, 4);
    EXPECT_EQ(high.shadowLookups, 9);
    EXPECT_LE(low.samples, medium.samples);
    EXPECT_LE(medium.samples, high.samples);
    EXPECT_LE(low.shadowLookups, medium.shadowLookups);
    EXPECT_LE(medium.shadowLookups, high.shadowLookups);
    EXPECT_LE(low.shadowMapSize, medium.shadowMapSize);
    EXPECT_LE(medium.shadowMapSize, high.shadowMapSize);
    // Low alone lights at the vertices and draws small round shapes coarser.
    EXPECT_TRUE(low.vertexLighting);
    EXPECT_TRUE(low.coarseSmallShapes);
    EXPECT_FALSE(medium.vertexLighting || medium.coarseSmallShapes);
    EXPECT_FALSE(high.vertexLighting || high.coarseSmallShapes);
}

}  // namespace
}  // namespace orbrace
