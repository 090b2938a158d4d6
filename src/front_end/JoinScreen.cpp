/*
 * Drives the form for joining a hosted lobby. One focus index runs over the setting rows and then
 * the two buttons, and keyboard, gamepad and mouse all go through SetFocus and WorkFocusedRow,
 * which end in Refresh to redraw the rows. OnJoinClick checks the fields and opens the shared
 * OnlineSession; from then on Update only watches that session until it is joined, refused or
 * closed. The connecting_ flag tells whether this form still has to end the session, so it is
 * cleared before control passes on.
 */
#include "front_end/JoinScreen.h"

#include <charconv>

#include <fmt/format.h>

#include "front_end/ClickWiring.h"
#include "front_end/MainMenuManager.h"
#include "front_end/OnlineEnding.h"
#include "front_end/OnlineSession.h"
#include "front_end/PlayerName.h"
#include "front_end/SettingRow.h"
#include "platform/core/GameObject.h"
#include "platform/format/NumberFormat.h"
#include "platform/i18n/Translation.h"
#include "platform/input/Input.h"
#include "platform/input/InputManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusOutline.h"
#include "platform/ui/RichTextLabel.h"

namespace orbrace {

namespace {

// The row with this setting steps through the recent hosts; the other rows are text fields found
// by Field.
constexpr const char* RECENT_ROW = "Recent";
constexpr const char* GOLD = "#FFD23F";

// The whole text has to be a number: "80a" fails because parsing stops before its end, "65536"
// fails the range check, and a number too large for unsigned comes back as an error.
std::optional<uint16_t> ParsePort(const std::string& text) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1 ||
        value > 65535) {
        return std::nullopt;
    }
    return static_cast<uint16_t>(value);
}

bool EnterPressed() {
    return Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter);
}

}  // namespace

void JoinScreen::Reflect(TypeBuilder<JoinScreen>& t) {
    t.Field("joinButton", &JoinScreen::joinButton)
        .Field("backButton", &JoinScreen::backButton)
        .Field("recentList", &JoinScreen::recentList)
        .Field("statusText", &JoinScreen::statusText);
}

// The order in which the rows are found becomes their focus index. The listeners hold Refs and
// test them at each click, since a button may outlive the form or the row.
void JoinScreen::Awake() {
    ClickWiring::Attach(joinButton, *this, &JoinScreen::OnJoinClick);
    ClickWiring::AttachToMenu(backButton, &MainMenuManager::OnBackClick);
    const Ref<JoinScreen> self(this);
    rows_.clear();
    for (SettingRow* row : GetComponentsInChildren<SettingRow>(true)) {
        const int index = static_cast<int>(rows_.size());
        rows_.emplace_back(row);
        const Ref<SettingRow> target(row);
        // A click on the row itself only moves the focus; the two arrow buttons move it and also
        // step the row's value.
        if (Button* whole = row->GetGameObject().GetComponent<Button>()) {
            whole->AddListener([self, index] {
                if (self) {
                    self->SetFocus(index);
                }
            });
        }
        for (const auto& [button, step] :
             {std::pair{row->previousButton, -1}, std::pair{row->nextButton, 1}}) {
            if (button) {
                button->AddListener([self, target, index, step = step] {
                    if (self && target) {
                        self->SetFocus(index);
                        self->WorkFocusedRow(*target, step);
                    }
                });
            }
        }
    }
    // Set here and not in OnEnable, so a name or port the player has typed survives closing and
    // reopening the form.
    name_.SetText(PlayerName::Default());
    port_.SetText(std::to_string(NetTransport::DEFAULT_PORT));
}

void JoinScreen::OnEnable() {
    recent_ = RecentAddresses::Load();
    // Reset before ChooseRecent, which from -1 with a step of 1 picks entry 0. An address left
    // from an earlier visit is kept, and then no recent host is marked.
    recentIndex_ = -1;
    if (address_.Text().empty() && !recent_.empty()) {
        ChooseRecent(1);
    }
    connecting_ = false;
    ShowStatus("");
    SetFocus(0);
    Refresh();
}

void JoinScreen::SetTyping(bool typing) {
    if (InputManager* input = Input::Manager()) {
        input->SetTyping(typing);
    }
}

void JoinScreen::OnDisable() {
    // The typing mode belongs to the shared input manager, so it would outlast the form if it were
    // not turned off here.
    SetTyping(false);
    // Leaving the form while the host has not answered gives the attempt up.
    if (connecting_) {
        connecting_ = false;
        OnlineSession::End();
    }
}

// Every name not listed gives the address field, the Recent row's too, so callers deal with that
// row before they ask.
TextEntry& JoinScreen::Field(const std::string& name) {
    if (name == "Port") {
        return port_;
    }
    if (name == "Name") {
        return name_;
    }
    if (name == "Password") {
        return password_;
    }
    return address_;
}

// Indices below the row count are rows, the count itself is Join and anything above is Back. With
// five rows, Join is 5 and Back is 6.
GameObject* JoinScreen::FocusedObject() const {
    const int rows = static_cast<int>(rows_.size());
    if (focusIndex_ < rows) {
        const Ref<SettingRow>& row = rows_[static_cast<size_t>(focusIndex_)];
        return row ? &row->GetGameObject() : nullptr;
    }
    const Ref<Button>& button = focusIndex_ == rows ? joinButton : backButton;
    return button ? &button->GetGameObject() : nullptr;
}

SettingRow* JoinScreen::FocusedRow() const {
    return focusIndex_ < static_cast<int>(rows_.size())
               ? rows_[static_cast<size_t>(focusIndex_)].Get()
               : nullptr;
}

// The old object has to be read before the index changes, or the outline could not be taken off
// it. Typing mode follows the focus, so it is on for text rows and off for the Recent row and the
// buttons.
void JoinScreen::SetFocus(int index) {
    GameObject* from = FocusedObject();
    focusIndex_ = index;
    FocusOutline::Move(from, FocusedObject());
    const SettingRow* row = FocusedRow();
    SetTyping(row != nullptr && row->setting != RECENT_ROW);
    Refresh();
}

// While a connection attempt runs, Navigate is not reached, so neither the keyboard nor the
// gamepad can edit the form or press Join again.
void JoinScreen::Update() {
    navigation_.Update();
    if (const MainMenuManager* menu = MainMenuManager::I(); menu != nullptr && menu->FadeActive()) {
        return;
    }
    if (connecting_) {
        WatchConnection();
        return;
    }
    Navigate();
}

void JoinScreen::Navigate() {
    const int count = static_cast<int>(rows_.size()) + 2;
    if (const int step = navigation_.ListStep(); step != 0) {
        // Adding count keeps the sum from going negative: with 7 places, a step of -1 from 0 gives
        // 6, the Back button.
        SetFocus((focusIndex_ + step + count) % count);
        return;
    }
    SettingRow* row = FocusedRow();
    if (row == nullptr) {
        if (navigation_.Choose()) {
            (focusIndex_ == count - 2 ? joinButton : backButton)->Press();
        }
        return;
    }
    if (row->setting == RECENT_ROW) {
        if (const int step = navigation_.HorizontalStep(); step != 0) {
            WorkFocusedRow(*row, step);
        } else if (navigation_.Choose()) {
            // Choosing on the Recent row accepts the host shown and jumps to Join.
            SetFocus(count - 2);
        }
        return;
    }
    TextEntry& field = Field(row->setting);
    // Enter is handled ahead of Choose, so on a text row it moves on and adds no picked character.
    // From the last row the next index is Join, which means the sum needs no wrapping.
    if (EnterPressed()) {
        SetFocus(focusIndex_ + 1);
        return;
    }
    bool changed = field.TypeFromKeyboard();
    if (const int step = navigation_.HorizontalStep(); step != 0) {
        WorkFocusedRow(*row, step);
    } else if (navigation_.Choose() && !Input::GetKeyDown(KeyCode::Space)) {
        // The gamepad's south button adds the picked character; Space was typed above.
        field.TakePicked();
        changed = true;
    }
    if (changed) {
        Refresh();
    }
}

void JoinScreen::WorkFocusedRow(SettingRow& row, int step) {
    if (row.setting == RECENT_ROW) {
        ChooseRecent(step);
    } else {
        Field(row.setting).StepPicker(step);
    }
    Refresh();
}

// Copies the chosen host into the address and port fields, from where OnJoinClick reads it like
// typed text. With nothing chosen yet, a step forward starts at the first entry and a step back at
// the last; after that it wraps, so with 3 entries a step of 1 from 2 gives 0.
void JoinScreen::ChooseRecent(int step) {
    const int count = static_cast<int>(recent_.size());
    if (count == 0) {
        return;
    }
    recentIndex_ =
        recentIndex_ < 0 ? (step > 0 ? 0 : count - 1) : (recentIndex_ + step + count) % count;
    const RecentAddresses::Address& chosen = recent_[static_cast<size_t>(recentIndex_)];
    address_.SetText(chosen.Host());
    port_.SetText(std::to_string(chosen.port));
}

// Each check that fails shows its message and returns with connecting_ still false, so the form
// goes on taking input.
void JoinScreen::OnJoinClick() {
    MainMenuManager* menu = MainMenuManager::I();
    if (connecting_ || (menu != nullptr && menu->FadeActive())) {
        return;
    }
    if (menu != nullptr) {
        menu->PlayClickSFX();
    }
    const std::optional<uint32_t> ip = RecentAddresses::ParseIPv4(address_.Text());
    if (!ip) {
        ShowStatus(Translate("The address is four numbers with dots, as 192.168.1.20"));
        return;
    }
    const std::optional<uint16_t> port = ParsePort(port_.Text());
    if (!port) {
        ShowStatus(Translate("The port is a number from 1 to 65535"));
        return;
    }
    if (name_.Text().empty()) {
        ShowStatus(Translate("Type a name for the lobby"));
        return;
    }
    // Kept apart from the fields, which a click on a row's arrows can still change during the
    // attempt; messages and the remembered host use the address really asked for.
    joining_ = {*ip, *port};
    lobby::Hello hello{ORBRACE_VERSION, name_.Text(), password_.Text()};
    // An error here is a failure to begin the attempt. A refusal by the host comes later and is
    // seen by WatchConnection.
    if (const auto error = OnlineSession::Join(joining_.Host(), joining_.port, std::move(hello))) {
        ShowStatus(FormatComposite(CultureInfo::Invariant(), Translate("Cannot join {0}: {1}"),
                                   joining_.Text(), *error));
        return;
    }
    connecting_ = true;
    ShowStatus(FormatComposite(CultureInfo::Invariant(), Translate("Connecting to {0}..."),
                               joining_.Text()));
}

// Polled each frame while connecting_ is set. A session that has gone simply ends the watch.
void JoinScreen::WatchConnection() {
    OnlineSession* session = OnlineSession::Current();
    if (session == nullptr) {
        connecting_ = false;
        return;
    }
    using Phase = LobbyClient::Phase;
    const Phase phase = session->Client().CurrentPhase();
    if (phase == Phase::Joined) {
        // Cleared before the menu is told, so that an OnDisable that follows does not end the
        // session just joined.
        connecting_ = false;
        RecentAddresses::Remember(joining_);
        if (MainMenuManager* menu = MainMenuManager::I()) {
            menu->OnLobbyOpened();
        }
    } else if (phase == Phase::Refused || phase == Phase::Closed) {
        connecting_ = false;
        // The message is built from the client, so it has to come before End.
        ShowStatus(OnlineEnding::CannotJoin(joining_.Text(), session->Client()));
        OnlineSession::End();
    }
}

void JoinScreen::ShowStatus(const std::string& text) {
    if (statusText) {
        statusText->SetText(text);
    }
}

std::string JoinScreen::StatusShown() const {
    return statusText ? statusText->GetText() : "";
}

// Rewrites each row's value and the list of recent hosts. recentIndex_ has to be -1 or a valid
// index into recent_, which OnEnable and ChooseRecent see to.
void JoinScreen::Refresh() {
    for (size_t i = 0; i < rows_.size(); ++i) {
        SettingRow* row = rows_[i].Get();
        if (row == nullptr || !row->valueText) {
            continue;
        }
        const bool focused = static_cast<int>(i) == focusIndex_;
        row->valueText->SetText(row->setting == RECENT_ROW
                                    ? (recentIndex_ < 0
                                           ? std::string("-")
                                           : recent_[static_cast<size_t>(recentIndex_)].Text())
                                    : Field(row->setting).Shown(focused));
    }
    if (!recentList) {
        return;
    }
    std::string list;
    for (size_t i = 0; i < recent_.size(); ++i) {
        const std::string line = recent_[i].Text();
        // Entries are parted by line breaks, with none before the first, and the chosen one is
        // wrapped in a colour tag.
        list += (i > 0 ? "\n" : "") + (static_cast<int>(i) == recentIndex_
                                           ? fmt::format("<color={}>{}</color>", GOLD, line)
                                           : line);
    }
    recentList->SetText(recent_.empty() ? Translate("No hosts joined yet") : list);
}

}  // namespace orbrace
