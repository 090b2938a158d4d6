// Every text a player reads goes through the lookup: under a made-up language whose
// catalogue wraps each English text in ⟦ ⟧, no label of the menu, the player selection, the
// race, the pause menu, the alerts, the victory text or the high scores may show a word
// outside the brackets. A text set in code without the lookup, or a scene text read past
// it, shows as it is written and is caught here.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/GameSetup.h"
#include "game/ProcessWideValues.h"
#include "modes/QuickRaceData.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/i18n/Translation.h"
#include "platform/input/KeyCode.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Screen.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/ui/Text.h"
#include "race/GameManager.h"
#include "race_types/PlayerType.h"
#include "race_ui/CanvasController.h"
#include "scores/ScoreListMarathon.h"
#include "scores/ScoreListMarathonDrawer.h"
#include "support/LanguageEnvironment.h"
#include "support/Processes.h"
#include "support/TestEngine.h"
#include "texts/TextExtractor.h"
#include "track/Orb.h"

namespace orbrace::test {
namespace {

// A label counts as looked up when this bracket stands anywhere in it, so markup or a number may
// come before the translated piece.
constexpr const char* OPEN = "⟦";
// Used for the catalogue's folder, for writing the .po text and for SetLanguage, so that the three
// cannot drift apart.
constexpr const char* LANGUAGE = "xx";

class TranslatedTexts : public ::testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path msgfmt = FindOnPath("msgfmt");
        // A fatal failure in SetUp keeps the test body from running, so a missing tool is reported
        // here and not as a list of untranslated labels.
        ASSERT_FALSE(msgfmt.empty()) << "msgfmt (gettext) is not installed";
        // The catalogue is extracted afresh from the registry and the sources, so a newly added
        // text is covered without a list to maintain here.
        texts::TextCatalogue catalogue =
            texts::TextExtractor::Extract(t.engine.Registry(), ORBRACE_SOURCE_DIR_FOR_TESTS);
        ASSERT_GT(catalogue.Entries().size(), 10u);
        texts::TextCatalogue marked;
        // "Quick race" becomes "⟦Quick race⟧". The first reference is enough for the copy, but
        // front() needs every entry to have at least one.
        for (const auto& entry : catalogue.Entries()) {
            marked.Add(entry.english, entry.references.front()).translation =
                std::string(OPEN) + entry.english + "⟧";
        }
        const std::filesystem::path po = folder / "xx.po";
        // gettext looks for a catalogue under the bound folder as language/LC_MESSAGES/domain.mo,
        // so this layout and the file name must stay as they are.
        const std::filesystem::path mo = folder / LANGUAGE / "LC_MESSAGES" / "orbrace.mo";
        std::filesystem::create_directories(mo.parent_path());
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // msgfmt reads the file.
        std::ofstream(po) << marked.Write(LANGUAGE);
        const CommandOutcome built =
            RunCommand(msgfmt.string() + " -o " + mo.string() + " " + po.string());
        ASSERT_EQ(built.exitCode, 0) << built.output;
        ASSERT_TRUE(Translation::BindCatalogues(folder));
        Translation::SetLanguage(LANGUAGE);
        // Proves the lookup works before any scene loads; otherwise every label would fail for the
        // same hidden reason.
        ASSERT_EQ(Translate("Quick race"), "⟦Quick race⟧");
        PlayerPrefs::DeleteAll();
        script = &t.Script();
    }
    // Language, preferences, time scale and screen outlive a test within the process. The quick
    // race ends without leaving the pause menu, so the time scale is put back too.
    void TearDown() override {
        Translation::SetLanguage("C");
        ProcessWideValues::Reset();
        PlayerPrefs::DeleteAll();
        Time::SetTimeScale(1.0f);
        Screen::Reset();
        std::filesystem::remove_all(folder);
    }

    // Every label of the loaded scenes, shown or not, whose text has a word must have come
    // through the catalogue.
    void ExpectEveryLabelTranslated(const std::string& moment) {
        std::vector<std::string> shown;
        for (const RichTextLabel* label :
             SceneManager::I().FindObjectsOfType<RichTextLabel>(true)) {
            shown.push_back(label->GetText());
        }
        for (const Text* label : SceneManager::I().FindObjectsOfType<Text>(true)) {
            shown.push_back(label->GetText());
        }
        // With no labels found, the loop below would pass without checking anything.
        EXPECT_FALSE(shown.empty()) << moment;
        for (const std::string& text : shown) {
            if (texts::TextExtractor::IsPlayerText(text) && !IsLanguageName(text)) {
                EXPECT_NE(text.find(OPEN), std::string::npos)
                    << moment << ": \"" << text << "\" did not go through the lookup";
            }
        }
    }
    // The languages on offer are named in their own language, never translated.
    static bool IsLanguageName(const std::string& text) {
        for (const Translation::Language& language : Translation::Languages()) {
            // The whole label must equal the name; a sentence that merely contains a language's
            // name is still checked.
            if (text == language.name) {
                return true;
            }
        }
        return false;
    }
    GameObject& Object(const std::string& path) {
        GameObject* found = SceneManager::I().ActiveScene()->Find(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }

    // Declared before the engine, so it is constructed first and destroyed last.
    const LanguageEnvironment environment;
    TestEngine t;
    ScriptedInput* script = nullptr;
    // The process id keeps test processes running at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("orbrace-xx-" + std::to_string(::getpid()));
};

TEST_F(TranslatedTexts, TheMenuAndItsHighScores) {
    ScoreListMarathon list;
    list.AddScore(4, Element::Water);
    list.Save();
    // The same level and element as the saved entry, so the table has a newest row to mark and a
    // current result to show, and those texts are checked as well.
    ScoreListMarathonDrawer::lastScore = 4;
    ScoreListMarathonDrawer::lastElement = Element::Water;
    t.LoadScene("MainMenu");
    t.Frames(90);
    ExpectEveryLabelTranslated("the menu on its high scores");
}

// Walks one race through its stages and checks the labels at each, since some texts are set only
// when their moment comes.
TEST_F(TranslatedTexts, AQuickRaceFromTheSelectionToTheVictory) {
    // One of each kind of choice the selection names.
    const PlayerType stored[] = {PlayerType::Click, PlayerType::Keyboard, PlayerType::Joystick1,
                                 PlayerType::CPUEasy};
    for (int i = 0; i < 4; ++i) {
        PlayerPrefs::SetInt("PlayerInput" + std::to_string(i + 1), static_cast<int>(stored[i]));
    }
    GameManager::modeData = std::make_unique<QuickRaceData>();
    t.LoadScene("Game");
    GameManager* manager = GameManager::I();
    ASSERT_NE(manager, nullptr);
    // Stops at the first frame that reaches the state and gives up after 1200.
    ASSERT_TRUE(t.FramesUntil([&] { return manager->state == GameState::SelectPlayer; }, 20 * 60));
    t.Frames(30);
    ExpectEveryLabelTranslated("the player selection");

    // The position is taken from the button as laid out now, so moving it in the scene does not
    // break the click.
    script->Click(EventSystem::ScreenPointOf(Object("Race Canvas/Player Select/Confirm")));
    t.Frames(3);
    ASSERT_EQ(manager->state, GameState::Ocurring);
    t.Frames(60);
    ExpectEveryLabelTranslated("the race");

    CanvasController* canvas = manager->canvasController.Get();
    ASSERT_NE(canvas, nullptr);
    // Raised directly, so no orb has to be driven off the track.
    canvas->DisplayOfftrackAlert();
    t.Frames(2);
    ExpectEveryLabelTranslated("the off-track alert");

    script->TapKey(KeyCode::P);
    t.Frames(30);
    ExpectEveryLabelTranslated("the pause menu");

    // Also raised directly, while the race is unfinished and the pause menu has just been opened.
    canvas->DisplayVictoryText(*manager->orbArray[1]);
    t.Frames(2);
    ExpectEveryLabelTranslated("the victory text");
    // Stricter than the general check, which a translated name inside an untranslated sentence
    // would satisfy: here the bracket must open the sentence itself, with the colour markup filled
    // in after "Player".
    EXPECT_NE(canvas->victoryText->GetText().find("⟦Player <color=#"), std::string::npos);
}

TEST_F(TranslatedTexts, AMarathonRace) {
    // The mode is set through GameSetup before the load. This race starts without a click on a
    // selection, so the wait goes straight to the running state.
    GameSetup::ApplyMode(ModeOption{ModeOption::Kind::Marathon, 3, "Fire"});
    t.LoadScene("Game");
    GameManager* manager = GameManager::I();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(t.FramesUntil([&] { return manager->state == GameState::Ocurring; }, 20 * 60));
    t.Frames(60);
    ExpectEveryLabelTranslated("a marathon race");
}

}  // namespace
}  // namespace orbrace::test
