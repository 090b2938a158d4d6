#include "front_end/MainMenuManager.h"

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
#include "race/MarathonData.h"
#include "race/QuickRaceData.h"
#include "scores/ScoreListMarathonDrawer.h"

namespace orbrace {

namespace {

// Panel changes in the first moments of the scene show at once: the scene's own fade-in
// covers them.
constexpr float NO_FADE_BEFORE_SECONDS = 0.1f;
// Seconds of game time during which a click or a step back blocks the next one.
constexpr float CLICK_PAUSE_SECONDS = 0.75f;
// Repeat of a held arrow key or stick while moving the focus, seconds.
constexpr float FOCUS_REPEAT_SECONDS = 0.25f;
constexpr const char* FOCUS_AXES[] = {"Vertical", "VerticalJoystick1", "VerticalJoystick2",
                                      "VerticalJoystick3", "VerticalJoystick4"};

}  // namespace

void MainMenuManager::Reflect(TypeBuilder<MainMenuManager>& t) {
    t.Field("clickSFX", &MainMenuManager::clickSFX)
        .Field("marathonOption", &MainMenuManager::marathonOption)
        .Field("quickRaceOption", &MainMenuManager::quickRaceOption)
        .Field("infoOption", &MainMenuManager::infoOption)
        .Field("localHighScoresOption", &MainMenuManager::localHighScoresOption)
        .Field("versionText", &MainMenuManager::versionText)
        .Method("OnMarathonClick", &MainMenuManager::OnMarathonClick)
        .Method("OnQuickRaceClick", &MainMenuManager::OnQuickRaceClick)
        .Method("OnInfoClick", &MainMenuManager::OnInfoClick)
        .Method("OnLocalHighScoresClick", &MainMenuManager::OnLocalHighScoresClick);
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
        Ref<MusicController>(SceneManager::Instance().FindObjectOfType<MusicController>(true));
    if (versionText) {
        versionText->SetText(Version());
    }
    const auto attach = [](const Ref<MenuOption>& option, auto handler) {
        if (option && option->button) {
            option->button->AddListener(handler);
        }
    };
    attach(marathonOption, [this] { OnMarathonClick(); });
    attach(quickRaceOption, [this] { OnQuickRaceClick(); });
    attach(infoOption, [this] { OnInfoClick(); });
    attach(localHighScoresOption, [this] { OnLocalHighScoresClick(); });
    focusAxes.clear();
    for (const char* axis : FOCUS_AXES) {
        focusAxes.emplace_back(axis, FOCUS_REPEAT_SECONDS);
    }
}

void MainMenuManager::Start() {
    Time::SetTimeScale(1.0f);  // a race may have left the clock frozen
    if (musicController && !musicController->IsPlaying()) {
        musicController->Play();
    }
    StartRoutine(*this,
                 EnablePanel(ScoreListMarathonDrawer::lastScore ? MenuPanelType::LocalHighScores
                                                                : MenuPanelType::Title));
    StartRoutine(*this, ClickLoop());
}

bool MainMenuManager::FadeActive() const {
    return fader && fader->ImageActive();
}

bool MainMenuManager::ShouldReturnToMenuAtClick() const {
    return currentPanelType != MenuPanelType::Menu && currentPanelType != MenuPanelType::Loading;
}

bool MainMenuManager::BackAllowed() const {
    return currentPanelType == MenuPanelType::Title || currentPanelType == MenuPanelType::Menu ||
           ShouldReturnToMenuAtClick();
}

Routine MainMenuManager::EnablePanel(MenuPanelType type) {
    if (fader && Time::time() > NO_FADE_BEFORE_SECONDS) {
        co_await Wait::ForTween(fader->FadeOut());
    }
    currentPanelType = type;
    for (const Ref<MenuPanel>& panel : panelArray) {
        if (panel) {
            panel->GetGameObject().SetActive(panel->type == type);
        }
    }
    if (fader && Time::time() > NO_FADE_BEFORE_SECONDS) {
        co_await Wait::ForTween(fader->FadeIn());
    }
}

Routine MainMenuManager::ClickLoop() {
    while (true) {
        co_await Wait::NextFrame();
        if (FadeActive()) {
            continue;  // input during a fade is dropped, not queued
        }
        if (currentPanelType == MenuPanelType::Menu) {
            MoveFocus();
            if (MenuOption* focused = FocusedOption(); focused && ChoosePressed()) {
                focused->button->Press();
                continue;
            }
        }
        const bool tapped = Input::GetButtonDown("Click") ||
                            (currentPanelType != MenuPanelType::Menu && ChoosePressed());
        if (tapped && ShouldReturnToMenuAtClick()) {
            StartRoutine(*this, EnablePanel(MenuPanelType::Menu));
            co_await Wait::ForRoutine(StartRoutine(*this, OnPanelClick()));
        }
        if (BackPressed() && BackAllowed()) {
            Back();
            co_await Wait::ForRoutine(StartRoutine(*this, OnPanelClick()));
        }
    }
}

bool MainMenuManager::ChoosePressed() const {
    return Input::GetButtonDown("Submit");
}

bool MainMenuManager::BackPressed() const {
    return Input::GetKeyDown(KeyCode::Escape) || Input::GetButtonDown("Cancel");
}

std::array<MenuOption*, 4> MainMenuManager::Options() const {
    return {marathonOption.Get(), quickRaceOption.Get(), infoOption.Get(),
            localHighScoresOption.Get()};
}

MenuOption* MainMenuManager::FocusedOption() const {
    if (focusIndex < 0) {
        return nullptr;
    }
    MenuOption* option = Options()[static_cast<size_t>(focusIndex)];
    return option && option->button ? option : nullptr;
}

void MainMenuManager::MoveFocus() {
    float step = 0.0f;
    for (AxisPressCheck& axis : focusAxes) {
        axis.Update();
        if (step == 0.0f) {
            step = axis.GetAxisOnPress();
        }
    }
    if (step == 0.0f) {
        return;
    }
    const std::array<MenuOption*, 4> options = Options();
    const int count = static_cast<int>(options.size());
    // Up (positive) goes to the option above, down to the one below, wrapping round; the
    // first press only shows the focus on the first option.
    int next = focusIndex < 0 ? 0 : (focusIndex + (step > 0.0f ? count - 1 : 1)) % count;
    for (int tries = 0; tries < count && !options[static_cast<size_t>(next)]; ++tries) {
        next = (next + (step > 0.0f ? count - 1 : 1)) % count;
    }
    focusIndex = next;
    for (int i = 0; i < count; ++i) {
        if (MenuOption* option = options[static_cast<size_t>(i)]) {
            option->SetFocused(i == focusIndex);
        }
    }
}

Routine MainMenuManager::OnPanelClick() {
    PlayClickSFX();
    co_await Wait::Seconds(CLICK_PAUSE_SECONDS);
}

void MainMenuManager::Back() {
    switch (currentPanelType) {
        case MenuPanelType::Menu:
            StartRoutine(*this, EnablePanel(MenuPanelType::Title));
            break;
        case MenuPanelType::Title:
            Device::Quit();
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

void MainMenuManager::OnMarathonClick() {
    StartRoutine(*this, OnPlay(std::make_unique<MarathonData>()));
}

void MainMenuManager::OnQuickRaceClick() {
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

Routine MainMenuManager::OnPlay(std::unique_ptr<ModeData> modeData) {
    PlayClickSFX();
    ScoreListMarathonDrawer::ClearLast();
    co_await Wait::ForRoutine(StartRoutine(*this, EnablePanel(MenuPanelType::Loading)));
    co_await Wait::NextFrame();
    GameManager::modeData = std::move(modeData);
    SceneManager::Instance().LoadScene(GameManager::GAME_SCENE);
}

}  // namespace orbrace
