/*
 * Checks how colour markup is split into runs, and how a label uses those runs and its material.
 * The markup table compares the output of RichText::Parse run by run. The label tests then show
 * that setting text replaces the earlier runs, and that asking a label for its material gives it a
 * private copy, while a label that was never asked keeps rendering with the shared one.
 */
#include <gtest/gtest.h>

#include <memory>

#include "UiTestScene.h"
#include "platform/ui/RichText.h"
#include "platform/ui/RichTextLabel.h"

namespace orbrace::test {
namespace {

using TextRun = RichText::Run;
const glm::vec4 RED{1, 0, 0, 1};
const glm::vec4 GREEN{0, 1, 0, 1};
const glm::vec4 BLUE{0, 0, 1, 1};

TEST(RichTextMarkup, ColourRunsTable) {
    struct Case {
        const char* markup;
        // A run without a colour is text outside any recognised colour tag.
        std::vector<TextRun> runs;
    };
    // A closing tag returns to the enclosing colour, so "c" in the nested case is red again. An
    // unclosed tag lasts to the end of the text. Tags that are malformed, unknown or have nothing
    // to close stay in the text as written. Neighbouring runs of equal colour merge, and empty
    // ones are dropped.
    const Case cases[] = {
        {"plain", {{"plain", std::nullopt}}},
        {"", {}},
        {"Player <color=#FF0000>Bob</color> won!",
         {{"Player ", std::nullopt}, {"Bob", RED}, {" won!", std::nullopt}}},
        {"<color=#FF0000>a<color=#00FF00>b</color>c</color>d",
         {{"a", RED}, {"b", GREEN}, {"c", RED}, {"d", std::nullopt}}},
        {"x<color=#0000ff>y", {{"x", std::nullopt}, {"y", BLUE}}},
        {"<COLOR=#0000FF>y</Color>", {{"y", BLUE}}},
        {"<color=#FF000080>h</color>", {{"h", glm::vec4(1, 0, 0, 128.0f / 255.0f)}}},
        {"<color=#GG0000>z</color>", {{"<color=#GG0000>z</color>", std::nullopt}}},
        {"<color=#FFF>z", {{"<color=#FFF>z", std::nullopt}}},
        {"<color=red>z", {{"<color=red>z", std::nullopt}}},
        {"a</color>b", {{"a</color>b", std::nullopt}}},
        {"<color=#FF0000>a</color></color>b", {{"a", RED}, {"</color>b", std::nullopt}}},
        {"1 < 2 <color=#FF0000", {{"1 < 2 <color=#FF0000", std::nullopt}}},
        {"<b>bold</b>", {{"<b>bold</b>", std::nullopt}}},
        {"<color=#FF0000></color>", {}},
        {"<color=#FF0000>a</color><color=#FF0000>b</color>", {{"ab", RED}}},
        {"<<color=#00FF00>g", {{"<", std::nullopt}, {"g", GREEN}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        const std::vector<TextRun> runs = RichText::Parse(c.markup);
        // Stops the test on a mismatch, since the loop indexes both lists by the same number.
        ASSERT_EQ(runs.size(), c.runs.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text) << "run " << i;
            // Both sides must agree on having a colour before either one is dereferenced below.
            ASSERT_EQ(runs[i].color.has_value(), c.runs[i].color.has_value()) << "run " << i;
            if (runs[i].color) {
                for (int k = 0; k < 4; ++k) {
                    EXPECT_NEAR((*runs[i].color)[k], (*c.runs[i].color)[k], 1e-6f);
                }
            }
        }
    }
}

TEST(RichTextLabelText, DisplayTextFollowsTextChanges) {
    RichTextLabel label;
    label.SetText("Player <color=#FF0000>Bob</color> won!");
    EXPECT_EQ(label.DisplayText(), "Player Bob won!");
    // Text without tags must leave nothing of the earlier three runs behind, neither their text
    // nor the red.
    label.SetText("Orb is off track!");
    EXPECT_EQ(label.DisplayText(), "Orb is off track!");
    ASSERT_EQ(label.Runs().size(), 1u);
    EXPECT_FALSE(label.Runs()[0].color.has_value());
}

TEST(RichTextLabelMaterial, EachLabelAnimatesItsOwnCopy) {
    auto font = std::make_shared<Material>("TextSdf", "Font");
    font->SetColor(RichTextLabel::FACE_COLOR, glm::vec4(1));
    font->SetFloat(RichTextLabel::FACE_DILATE, 0.0f);
    RichTextLabel first;
    RichTextLabel second;
    first.SetSharedMaterial(font);
    second.SetSharedMaterial(font);
    // This has to come before the first call of second.Material(), because that call makes the
    // copy.
    EXPECT_EQ(second.RenderMaterial(), font) << "no copy before the first access";

    // The first access copies the font material; later accesses return that same copy, and
    // rendering switches to it.
    const MaterialRef& own = first.Material();
    own->SetFloat(RichTextLabel::FACE_DILATE, -1.0f);
    own->SetColor(RichTextLabel::FACE_COLOR, glm::vec4(1, 1, 1, 0));
    EXPECT_EQ(first.Material(), own) << "one copy per label";
    EXPECT_EQ(first.RenderMaterial(), own);

    EXPECT_FLOAT_EQ(font->GetFloat(RichTextLabel::FACE_DILATE), 0.0f);
    // The second label's copy is made only here, after the first label was changed. It still shows
    // dilate 0 and alpha 1 because it is taken from the untouched font material.
    EXPECT_FLOAT_EQ(second.Material()->GetFloat(RichTextLabel::FACE_DILATE), 0.0f);
    EXPECT_FLOAT_EQ(second.Material()->GetColor(RichTextLabel::FACE_COLOR).a, 1.0f);
    EXPECT_NE(second.Material(), own);
}

TEST(RichTextLabelMaterial, WithoutAFontMaterialALabelStillHasTheSdfProperties) {
    RichTextLabel label;
    // No shared material was set, so there is nothing to copy, yet the label must still supply a
    // material with usable defaults.
    const MaterialRef& material = label.Material();
    ASSERT_NE(material, nullptr);
    EXPECT_TRUE(material->HasColor(RichTextLabel::FACE_COLOR));
    EXPECT_TRUE(material->HasColor(RichTextLabel::OUTLINE_COLOR));
    EXPECT_FLOAT_EQ(material->GetFloat(RichTextLabel::FACE_DILATE), 0.0f);
}

}  // namespace
}  // namespace orbrace::test
