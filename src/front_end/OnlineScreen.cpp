/*
 * Runs the menu's online panel: it wires the buttons, moves a focus outline between them and opens
 * a hosted lobby on request. Each frame the navigation input either shifts the focus or presses
 * the focused button, so keys and gamepad end in the same click handlers as the pointer. Hosting
 * goes through OnlineSession, and its outcome is either an error on the status line or a call that
 * tells the menu a lobby is open.
 */
#include "front_end/OnlineScreen.h"

#include "front_end/ClickWiring.h"
#include "front_end/MainMenuManager.h"
#include "front_end/OnlineSession.h"
#include "front_end/PlayerName.h"
#include "platform/core/GameObject.h"
#include "platform/format/NumberFormat.h"
#include "platform/i18n/Translation.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusOutline.h"
#include "platform/ui/RichTextLabel.h"

namespace orbrace {

void OnlineScreen::Reflect(TypeBuilder<OnlineScreen>& t) {
    t.Field("hostButton", &OnlineScreen::hostButton)
        .Field("joinButton", &OnlineScreen::joinButton)
        .Field("backButton", &OnlineScreen::backButton)
        .Field("statusText", &OnlineScreen::statusText);
}

void OnlineScreen::Awake() {
    ClickWiring::Attach(hostButton, *this, &OnlineScreen::OnHostClick);
    ClickWiring::AttachToMenu(joinButton, &MainMenuManager::OnJoinClick);
    ClickWiring::AttachToMenu(backButton, &MainMenuManager::OnBackClick);
}

void OnlineScreen::OnEnable() {
    SetFocus(0);
}

// Lists the assigned buttons in focus order. focusIndex_ counts within this list, so with
// joinButton unset, index 1 means backButton.
std::vector<Button*> OnlineScreen::Buttons() const {
    std::vector<Button*> buttons;
    for (const Ref<Button>* button : {&hostButton, &joinButton, &backButton}) {
        if (*button) {
            buttons.push_back(button->Get());
        }
    }
    return buttons;
}

void OnlineScreen::SetFocus(int index) {
    const std::vector<Button*> buttons = Buttons();
    // Taken before focusIndex_ changes, because the outline has to leave the old button. An index
    // past the end of the list gives null rather than a read out of bounds.
    GameObject* from = focusIndex_ < static_cast<int>(buttons.size())
                           ? &buttons[static_cast<size_t>(focusIndex_)]->GetGameObject()
                           : nullptr;
    focusIndex_ = index;
    GameObject* to = focusIndex_ < static_cast<int>(buttons.size())
                         ? &buttons[static_cast<size_t>(focusIndex_)]->GetGameObject()
                         : nullptr;
    FocusOutline::Move(from, to);
}

void OnlineScreen::Update() {
    // Runs ahead of the early returns, so navigation advances during a fade too.
    navigation_.Update();
    if (const MainMenuManager* menu = MainMenuManager::I(); menu != nullptr && menu->FadeActive()) {
        return;
    }
    const std::vector<Button*> buttons = Buttons();
    const int count = static_cast<int>(buttons.size());
    if (count == 0) {
        return;
    }
    if (const int step = navigation_.ListStep(); step != 0) {
        // Adding count keeps a step up from the first button from going negative: with three
        // buttons, (0 - 1 + 3) % 3 is 2, the last one.
        SetFocus((focusIndex_ + step + count) % count);
    }
    if (navigation_.Choose() && focusIndex_ < count) {
        buttons[static_cast<size_t>(focusIndex_)]->Press();
    }
}

void OnlineScreen::OnHostClick() {
    MainMenuManager* menu = MainMenuManager::I();
    if (menu == nullptr || menu->FadeActive()) {
        return;
    }
    menu->PlayClickSFX();
    // A stored value outside 0 to 65535 is replaced by the default port, so the cast to uint16_t
    // below cannot cut it short.
    const int port =
        PlayerPrefs::GetIntInRange(PORT_KEY, NetTransport::DEFAULT_PORT, 0, 65535,
                                   PlayerPrefs::OutOfRange::UseDefault, "the online port");
    lobby::Hello hello{ORBRACE_VERSION, PlayerName::Default(), ""};
    if (const auto error = OnlineSession::Host(static_cast<uint16_t>(port), std::move(hello))) {
        ShowStatus(FormatComposite(CultureInfo::Invariant(), Translate("Cannot host a lobby: {0}"),
                                   *error));
        return;
    }
    // Clears the message of an earlier failed attempt.
    ShowStatus("");
    menu->OnLobbyOpened();
}

void OnlineScreen::ShowStatus(const std::string& text) {
    if (statusText) {
        statusText->SetText(text);
    }
}

}  // namespace orbrace
