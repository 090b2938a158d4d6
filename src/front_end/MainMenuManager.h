#pragma once

#include <memory>
#include <string>
#include <vector>

#include "front_end/MenuOption.h"
#include "front_end/MenuPanel.h"
#include "input/MenuNavigation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneSingleton.h"
#include "platform/routine/Routine.h"
#include "platform/ui/RichTextLabel.h"
#include "util/Fader.h"
#include "util/MusicController.h"

namespace orbrace {

class ModeData;

// The main menu: one panel at a time (title, menu, information, high scores, loading), faded
// between with the scene's fader. A tap or click on most panels goes to the menu panel and
// Escape steps back; the menu panel's options start a marathon or a quick race. The options
// can also be worked with the arrow keys or a gamepad stick (a visible focus, on the first
// option whenever the menu panel opens), Enter, Space or the gamepad's south button to choose
// and its east button to step back. The desktop adds a settings screen and a quit option.
class MainMenuManager final : public SceneSingleton<MainMenuManager> {
public:
    Ref<AudioSource> clickSFX;
    Ref<MenuOption> marathonOption;
    Ref<MenuOption> quickRaceOption;
    Ref<MenuOption> infoOption;
    Ref<MenuOption> localHighScoresOption;
    // May be absent from the scene.
    Ref<MenuOption> onlineOption;
    // Desktop options; either may be absent from the scene.
    Ref<MenuOption> settingsOption;
    Ref<MenuOption> quitOption;
    Ref<RichTextLabel> versionText;
    // On the menu panel: why an online lobby ended (optional).
    Ref<RichTextLabel> noticeText;

    // "Version {0}" with the application's version.
    static std::string Version();

    MenuPanelType CurrentPanelType() const { return currentPanelType; }
    bool FadeActive() const;
    bool ShouldReturnToMenuAtClick() const;
    // The option with the keyboard or gamepad focus, or null.
    MenuOption* FocusedOption() const;

    // Switches the visible panel with a fade; a routine that callers may wait for.
    Routine EnablePanel(MenuPanelType type);

    void OnMarathonClick();
    void OnQuickRaceClick();
    void OnInfoClick();
    void OnLocalHighScoresClick();
    void OnSettingsClick();
    void OnOnlineClick();
    void OnJoinClick();
    // Joined or hosting: the lobby panel.
    void OnLobbyOpened();
    // The lobby ended: the menu panel, telling why.
    void OnLobbyLost(const std::string& why);
    void OnQuitClick();
    // One step back, as Escape (the back buttons of the settings and online screens).
    void OnBackClick();
    // Fades out and reads the menu's scene again, which then opens on the settings screen
    // with `focusedSetting`'s row focused (after a change of language).
    void ReloadOnSettings(const std::string& focusedSetting);
    void PlayClickSFX();

    void Awake() override;
    void Start() override;

    static void Reflect(TypeBuilder<MainMenuManager>& t);

private:
    Routine OnPlay(std::unique_ptr<ModeData> modeData);
    Routine OpenFirstPanel();
    Routine Reload();
    Routine ClickLoop();
    Routine OnPanelClick();
    void Back();
    bool BackAllowed() const;
    bool ChoosePressed() const;
    bool BackPressed() const;
    // A tap or Enter on this panel goes to the menu panel.
    bool TapGoesToMenu() const;
    // The settings screen is waiting for a key to bind: Escape cancels that, not the screen.
    bool SettingsTakeTheKeys() const;
    // Moves the focus by a step of the keyboard or a gamepad.
    void MoveFocus();
    void SetFocus(int index);
    // The options present in the scene, top to bottom.
    std::vector<MenuOption*> Options() const;

    MenuPanelType currentPanelType = MenuPanelType::None;
    std::vector<Ref<MenuPanel>> panelArray;
    Ref<Fader> fader;
    Ref<MusicController> musicController;
    // Index into Options(); -1 while the menu panel is not shown.
    int focusIndex = -1;
    MenuNavigation navigation;
    bool reloading = false;
};

}  // namespace orbrace
