// The translations fit where the English texts fit: laid out as the interface draws them, no
// label of the menu or of the race wraps onto more lines in German, French or Spanish than
// in English, and no line runs past its label.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "front_end/SettingsScreen.h"
#include "modes/QuickRaceData.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/i18n/Translation.h"
#include "platform/render/Font.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichTextLabel.h"
#include "race/GameManager.h"
#include "support/LanguageEnvironment.h"
#include "support/TestEngine.h"

namespace orbrace {
namespace {

// The measurements of one label, copied out of the scene so that they can still be compared after
// its engine is gone.
struct LaidOut {
    std::string text;
    size_t lines = 0;
    float widest = 0.0f;  // screen pixels
    float width = 0.0f;   // of the label
};

// Every label of the loaded scenes by its path, laid out as UiRenderer does.
std::map<std::string, LaidOut> LayOut() {
    std::map<std::string, LaidOut> labels;
    for (RichTextLabel* label : SceneManager::I().FindObjectsOfType<RichTextLabel>(true)) {
        const RectTransform* rect = label->GetRectTransform();
        const Canvas* canvas = label->GetComponentInParent<Canvas>(true);
        // Labels with no rectangle, canvas or text cannot be measured and are left out of the map.
        if (rect == nullptr || canvas == nullptr || label->GetText().empty()) {
            continue;
        }
        std::vector<TextRun> runs;
        for (const RichText::Run& run : label->Runs()) {
            // Only line widths are read from the layout, so all runs get the same white.
            runs.push_back({run.text, glm::vec4(1.0f)});
        }
        LaidOut laid{label->GetText(), 0, 0.0f, rect->GetScreenRect().Width()};
        // The font size is multiplied by the canvas scale to bring it to screen pixels, the unit
        // of the label's width.
        const TextLayout layout = Font::Default()->Layout(
            runs, label->FontSize() * canvas->ScaleFactor(), LineAlignment::Left, laid.width);
        laid.lines = layout.lineWidths.size();
        for (const float w : layout.lineWidths) {
            laid.widest = std::max(laid.widest, w);
        }
        std::string path = label->GetGameObject().Name();
        // Walks up to the root, putting each parent in front: "Value" becomes "Language/Value" and
        // ends as "Canvas/Settings Panel/...". This path pairs a label with its English
        // counterpart.
        for (const Transform* t = label->GetTransform().Parent(); t != nullptr; t = t->Parent()) {
            path = t->GetGameObject().Name() + "/" + path;
        }
        labels[path] = laid;
    }
    return labels;
}

std::map<std::string, LaidOut> LayOutScene(const std::string& scene, const std::string& language) {
    // Set before the scene is loaded, so texts looked up during loading are already in this
    // language.
    Translation::SetLanguage(language);
    test::TestEngine t;
    if (scene == "Game") {
        // The mode data is static and outlives the engine: it is set before the race scene loads
        // and reset below so that it does not reach the next scene.
        GameManager::modeData = std::make_unique<QuickRaceData>();
    }
    t.LoadScene(scene);
    t.Frames(2);
    // The settings screen writes its values as it opens.
    if (GameObject* settings = SceneManager::I().ActiveScene()->Find("Canvas/Settings Panel")) {
        settings->SetActive(true);
        t.Frames(1);
    }
    std::map<std::string, LaidOut> labels = LayOut();
    GameManager::modeData.reset();
    return labels;
}

TEST(TranslatedLayout, EveryTranslationFitsWhereItsEnglishFits) {
    const test::LanguageEnvironment environment;
    // Without catalogues the texts would stay English and every comparison would pass.
    ASSERT_TRUE(Translation::BindCatalogues(ORBRACE_LOCALE_DIR_FOR_TESTS));
    ASSERT_FALSE(Font::Default()->IsFallback());
    for (const std::string scene : {"MainMenu", "Game"}) {
        const std::map<std::string, LaidOut> english = LayOutScene(scene, "C");
        // Guards against an empty or nearly empty layout, which would leave little to compare.
        ASSERT_GT(english.size(), 5u) << scene;
        if (scene == "MainMenu") {
            ASSERT_EQ(english.count("Canvas/Settings Panel/Plate/Rows/Language/Value"), 1u)
                << "the settings values are laid out too";
        }
        for (const std::string language : {"de", "fr", "es"}) {
            for (const auto& [path, laid] : LayOutScene(scene, language)) {
                const auto found = english.find(path);
                ASSERT_NE(found, english.end()) << path;
                const LaidOut& reference = found->second;
                // The English layout is the yardstick: a label that takes two lines in English may
                // take two in translation, but not three.
                EXPECT_LE(laid.lines, reference.lines)
                    << language << ": \"" << laid.text << "\" at " << path << " takes "
                    << laid.lines << " lines, the English " << reference.lines;
                // A line may be as wide as its label, or as the English line if that already runs
                // over, with half a pixel for rounding. In a label of 200 px, an English width of
                // 150 allows 200.5 and one of 210 allows 210.5.
                EXPECT_LE(laid.widest, std::max(laid.width, reference.widest) + 0.5f)
                    << language << ": \"" << laid.text << "\" at " << path << " is " << laid.widest
                    << " px wide in a label of " << laid.width;
            }
        }
    }
}

// Every value the settings screen can show (a key's name, "Press a key...") fits its place in
// every language as its English does, whether or not it is shown as the screen opens.
TEST(TranslatedLayout, EverySettingsValueFitsItsPlace) {
    const test::LanguageEnvironment environment;
    ASSERT_TRUE(Translation::BindCatalogues(ORBRACE_LOCALE_DIR_FOR_TESTS));
    // This one label stands in for the place of every value; each word is put into it in turn.
    const std::string value = "Canvas/Settings Panel/Plate/Rows/Language/Value";
    const auto layOutValues = [&](const std::string& language) {
        Translation::SetLanguage(language);
        test::TestEngine t;
        t.LoadScene("MainMenu");
        t.Frames(1);
        GameObject* found = SceneManager::I().ActiveScene()->Find(value);
        EXPECT_NE(found, nullptr) << value;
        std::vector<LaidOut> laid;
        for (const std::string& word : SettingsScreen::ValueWords()) {
            found->GetComponent<RichTextLabel>()->SetText(word);
            // Lays out the whole scene again for each word and keeps this label's entry; at()
            // throws if the label was left out.
            laid.push_back(LayOut().at(value));
        }
        return laid;
    };
    const std::vector<LaidOut> english = layOutValues("C");
    ASSERT_GT(english.size(), 20u);
    for (const std::string language : {"de", "fr", "es"}) {
        const std::vector<LaidOut> translated = layOutValues(language);
        // Results are paired by index, so both languages must yield the same number of words.
        ASSERT_EQ(translated.size(), english.size());
        for (size_t i = 0; i < english.size(); ++i) {
            const LaidOut& laid = translated[i];
            // At least one line is allowed, even if the English layout counted none.
            EXPECT_LE(laid.lines, std::max<size_t>(english[i].lines, 1))
                << language << ": \"" << laid.text << "\" takes " << laid.lines << " lines";
            EXPECT_LE(laid.widest, std::max(laid.width, english[i].widest) + 0.5f)
                << language << ": \"" << laid.text << "\" is " << laid.widest
                << " px wide in a value of " << laid.width;
        }
    }
}

}  // namespace
}  // namespace orbrace
