// The language is chosen on the settings screen with the keys, as a player at a desk does it:
// the menu is read again in the new language, back on the language row, and the choice
// holds when the game starts again.
#include <string>

#include <gtest/gtest.h>

#include "front_end/MainMenuManager.h"
#include "front_end/SettingRow.h"
#include "front_end/SettingsScreen.h"
#include "platform/core/SceneManager.h"
#include "platform/i18n/Translation.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/settings/UserSettings.h"
#include "platform/ui/RichTextLabel.h"
#include "scores/ScoreListMarathonDrawer.h"
#include "support/LanguageEnvironment.h"
#include "support/TestEngine.h"

namespace orbrace::test {
namespace {

constexpr int SECOND = 60;  // frames

struct ShownText {
    const char* path;
    const char* german;
};

// The menu panel's options and the settings screen's heading, in German.
const ShownText GERMAN_MENU[] = {
    {"Canvas/Menu Panel/Quick race/Plate/Label", "Schnelles Rennen"},
    {"Canvas/Menu Panel/How to play/Plate/Label", "Spielanleitung"},
    {"Canvas/Menu Panel/High scores/Plate/Label", "Bestenliste"},
    {"Canvas/Menu Panel/Settings/Plate/Label", "Einstellungen"},
    {"Canvas/Menu Panel/Quit/Plate/Label", "Beenden"},
    {"Canvas/Settings Panel/Plate/Heading", "Einstellungen"},
};

class LanguageSetting : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::DeleteAll();
        ScoreListMarathonDrawer::ClearLast();
        // The session's language read afresh, whatever ran before in this process.
        Translation::Initialize(ORBRACE_BINARY);
        ASSERT_TRUE(Translation::BindCatalogues(ORBRACE_LOCALE_DIR_FOR_TESTS));
    }
    void TearDown() override {
        PlayerPrefs::DeleteAll();
        // Reads the session's language afresh, for a test that changed it.
        Translation::Initialize(ORBRACE_BINARY);
    }

    static MainMenuManager& Menu() {
        MainMenuManager* menu = MainMenuManager::I();
        EXPECT_NE(menu, nullptr);
        return *menu;
    }
    static bool OnPanel(MenuPanelType type) {
        const MainMenuManager* menu = MainMenuManager::I();
        return menu != nullptr && menu->CurrentPanelType() == type && !menu->FadeActive();
    }
    static SettingsScreen& Screen() {
        return *SceneManager::I()
                    .ActiveScene()
                    ->Find("Canvas/Settings Panel/Plate")
                    ->GetComponent<SettingsScreen>();
    }
    static const SettingRow& Focused() {
        SettingsScreen& screen = Screen();
        return *screen.Rows().at(static_cast<size_t>(screen.FocusIndex()));
    }
    static std::string TextAt(const std::string& path) {
        GameObject* found = SceneManager::I().ActiveScene()->Find(path);
        EXPECT_NE(found, nullptr) << path;
        const RichTextLabel* label =
            found != nullptr ? found->GetComponent<RichTextLabel>() : nullptr;
        return label != nullptr ? label->GetText() : std::string();
    }
    static void Tap(TestEngine& t, KeyCode key) {
        t.Script().TapKey(key);
        t.Frames(4);
    }

    // Presses `key` on the language row; true once the menu's scene is read again and shows
    // the settings screen.
    static bool ChangeAndWaitForTheMenuAgain(TestEngine& t, KeyCode key) {
        const int before = SceneManager::I().ActiveScene()->Id();
        Tap(t, key);
        return t.FramesUntil(
            [&] {
                return SceneManager::I().ActiveScene()->Id() != before &&
                       OnPanel(MenuPanelType::Settings);
            },
            5 * SECOND);
    }

    // "LANG=C": the session's language is English.
    const LanguageEnvironment environment{"LANG", "C"};
};

TEST_F(LanguageSetting, ChosenWithTheKeysReadsTheMenuAgainAndHoldsAfterARestart) {
    {
        TestEngine t;
        t.LoadScene("MainMenu");
        ASSERT_TRUE(t.FramesUntil([] { return OnPanel(MenuPanelType::Title); }, 5 * SECOND));
        Tap(t, KeyCode::Return);
        ASSERT_TRUE(t.FramesUntil([] { return OnPanel(MenuPanelType::Menu); }, 5 * SECOND));
        t.Frames(SECOND);
        for (int i = 0; i < 4; ++i) {
            Tap(t, KeyCode::DownArrow);
        }
        Tap(t, KeyCode::Return);
        ASSERT_TRUE(t.FramesUntil([] { return OnPanel(MenuPanelType::Settings); }, 5 * SECOND));
        // The language row is the last one, just above the back button.
        Tap(t, KeyCode::UpArrow);
        Tap(t, KeyCode::UpArrow);
        ASSERT_EQ(Focused().setting, "Language");
        EXPECT_EQ(Focused().valueText->GetText(), "System");

        // System, English, Deutsch: each change reads the menu again.
        for (const char* shown : {"English", "Deutsch"}) {
            ASSERT_TRUE(ChangeAndWaitForTheMenuAgain(t, KeyCode::RightArrow))
                << "the menu is read again and opens on the settings screen";
            EXPECT_EQ(Focused().setting, "Language") << "back on the language row";
            EXPECT_EQ(Focused().valueText->GetText(), shown);
        }
        EXPECT_EQ(PlayerPrefs::GetInt(Translation::PREFERENCE_KEY), 2);
        EXPECT_EQ(Screen().Rows().front()->valueText->GetText(), "100 %");
        EXPECT_EQ(TextAt("Canvas/Settings Panel/Plate/Rows/Mute/Value"), "Aus");
        EXPECT_EQ(TextAt("Canvas/Settings Panel/Plate/Rows/Keyboard racer: up/Value"),
                  "Pfeil hoch");

        Tap(t, KeyCode::Escape);
        ASSERT_TRUE(t.FramesUntil([] { return OnPanel(MenuPanelType::Menu); }, 5 * SECOND));
        for (const ShownText& text : GERMAN_MENU) {
            EXPECT_EQ(TextAt(text.path), text.german) << text.path;
        }
    }

    // A new start in the English session: the stored choice is applied as the game starts.
    Translation::SetLanguage({});
    ASSERT_EQ(Translate("Quick race"), "Quick race");
    TestEngine restarted;
    UserSettings::Load().Apply();
    restarted.LoadScene("MainMenu");
    restarted.Frames(2);
    for (const ShownText& text : GERMAN_MENU) {
        EXPECT_EQ(TextAt(text.path), text.german) << text.path << " after the restart";
    }
}

// Left from "System" goes round to the last language, and "System" follows the session.
TEST_F(LanguageSetting, SystemFollowsTheSessionAndLeftGoesRoundToTheLastLanguage) {
    const LanguageEnvironment french("LANG", "fr_FR.UTF-8");
    Translation::Initialize(ORBRACE_BINARY);
    TestEngine t;
    t.LoadScene("MainMenu");
    ASSERT_TRUE(t.FramesUntil([] { return OnPanel(MenuPanelType::Title); }, 5 * SECOND));
    Menu().OnSettingsClick();
    ASSERT_TRUE(t.FramesUntil([] { return OnPanel(MenuPanelType::Settings); }, 5 * SECOND));
    Screen().FocusSetting("Language");
    EXPECT_EQ(Focused().valueText->GetText(), "Système") << "the session's language";
    ASSERT_TRUE(ChangeAndWaitForTheMenuAgain(t, KeyCode::LeftArrow));
    EXPECT_EQ(Focused().valueText->GetText(), "Español");
    EXPECT_EQ(TextAt("Canvas/Settings Panel/Plate/Heading"), "Ajustes");
    EXPECT_EQ(PlayerPrefs::GetInt(Translation::PREFERENCE_KEY),
              static_cast<int>(Translation::Languages().size()));
}

}  // namespace
}  // namespace orbrace::test
