// The lookup of the texts a player reads: the language asked for by the environment or the
// settings, the catalogues built from po/, and what stays as it is (numbers, English).
#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include <fmt/format.h>

#include "platform/i18n/Translation.h"
#include "race_ui/HUD.h"
#include "race_ui/PlayerHUD.h"
#include "support/GameBinary.h"
#include "support/LanguageEnvironment.h"

namespace orbrace {
namespace {

// Binds the catalogues built for this tree; the English texts again afterwards.
class TranslationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Translation::BindCatalogues(ORBRACE_LOCALE_DIR_FOR_TESTS));
    }
    void TearDown() override { Translation::SetLanguage("C"); }

    const test::LanguageEnvironment environment;
};

struct EnvironmentCase {
    std::map<std::string, std::string> variables;
    std::string languages;
};

TEST(TranslationEnvironment, LanguageFollowsLanguageThenLcAllThenLcMessagesThenLang) {
    const std::vector<EnvironmentCase> cases = {
        {{}, ""},
        {{{"LANG", "de_DE.UTF-8"}}, "de_DE"},
        {{{"LANG", "fr_FR.UTF-8"}, {"LC_MESSAGES", "es_ES.UTF-8"}}, "es_ES"},
        {{{"LANG", "fr_FR"}, {"LC_MESSAGES", "es_ES"}, {"LC_ALL", "de_AT.UTF-8@euro"}}, "de_AT"},
        {{{"LANG", "fr_FR"}, {"LC_ALL", "de_DE"}, {"LANGUAGE", "es:fr"}}, "es:fr"},
        // Set but empty is not set.
        {{{"LANG", "es_ES.UTF-8"}, {"LANGUAGE", ""}, {"LC_ALL", ""}}, "es_ES"},
        {{{"LANG", "C.UTF-8"}}, ""},
        {{{"LANG", "POSIX"}}, ""},
        {{{"LANG", "en_GB.UTF-8"}}, ""},
        // English in the list stops it: gettext would otherwise go on to German.
        {{{"LANGUAGE", "en:de"}}, ""},
        {{{"LANGUAGE", "fr:en_US:de"}}, "fr"},
        {{{"LANGUAGE", "::de::"}}, "de"},
    };
    for (const EnvironmentCase& c : cases) {
        const auto lookup = [&](const char* name) -> const char* {
            const auto found = c.variables.find(name);
            return found != c.variables.end() ? found->second.c_str() : nullptr;
        };
        std::string described;
        for (const auto& [name, value] : c.variables) {
            described += name + "=" + value + " ";
        }
        EXPECT_EQ(Translation::LanguagesFromEnvironment(lookup), c.languages) << described;
    }
}

struct LookupCase {
    std::string language;
    std::string english;
    std::string shown;
};

// In sequence, in one process: gettext keeps what it found, so each switch must make it
// look again.
TEST_F(TranslationTest, EachLanguageShowsItsCatalogueAndSwitchesAtOnce) {
    const std::vector<LookupCase> cases = {
        {"de", "Quick race", "Schnelles Rennen"},
        {"fr", "Quick race", "Course rapide"},
        {"es", "Quick race", "Carrera rápida"},
        {"en", "Quick race", "Quick race"},
        {"de_DE.UTF-8", "Level {0}", "Stufe {0}"},
        {"de_CH", "High scores", "Bestenliste"},
        {"fr_CA", "CPU\nHard", "IA\nDifficile"},
        {"it:es", "How to play", "Cómo jugar"},
        {"it", "How to play", "How to play"},
        {"es", "A text no catalogue has", "A text no catalogue has"},
        {"de", "", ""},
        {"C", "Marathon", "Marathon"},
    };
    for (const LookupCase& c : cases) {
        Translation::SetLanguage(c.language);
        EXPECT_EQ(Translate(c.english), c.shown) << c.language << ": " << c.english;
    }
}

TEST_F(TranslationTest, StoredChoiceNamesAShippedLanguageOrFollowsTheEnvironment) {
    const auto& languages = Translation::Languages();
    ASSERT_EQ(languages.size(), 4u);
    EXPECT_EQ(languages[0].code, "en");
    const std::vector<std::pair<int, std::string>> cases = {
        {2, "Schnelles Rennen"}, {3, "Course rapide"}, {4, "Carrera rápida"}, {1, "Quick race"}};
    for (const auto& [choice, shown] : cases) {
        Translation::SetLanguageChoice(choice);
        EXPECT_EQ(Translate("Quick race"), shown) << "choice " << choice;
    }
    // English chosen wins over an environment that asks for German, and choice 0 (or one
    // out of range) follows the environment again.
    const test::LanguageEnvironment german("LANG", "de_DE.UTF-8");
    ASSERT_TRUE(Translation::Initialize(ORBRACE_BINARY));
    Translation::SetLanguageChoice(1);
    EXPECT_EQ(Translate("Quick race"), "Quick race");
    Translation::SetLanguageChoice(3);
    EXPECT_EQ(Translate("Quick race"), "Course rapide");
    for (const int choice : {0, 5, -1}) {
        Translation::SetLanguageChoice(choice);
        EXPECT_EQ(Translate("Quick race"), "Schnelles Rennen") << "choice " << choice;
    }
}

// The texts change language, the numbers on them do not: the race interface keeps a point
// as its decimal separator whatever the player's locale.
TEST_F(TranslationTest, GermanTextsKeepNumbersWithAPoint) {
    const test::LanguageEnvironment german("LANG", "de_DE.UTF-8");
    ASSERT_TRUE(Translation::Initialize(ORBRACE_BINARY));
    EXPECT_EQ(Translation::CurrentLanguages(), "de_DE");
    EXPECT_EQ(Translate("Speed"), "Tempo");
    EXPECT_EQ(HUD::TimeText(12.5f), "12.500 s");
    EXPECT_EQ(PlayerHUD::SpeedText(3.25f), "3.25");
    EXPECT_EQ(PlayerHUD::AccelerationText(2), "95%");
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
    EXPECT_EQ(fmt::format("{:.2f}", 1.5), "1.50");
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 2.5);
    EXPECT_STREQ(printed, "2.5");
    // Log lines stay English, the system's messages in them too.
    EXPECT_STREQ(std::strerror(ENOENT), "No such file or directory");
}

struct GameRunCase {
    std::string environment;
    std::string logged;  // a line the game logs; empty: no line about texts at all
};

// The game started from another folder finds the catalogues built beside it and says which
// it uses; the texts of a session in English or in a language not shipped stay English.
TEST(TranslationInTheGame, FindsItsCataloguesFromAnyWorkingFolder) {
    const std::filesystem::path elsewhere = ::testing::TempDir();
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(elsewhere);
    const std::vector<GameRunCase> cases = {
        {"LANG=de_DE.UTF-8", "info: Texts in de_DE from "},
        {"LANG=en_US.UTF-8 LANGUAGE=fr", "info: Texts in fr from "},
        {"LANG=de_DE.UTF-8 LC_ALL=es_ES.UTF-8", "info: Texts in es_ES from "},
        {"LANG=it_IT.UTF-8", "warning: No catalogue for the language it_IT in "},
        {"LANG=C.UTF-8", ""},
    };
    for (const GameRunCase& c : cases) {
        const test::GameRun run =
            test::RunGameBinary("--headless --scene MainMenu --frames 2",
                                "LANGUAGE= LC_ALL= LC_MESSAGES= " + c.environment);
        EXPECT_EQ(run.exitCode, 0) << c.environment << "\n" << run.output;
        if (c.logged.empty()) {
            EXPECT_EQ(run.output.find("Texts in"), std::string::npos) << run.output;
            EXPECT_EQ(run.output.find("catalogue"), std::string::npos) << run.output;
            continue;
        }
        const size_t at = run.output.find(c.logged);
        ASSERT_NE(at, std::string::npos) << c.environment << "\n" << run.output;
        const size_t end = run.output.find_first_of(";\n", at);
        const std::filesystem::path folder =
            run.output.substr(at + c.logged.size(), end - at - c.logged.size());
        EXPECT_TRUE(std::filesystem::equivalent(
            folder, std::filesystem::path(ORBRACE_BINARY).parent_path() / "locale"))
            << folder;
    }
    std::filesystem::current_path(before);
}

}  // namespace
}  // namespace orbrace
