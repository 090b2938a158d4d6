#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/log/Log.h"
#include "platform/render/Font.h"

namespace orbrace {
namespace {

TEST(TextLayout, WidthGrowsWithEveryLetterAndWithTheSize) {
    const auto font = Font::Default();
    ASSERT_FALSE(font->IsFallback()) << "DejaVu Sans is expected at " << Font::DEFAULT_PATH;
    const std::string text = "Orb Race: Fire, Water, Earth & Air!";
    float previous = 0.0f;
    for (size_t n = 1; n <= text.size(); ++n) {
        const float width = font->MeasureWidth(text.substr(0, n), 32.0f);
        EXPECT_GT(width, previous) << "prefix of " << n << " letters";
        previous = width;
    }
    previous = 0.0f;
    for (float size : {8.0f, 12.0f, 24.0f, 48.0f, 96.0f}) {
        const float width = font->MeasureWidth("Marathon", size);
        EXPECT_GT(width, previous);
        previous = width;
    }
    // Layout is linear in the size: twice the size, twice the width.
    EXPECT_NEAR(font->MeasureWidth("Marathon", 64.0f), 2.0f * font->MeasureWidth("Marathon", 32.0f),
                0.01f);
}

TEST(TextLayout, AlignmentShiftsLinesWithinTheWidestLine) {
    const auto font = Font::Default();
    const float wide = font->MeasureWidth("a much longer line", 20.0f);
    const float narrow = font->MeasureWidth("short", 20.0f);
    struct Case {
        LineAlignment alignment;
        float expectedShift;
    };
    for (const Case& c :
         {Case{LineAlignment::Left, 0.0f}, Case{LineAlignment::Center, (wide - narrow) / 2},
          Case{LineAlignment::Right, wide - narrow}}) {
        const TextLayout aligned = font->Layout("a much longer line\nshort", 20.0f, c.alignment);
        const TextLayout alone = font->Layout("short", 20.0f, LineAlignment::Left);
        ASSERT_EQ(aligned.lineWidths.size(), 2u);
        EXPECT_NEAR(aligned.size.x, wide, 0.01f);
        // The first quad of the second line is 's' of "short".
        const TextQuad& s = aligned.quads[aligned.quads.size() - alone.quads.size()];
        EXPECT_NEAR(s.min.x - alone.quads.front().min.x, c.expectedShift, 0.01f);
        EXPECT_GT(s.min.y, alone.quads.front().min.y);  // on the lower line
    }
}

TEST(TextLayout, ColouredRunsKeepTheirColoursAndWrappingAddsLines) {
    const auto font = Font::Default();
    const glm::vec4 red{1, 0, 0, 1};
    const glm::vec4 blue{0, 0, 1, 1};
    const TextLayout layout = font->Layout({{"ab ", red}, {"cd", blue}}, 24.0f);
    ASSERT_EQ(layout.quads.size(), 4u);  // the space has no quad
    EXPECT_EQ(layout.quads[1].color, red);
    EXPECT_EQ(layout.quads[2].color, blue);
    const std::string words = "one two three four five six seven";
    const float full = font->MeasureWidth(words, 24.0f);
    const TextLayout wrapped =
        font->Layout({{words, red}}, 24.0f, LineAlignment::Left, full / 2.5f);
    EXPECT_GE(wrapped.lineWidths.size(), 3u);
    for (float w : wrapped.lineWidths) {
        EXPECT_LE(w, full / 2.5f + 0.01f);
    }
}

// Laying text out only measures it (a headless run never draws); the fields are drawn into
// the atlas when it is next asked for, at the places the layout's quads point to.
TEST(TextLayout, GlyphsAreRasterisedWhenTheAtlasIsFirstAskedFor) {
    const auto font = Font::Load(Font::DEFAULT_PATH);
    ASSERT_FALSE(font->IsFallback());
    const TextureRef atlas = font->Atlas();
    const uint64_t empty = atlas->Version();
    const TextLayout layout = font->Layout("l", 48.0f);
    ASSERT_EQ(layout.quads.size(), 1u);
    EXPECT_EQ(atlas->Version(), empty);

    const auto value = [&](glm::vec2 uv) {
        const int x = static_cast<int>(uv.x * Font::ATLAS_SIZE);
        const int y = static_cast<int>(uv.y * Font::ATLAS_SIZE);
        return atlas->Pixels()[(static_cast<size_t>(y) * Font::ATLAS_SIZE + x) * 4];
    };
    const TextQuad& l = layout.quads.front();
    EXPECT_EQ(value((l.uvMin + l.uvMax) * 0.5f), 0);  // not drawn yet
    ASSERT_EQ(font->Atlas(), atlas);
    EXPECT_GT(atlas->Version(), empty);
    // Inside the stem the field is above the outline's 128; at the padded corner, far below.
    EXPECT_GT(value((l.uvMin + l.uvMax) * 0.5f), 128);
    EXPECT_LT(value(l.uvMin + glm::vec2(0.5f / Font::ATLAS_SIZE)), 64);
    EXPECT_GT(font->DeepestInside(), 0.5f);
    // Nothing new laid out: asking again uploads nothing.
    const uint64_t drawn = atlas->Version();
    font->Layout("lll", 20.0f);
    EXPECT_EQ(font->Atlas()->Version(), drawn);
}

TEST(TextLayout, AMissingFontIsLoggedAndStillShowsBoxes) {
    Log::Capture capture;
    const auto font = Font::Load("/nonexistent/NoSuchFont.ttf");
    EXPECT_TRUE(font->IsFallback());
    EXPECT_TRUE(capture.Contains("/nonexistent/NoSuchFont.ttf"));
    const TextLayout layout = font->Layout("Hi", 30.0f);
    ASSERT_EQ(layout.quads.size(), 2u);
    EXPECT_GT(layout.size.x, 0.0f);
    EXPECT_GT(layout.quads[0].max.x, layout.quads[0].min.x);
}

// Whatever ORBRACE_FONT names is read as untrusted bytes: a file that is not a whole font
// falls back like a missing one instead of being read past its end.
TEST(TextLayout, FilesThatAreNotWholeFontsFallBackToBoxes) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("orbrace-fonts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ifstream real(Font::DEFAULT_PATH, std::ios::binary);
    const std::string dejaVu((std::istreambuf_iterator<char>(real)),
                             std::istreambuf_iterator<char>());
    ASSERT_GT(dejaVu.size(), 4096u) << Font::DEFAULT_PATH;
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty.ttf", ""},
        {"two-bytes.ttf", "\x00\x01"},
        {"text.ttf", std::string(4000, 'x')},
        {"header-only.ttf", dejaVu.substr(0, 12)},
        {"directory-only.ttf", dejaVu.substr(0, 400)},
        {"truncated.ttf", dejaVu.substr(0, 4096)},
    };
    for (const Case& c : cases) {
        const std::filesystem::path file = dir / c.name;
        std::ofstream(file, std::ios::binary) << c.bytes;
        Log::Capture capture;
        const auto font = Font::Load(file.string());
        EXPECT_TRUE(font->IsFallback()) << c.name;
        EXPECT_TRUE(capture.Contains(c.name)) << c.name;
        EXPECT_EQ(font->Layout("Hi", 30.0f).quads.size(), 2u) << c.name;
    }
    std::filesystem::remove_all(dir);
}

TEST(TextLayout, Utf8DecodesMultiByteLettersAndReplacesBrokenBytes) {
    EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE2\x82\xAC"), std::u32string(U"a\u00E9\u20AC"));
    EXPECT_EQ(DecodeUtf8("x\xC3"), std::u32string(U"x\uFFFD"));
    EXPECT_EQ(DecodeUtf8("\xFF"
                         "b"),
              std::u32string(U"\uFFFD"
                             "b"));
}

}  // namespace
}  // namespace orbrace
