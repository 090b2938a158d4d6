// The main menu of a player whose session is in German, French or Spanish (LANG alone, no
// system locale installed): the option texts are the catalogue's, and they show, in other
// letters than the English ones.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "front_end/MainMenuManager.h"
#include "game/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/InputManager.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Renderer.h"
#include "platform/setup/Platform.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RichTextLabel.h"
#include "support/LanguageEnvironment.h"
#include "support/PictureCheck.h"
#include "support/TestEngine.h"
#include "support/WindowedEngine.h"
#include "support/XvfbRun.h"

namespace orbrace {
namespace {

// The outer suite passes this variable name to the command it starts, and the inner suite skips
// itself when the variable is not set. Both must go through this one constant, or the inner tests
// would skip and draw nothing.
constexpr const char* IN_XVFB = "ORBRACE_MENU_LANGUAGE_TEST_IN_XVFB";
// Set to a folder to keep the pictures there.
constexpr const char* KEEP = "ORBRACE_KEEP_MENU_SHOTS";
// The click points, the plate positions and the boxes searched for letters below are pixels of a
// picture of this size, so a change of size means measuring them anew.
constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;

struct MenuLanguage {
    // Ends the name of the test instance and names its pictures. GoogleTest wants such names
    // unique and made of letters and digits, so the full LANG value with its dot and hyphen would
    // not do.
    std::string code;
    std::string lang;  // the session's LANG
    // The four options as the player reads them, top to bottom.
    std::vector<std::string> options;
    // How the how-to-play page begins.
    std::string rulesStart;
};

// Paths are made of the scene's object names, which stay English in every language; only the
// label's text changes.
constexpr const char* RULES_PATH = "Canvas/Info Panel/Plate/Rules";

// Runs in the same order as ENGLISH, PLATE_MIDDLES and each language's options: the loops below
// use one index for all four, so an option added or moved must be changed in each of them.
const std::vector<std::string> OPTION_PATHS = {
    "Canvas/Menu Panel/Marathon/Plate/Label", "Canvas/Menu Panel/Quick race/Plate/Label",
    "Canvas/Menu Panel/How to play/Plate/Label", "Canvas/Menu Panel/High scores/Plate/Label"};
const std::vector<std::string> ENGLISH = {"Marathon", "Quick race", "How to play", "High scores"};
// The middles of the option plates, 115 pixels apart; each label in the plate's upper half.
constexpr int PLATE_MIDDLES[] = {217, 332, 447, 562};

// "Marathon" reads the same in English, German and French, so for that option the comparison of
// pictures is left out; the Spanish "Maratón" differs and is compared.
const MenuLanguage LANGUAGES[] = {
    {"de",
     "de_DE.UTF-8",
     {"Marathon", "Schnelles Rennen", "Spielanleitung", "Bestenliste"},
     "Vier Kugeln rollen"},
    {"fr",
     "fr_FR.UTF-8",
     {"Marathon", "Course rapide", "Comment jouer", "Meilleurs scores"},
     "Quatre orbes dévalent"},
    {"es",
     "es_ES.UTF-8",
     {"Maratón", "Carrera rápida", "Cómo jugar", "Récords"},
     "Cuatro orbes ruedan"},
};

// GoogleTest finds this by argument-dependent lookup and prints, say, de_DE.UTF-8 for a failing
// parameter instead of its raw bytes. It has to stay in the namespace of MenuLanguage to be found.
void PrintTo(const MenuLanguage& language, std::ostream* out) {
    *out << language.lang;
}

// The first suite only starts a new process under xvfb-run; the second does the drawing there.
// Both take the same list and the same naming function, so each outer test has one inner partner.
class MenuLanguageScreenshot : public ::testing::TestWithParam<MenuLanguage> {};
class MenuLanguageScreenshotInXvfb : public ::testing::TestWithParam<MenuLanguage> {};

std::string LanguageName(const ::testing::TestParamInfo<MenuLanguage>& info) {
    return info.param.code;
}

TEST_P(MenuLanguageScreenshot, ShowsTheTranslatedOptions) {
    const std::filesystem::path xvfb = test::FindXvfbRun();
    if (xvfb.empty()) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    const std::string command = test::InXvfbCommand(
        xvfb, IN_XVFB, "Languages/MenuLanguageScreenshotInXvfb.*/" + GetParam().code);
    // A failed check in the child makes its exit status non-zero, which is all that reaches this
    // process; the message therefore gives the command to repeat it.
    EXPECT_EQ(std::system(command.c_str()), 0) << "rerun with: " << command;
}

// Mean difference of brightness over a box of two pictures of one size (0 to 255).
double Difference(const test::PictureCheck& a, const test::PictureCheck& b, int x0, int y0, int x1,
                  int y1) {
    // The box excludes x1 and y1 and must not be empty, as its area is the divisor. Absolute
    // differences are summed so that brighter and darker pixels don't cancel out.
    double sum = 0.0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            sum += std::abs(a.Luminance(x, y) - b.Luminance(x, y));
        }
    }
    return sum / ((x1 - x0) * (y1 - y0));
}

// Takes the menu through the same steps twice in one engine, first in English and then in the
// session's language, so that the two pictures differ mainly by the language.
TEST_P(MenuLanguageScreenshotInXvfb, ShowsTheTranslatedOptions) {
    if (std::getenv(IN_XVFB) == nullptr) {
        GTEST_SKIP() << "runs inside xvfb-run only (started by MenuLanguageScreenshot.*)";
    }
    const MenuLanguage& language = GetParam();
    test::WindowedEngine windowed(WIDTH, HEIGHT);
    ASSERT_TRUE(windowed.installed);
    Engine& engine = windowed.engine;
    ScriptedInput& script = *windowed.script;
    const test::PictureFolder shots(KEEP, "orbrace-menu-language");

    // Frames until the menu shows `type` with no fade running.
    const auto untilPanel = [&](MenuPanelType type) {
        // At most 180 steps of 1/60 second, three seconds of game time, so a panel that never
        // comes fails the test instead of hanging it.
        for (int i = 0; i < 180; ++i) {
            engine.Step(1.0 / 60.0);
            // Asked for again after every step, because loading the scene anew replaces the menu
            // and a kept pointer would outlive it.
            const MainMenuManager* menu = MainMenuManager::I();
            if (menu != nullptr && menu->CurrentPanelType() == type && !menu->FadeActive()) {
                return true;
            }
        }
        return false;
    };
    // The menu panel, opened as a player does, with the texts it shows and its picture.
    const auto openMenu = [&](const std::string& name) {
        // Loading the scene again on the second call gives fresh labels, filled while the new
        // language is in force.
        EXPECT_TRUE(engine.Scenes().LoadScene("MainMenu"));
        engine.ApplySceneSwitch();
        EXPECT_TRUE(untilPanel(MenuPanelType::Title)) << name;
        script.Click({WIDTH / 2.0f, HEIGHT / 2.0f});
        EXPECT_TRUE(untilPanel(MenuPanelType::Menu)) << name;
        std::vector<std::string> shown;
        for (const std::string& path : OPTION_PATHS) {
            GameObject* object = engine.Scenes().ActiveScene()->Find(path);
            const RichTextLabel* label =
                object != nullptr ? object->GetComponent<RichTextLabel>() : nullptr;
            // EXPECT and not ASSERT, since GoogleTest's ASSERT macros need a function that returns
            // void. A missing label adds an empty string, which keeps the list at four entries and
            // its indexes in step.
            EXPECT_NE(label, nullptr) << path;
            shown.push_back(label != nullptr ? label->GetText() : "");
        }
        return std::make_pair(shown, shots.Shoot(engine, name));
    };

    const auto [englishTexts, englishFile] = openMenu("en");
    EXPECT_EQ(englishTexts, ENGLISH);

    // A named local, so that it lives until the end of the test. It has to come before Initialize,
    // which picks the language, and after the English pass.
    const test::LanguageEnvironment session("LANG", language.lang);
    ASSERT_TRUE(Translation::Initialize(ORBRACE_BINARY));
    const auto [texts, file] = openMenu(language.code);
    EXPECT_EQ(texts, language.options);
    for (size_t i = 0; i < ENGLISH.size(); ++i) {
        // The line before compares with texts written out here; this one checks that the label and
        // a direct lookup of the English text agree.
        EXPECT_EQ(texts[i], Translate(ENGLISH[i]));
    }

    const test::PictureCheck english(englishFile);
    const test::PictureCheck translated(file);
    ASSERT_TRUE(english.Is(WIDTH, HEIGHT));
    ASSERT_TRUE(translated.Is(WIDTH, HEIGHT));
    for (size_t i = 0; i < ENGLISH.size(); ++i) {
        const int y = PLATE_MIDDLES[i];
        // For the first plate, with its middle at 217, the search covers rows 185 to 208, where
        // the label stands.
        EXPECT_GE(translated.BestCrossings(262, y - 32, 480, y - 8, 150.0f), 8)
            << "no letters on the option \"" << language.options[i] << "\"";
        if (language.options[i] != ENGLISH[i]) {
            EXPECT_GT(Difference(english, translated, 262, y - 40, 760, y - 4), 4.0)
                << "the option \"" << language.options[i] << "\" looks like \"" << ENGLISH[i]
                << "\"";
        }
    }

    // The how-to-play page, the longest texts of the menu.
    script.Click(EventSystem::ScreenPointOf(
        *engine.Scenes().ActiveScene()->Find("Canvas/Menu Panel/How to play")));
    ASSERT_TRUE(untilPanel(MenuPanelType::Info));
    const RichTextLabel* rules =
        engine.Scenes().ActiveScene()->Find(RULES_PATH)->GetComponent<RichTextLabel>();
    // With a start position of 0, rfind can match only at the very beginning, so a result of 0
    // means the text starts with rulesStart.
    EXPECT_EQ(rules->GetText().rfind(language.rulesStart, 0), 0u) << rules->GetText();
    const test::PictureCheck info(shots.Shoot(engine, language.code + "-how-to-play"));
    EXPECT_GE(info.BestCrossings(200, 200, 1080, 400, 150.0f), 40) << "no rules on the page";
    engine.Shutdown();
}

// The outer test's filter spells out the prefix "Languages" and the inner suite's name; rename
// either here and the filter must follow.
INSTANTIATE_TEST_SUITE_P(Languages, MenuLanguageScreenshot, ::testing::ValuesIn(LANGUAGES),
                         LanguageName);
INSTANTIATE_TEST_SUITE_P(Languages, MenuLanguageScreenshotInXvfb, ::testing::ValuesIn(LANGUAGES),
                         LanguageName);

}  // namespace
}  // namespace orbrace
