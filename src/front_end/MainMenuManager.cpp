/*
 * Runs the menu as a few routines around one piece of state, currentPanelType. Awake wires the
 * options and collects the panels; Start opens the first panel and starts ClickLoop, which polls
 * input and turns it into a button press, a switch to the menu panel or a step back. Panel changes
 * go through EnablePanel, which hides the swap behind the fader, and the loop drops input while a
 * fade is active. A race starts through OnPlay, which leaves the mode in GameManager before
 * loading the race scene, while MenuReopen carries the panel to show across a reload of the menu's
 * own scene.
 */
#include "front_end/MainMenuManager.h"

#include "front_end/ClickWiring.h"
#include "front_end/MenuReopen.h"
#include "front_end/OnlineSession.h"
#include "front_end/SettingsScreen.h"

#include "modes/MarathonData.h"
#include "modes/QuickRaceData.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/format/NumberFormat.h"
#include "platform/i18n/Translation.h"
#include "platform/input/Input.h"
#include "platform/routine/Routines.h"
#include "platform/routine/Wait.h"
#include "race/GameManager.h"
#include "race_ui/TrackSelectRow.h"
#include "scores/ScoreListMarathonDrawer.h"

namespace orbrace {

namespace {

// Panel changes in the first moments of the scene show at once: the scene's own fade-in
// covers them.
constexpr float NO_FADE_BEFORE_SECONDS = 0.1f;
// Seconds of game time during which a click or a step back blocks the next one.
constexpr float CLICK_PAUSE_SECONDS = 0.75f;
#if defined(__ANDROID__)
constexpr bool DESKTOP = false;
#else
constexpr bool DESKTOP = true;
#endif

}  // namespace

// The strings are the names a scene file uses for these members, so changing one also means
// changing the scenes that set it.
void MainMenuManager::Reflect(TypeBuilder<MainMenuManager>& t) {
    t.Field("clickSFX", &MainMenuManager::clickSFX)
        .Field("marathonOption", &MainMenuManager::marathonOption)
        .Field("quickRaceOption", &MainMenuManager::quickRaceOption)
        .Field("infoOption", &MainMenuManager::infoOption)
        .Field("localHighScoresOption", &MainMenuManager::localHighScoresOption)
        .Field("onlineOption", &MainMenuManager::onlineOption)
        .Field("settingsOption", &MainMenuManager::settingsOption)
        .Field("quitOption", &MainMenuManager::quitOption)
        .Field("versionText", &MainMenuManager::versionText)
        .Field("noticeText", &MainMenuManager::noticeText)
        .Method("OnMarathonClick", &MainMenuManager::OnMarathonClick)
        .Method("OnQuickRaceClick", &MainMenuManager::OnQuickRaceClick)
        .Method("OnInfoClick", &MainMenuManager::OnInfoClick)
        .Method("OnLocalHighScoresClick", &MainMenuManager::OnLocalHighScoresClick)
        .Method("OnSettingsClick", &MainMenuManager::OnSettingsClick)
        .Method("OnOnlineClick", &MainMenuManager::OnOnlineClick)
        .Method("OnJoinClick", &MainMenuManager::OnJoinClick)
        .Method("OnQuitClick", &MainMenuManager::OnQuitClick)
        .Method("OnBackClick", &MainMenuManager::OnBackClick);
}

std::string MainMenuManager::Version() {
    return FormatComposite(CultureInfo::Invariant(), Translate("Version {0}"), Device::Version());
}

void MainMenuManager::Awake() {
    fader = Ref<Fader>(GetComponentInChildren<Fader>(true));
    panelArray.clear();
    for (MenuPanel* panel : GetComponentsInChildren<MenuPanel>(true)) {
        panelArray.emplace_back(panel);
    }
    musicController =
        Ref<MusicController>(SceneManager::I().FindObjectOfType<MusicController>(true));
    if (versionText) {
        versionText->SetText(Version());
    }
    // Options missing from the scene are skipped here, so a menu without the online or desktop
    // options still starts.
    const auto attach = [this](const Ref<MenuOption>& option, void (MainMenuManager::*handler)()) {
        if (option) {
            ClickWiring::Attach(option->button, *this, handler);
        }
    };
    attach(marathonOption, &MainMenuManager::OnMarathonClick);
    attach(quickRaceOption, &MainMenuManager::OnQuickRaceClick);
    attach(infoOption, &MainMenuManager::OnInfoClick);
    attach(localHighScoresOption, &MainMenuManager::OnLocalHighScoresClick);
    attach(onlineOption, &MainMenuManager::OnOnlineClick);
    attach(settingsOption, &MainMenuManager::OnSettingsClick);
    attach(quitOption, &MainMenuManager::OnQuitClick);
    // On Android these objects are switched off, which also drops them from Options(), so the
    // keyboard and gamepad focus cannot land on them.
    for (const Ref<MenuOption>* desktopOnly : {&settingsOption, &quitOption}) {
        if (*desktopOnly && !DESKTOP) {
            (*desktopOnly)->GetGameObject().SetActive(false);
        }
    }
}

void MainMenuManager::Start() {
    Time::SetTimeScale(1.0f);  // a race may have left the clock frozen
    if (musicController && !musicController->IsPlaying()) {
        musicController->Play();
    }
    StartRoutine(*this, OpenFirstPanel());
    StartRoutine(*this, ClickLoop());
}

// Chooses the first panel by priority: a note left by MenuReopen, then the lobby if an online
// session is still there, then the high scores if a last marathon score is set, and otherwise the
// title. Taking the note removes it, so it decides one opening only.
Routine MainMenuManager::OpenFirstPanel() {
    std::optional<MenuReopen::Note> reopen = MenuReopen::Take();
    if (!reopen && OnlineSession::Current() != nullptr) {
        // Back from an online race: the lobby again.
        reopen = MenuReopen::Note{MenuPanelType::Lobby, ""};
    }
    if (!reopen) {
        co_await Wait::ForRoutine(StartRoutine(
            *this, EnablePanel(ScoreListMarathonDrawer::lastScore ? MenuPanelType::LocalHighScores
                                                                  : MenuPanelType::Title)));
        co_return;
    }
    co_await Wait::ForRoutine(StartRoutine(*this, EnablePanel(reopen->panel)));
    // Done after EnablePanel has finished, so the settings panel is already the current one when
    // its row gets the focus. The lobby note made above has an empty setting name and skips this.
    if (SettingsScreen* settings = GetComponentInChildren<SettingsScreen>(true);
        settings != nullptr && !reopen->focusedSetting.empty()) {
        settings->FocusSetting(reopen->focusedSetting);
    }
}

void MainMenuManager::ReloadOnSettings(const std::string& focusedSetting) {
    if (reloading) {
        return;
    }
    // The flag makes a second call during the fade-out do nothing, so one reload runs at a time.
    // The note is left before the scene goes, for the next menu's OpenFirstPanel to take.
    reloading = true;
    MenuReopen::Leave({MenuPanelType::Settings, focusedSetting});
    StartRoutine(*this, Reload());
}

Routine MainMenuManager::Reload() {
    if (fader) {
        co_await Wait::ForTween(fader->FadeOut());
    }
    if (!SceneManager::I().LoadScene(GetGameObject().GetScene().Name())) {
        // The refusal is logged; the menu stays as it was, in the language it was read in.
        MenuReopen::Take();
        // With the unused note dropped, a later load of the menu does not jump to the settings by
        // surprise. Clearing the flag lets the player try again.
        reloading = false;
        if (fader) {
            co_await Wait::ForTween(fader->FadeIn());
        }
    }
}

bool MainMenuManager::FadeActive() const {
    return fader && fader->ImageActive();
}

bool MainMenuManager::ShouldReturnToMenuAtClick() const {
    return currentPanelType != MenuPanelType::Menu && currentPanelType != MenuPanelType::Loading;
}

// Works out as every panel but Loading: once a race is being loaded, the player cannot step back
// out of it.
bool MainMenuManager::BackAllowed() const {
    return currentPanelType == MenuPanelType::Title || currentPanelType == MenuPanelType::Menu ||
           ShouldReturnToMenuAtClick();
}

// Fades out, swaps the panels while the picture is covered and fades in again. At 0.05 s into the
// scene both fades are skipped, and the swap is done without waiting.
Routine MainMenuManager::EnablePanel(MenuPanelType type) {
    if (fader && Time::time() > NO_FADE_BEFORE_SECONDS) {
        co_await Wait::ForTween(fader->FadeOut());
    }
    // Changes only after the fade-out, so code that reads it during that fade still sees the panel
    // being left.
    currentPanelType = type;
    for (const Ref<MenuPanel>& panel : panelArray) {
        if (panel) {
            panel->GetGameObject().SetActive(panel->type == type);
        }
    }
    // An index of -1 takes the focus mark off every option, so none is left over for the next time
    // the menu opens.
    SetFocus(type == MenuPanelType::Menu ? 0 : -1);
    // The menu panel keeps the notice because OnLobbyLost sets it just before switching there; the
    // next switch to another panel clears it.
    if (type != MenuPanelType::Menu && noticeText) {
        noticeText->SetText("");
    }
    if (fader && Time::time() > NO_FADE_BEFORE_SECONDS) {
        co_await Wait::ForTween(fader->FadeIn());
    }
}

Routine MainMenuManager::ClickLoop() {
    while (true) {
        // Waiting first means that each way round the loop, the continue statements included,
        // gives up the frame. Without it the loop would spin for ever during a fade.
        co_await Wait::NextFrame();
        if (FadeActive()) {
            continue;  // input during a fade is dropped, not queued
        }
        navigation.Update();
        if (currentPanelType == MenuPanelType::Menu) {
            MoveFocus();
            if (MenuOption* focused = FocusedOption(); focused && ChoosePressed()) {
                // The continue keeps the press handled here from also counting as a click or a
                // step back in the same frame.
                focused->button->Press();
                continue;
            }
        }
        // The choose key counts as a tap except on the menu panel, where it belongs to the focused
        // option.
        const bool tapped = Input::GetButtonDown("Click") ||
                            (currentPanelType != MenuPanelType::Menu && ChoosePressed());
        if (tapped && TapGoesToMenu()) {
            // The panel change runs by itself while the loop waits in OnPanelClick, so the pause
            // of 0.75 s overlaps the fade instead of following it.
            StartRoutine(*this, EnablePanel(MenuPanelType::Menu));
            co_await Wait::ForRoutine(StartRoutine(*this, OnPanelClick()));
        }
        if (BackPressed() && BackAllowed() && !SettingsTakeTheKeys()) {
            Back();
            co_await Wait::ForRoutine(StartRoutine(*this, OnPanelClick()));
        }
    }
}

bool MainMenuManager::ChoosePressed() const {
    return navigation.Choose();
}

bool MainMenuManager::BackPressed() const {
    return Input::GetKeyDown(KeyCode::Escape) || navigation.Back();
}

// This leaves the title, the information and the high scores as the named panels that a tap
// closes. The online panels have buttons of their own, and a click on one must not also leave the
// panel.
bool MainMenuManager::TapGoesToMenu() const {
    // The settings screen is worked with the pointer and the keys; it is left with Escape or
    // its own button only.
    return ShouldReturnToMenuAtClick() && currentPanelType != MenuPanelType::Settings &&
           currentPanelType != MenuPanelType::Online && currentPanelType != MenuPanelType::Join &&
           currentPanelType != MenuPanelType::Lobby;
}

bool MainMenuManager::SettingsTakeTheKeys() const {
    if (currentPanelType != MenuPanelType::Settings) {
        return false;
    }
    const SettingsScreen* screen = GetComponentInChildren<SettingsScreen>(true);
    return screen != nullptr && screen->CapturingKey();
}

// The order here is the order in which the focus moves, and focusIndex counts in this list. Absent
// or inactive options are left out and the rest close up: index 2 is the information option, or
// the high scores when that one is missing.
std::vector<MenuOption*> MainMenuManager::Options() const {
    std::vector<MenuOption*> options;
    for (const Ref<MenuOption>* option :
         {&marathonOption, &quickRaceOption, &infoOption, &localHighScoresOption, &settingsOption,
          &quitOption, &onlineOption}) {
        if (*option && (*option)->button && (*option)->GetGameObject().ActiveSelf()) {
            options.push_back(option->Get());
        }
    }
    return options;
}

MenuOption* MainMenuManager::FocusedOption() const {
    const std::vector<MenuOption*> options = Options();
    // Covers both -1 and an index left too high because an option was switched off after the focus
    // was set.
    if (focusIndex < 0 || focusIndex >= static_cast<int>(options.size())) {
        return nullptr;
    }
    return options[static_cast<size_t>(focusIndex)];
}

// An index past the end becomes -1, so a menu without options has no focus. Each option is told
// its state, which unmarks the former one in the same pass.
void MainMenuManager::SetFocus(int index) {
    const std::vector<MenuOption*> options = Options();
    focusIndex = index < static_cast<int>(options.size()) ? index : -1;
    for (size_t i = 0; i < options.size(); ++i) {
        options[i]->SetFocused(static_cast<int>(i) == focusIndex);
    }
}

// Adding the count before taking the remainder keeps the index from going negative: with 5
// options, a step of -1 from 0 gives (0 - 1 + 5) % 5 = 4, and +1 from 4 gives 0. This holds while
// a step is no larger than the count. Without a focus, a step either way lands on the first
// option, and the test for a count of 0 prevents a remainder by zero.
void MainMenuManager::MoveFocus() {
    const int step = navigation.ListStep();
    const int count = static_cast<int>(Options().size());
    if (step == 0 || count == 0) {
        return;
    }
    // Down goes to the option below, up to the one above, wrapping round.
    SetFocus(focusIndex < 0 ? 0 : (focusIndex + step + count) % count);
}

Routine MainMenuManager::OnPanelClick() {
    PlayClickSFX();
    co_await Wait::Seconds(CLICK_PAUSE_SECONDS);
}

// From the lobby, repeated steps lead to the online panel, the menu, the title and then out of the
// application. Panels without a case of their own go to the menu.
void MainMenuManager::Back() {
    switch (currentPanelType) {
        case MenuPanelType::Menu:
            StartRoutine(*this, EnablePanel(MenuPanelType::Title));
            break;
        case MenuPanelType::Title:
            Device::Quit();
            break;
        case MenuPanelType::Lobby:
            // The session must end here because OpenFirstPanel takes a live one as the reason to
            // open the lobby again.
            OnlineSession::End();
            StartRoutine(*this, EnablePanel(MenuPanelType::Online));
            break;
        case MenuPanelType::Join:
            StartRoutine(*this, EnablePanel(MenuPanelType::Online));
            break;
        default:
            StartRoutine(*this, EnablePanel(MenuPanelType::Menu));
            break;
    }
}

void MainMenuManager::PlayClickSFX() {
    if (clickSFX) {
        clickSFX->Play();
    }
}

// The click sound is left to OnPlay, which both race options go through.
void MainMenuManager::OnMarathonClick() {
    StartRoutine(*this, OnPlay(std::make_unique<MarathonData>()));
}

void MainMenuManager::OnQuickRaceClick() {
    // The track chosen last time loads at once, not after a scene of the old one.
    TrackSelectRow::ApplyStoredChoice();
    StartRoutine(*this, OnPlay(std::make_unique<QuickRaceData>()));
}

void MainMenuManager::OnInfoClick() {
    PlayClickSFX();
    StartRoutine(*this, EnablePanel(MenuPanelType::Info));
}

void MainMenuManager::OnLocalHighScoresClick() {
    PlayClickSFX();
    StartRoutine(*this, EnablePanel(MenuPanelType::LocalHighScores));
}

void MainMenuManager::OnSettingsClick() {
    PlayClickSFX();
    StartRoutine(*this, EnablePanel(MenuPanelType::Settings));
}

void MainMenuManager::OnOnlineClick() {
    PlayClickSFX();
    StartRoutine(*this, EnablePanel(MenuPanelType::Online));
}

void MainMenuManager::OnJoinClick() {
    PlayClickSFX();
    StartRoutine(*this, EnablePanel(MenuPanelType::Join));
}

void MainMenuManager::OnLobbyOpened() {
    StartRoutine(*this, EnablePanel(MenuPanelType::Lobby));
}

void MainMenuManager::OnLobbyLost(const std::string& why) {
    OnlineSession::End();
    if (noticeText) {
        noticeText->SetText(why);
    }
    StartRoutine(*this, EnablePanel(MenuPanelType::Menu));
}

void MainMenuManager::OnBackClick() {
    PlayClickSFX();
    Back();
}

void MainMenuManager::OnQuitClick() {
    PlayClickSFX();
    Device::Quit();
}

// The mode is taken by value so that the routine itself owns it across the waits; a reference to
// the caller's temporary would dangle after the first one.
Routine MainMenuManager::OnPlay(std::unique_ptr<ModeData> modeData) {
    PlayClickSFX();
    // OpenFirstPanel opens the high scores when a last score is set, so an old one must not
    // survive into the return from this race.
    ScoreListMarathonDrawer::ClearLast();
    co_await Wait::ForRoutine(StartRoutine(*this, EnablePanel(MenuPanelType::Loading)));
    // One more frame after the fade leaves the loading panel on screen before the load begins.
    co_await Wait::NextFrame();
    modeData->keepsReplays = true;
    // Handed over before the load, so the mode is in place when the race scene is read. The next
    // line asks GameManager for it because the local pointer is empty after the move.
    GameManager::modeData = std::move(modeData);
    SceneManager::I().LoadScene(ModeData::RaceScene(GameManager::modeData.get()));
}

}  // namespace orbrace
