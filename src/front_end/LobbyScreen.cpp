/*
 * Shows the lobby's state and turns the player's input into requests to its LobbyClient. Update
 * reads the shared OnlineSession each frame, leaves through the menu when the connection is
 * refused or closed, and otherwise runs Navigate and then Refresh. The screen keeps no copy of the
 * lobby: a change of panel or readiness goes to the client, and Refresh draws whatever the
 * client's state holds. Panels share one zero-based index across the widgets, the saved colours
 * and the lobby state, and the focus index carries on from them to the buttons.
 */
#include "front_end/LobbyScreen.h"

#include <algorithm>

#include "front_end/ClickWiring.h"
#include "front_end/LobbyPanel.h"
#include "front_end/MainMenuManager.h"
#include "front_end/OnlineEnding.h"
#include "front_end/OnlineSession.h"
#include "online/LobbyClient.h"
#include "platform/core/GameObject.h"
#include "platform/format/NumberFormat.h"
#include "platform/i18n/Translation.h"
#include "platform/net/LocalAddresses.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusOutline.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/RichTextLabel.h"

namespace orbrace {

namespace {

using lobby::PanelKind;

// Focus indices below PANELS are the panels, and the buttons follow. With 4 panels, Ready is 4,
// Start is 5 and Leave is 6.
constexpr int READY_FOCUS = lobby::PANELS;
constexpr int START_FOCUS = lobby::PANELS + 1;
constexpr int LEAVE_FOCUS = lobby::PANELS + 2;
// An open panel shows its orb's colour this much dimmed.
constexpr float OPEN_DIMMING = 0.35f;

// Open, then the computer levels, round.
PanelKind StepKind(PanelKind kind, int step) {
    constexpr PanelKind CYCLE[] = {PanelKind::Open, PanelKind::ComputerEasy,
                                   PanelKind::ComputerNormal, PanelKind::ComputerHard};
    constexpr int COUNT = 4;
    const auto at = std::find(std::begin(CYCLE), std::end(CYCLE), kind);
    const int index = at == std::end(CYCLE) ? 0 : static_cast<int>(at - std::begin(CYCLE));
    // The second addition of COUNT is needed because % keeps the sign in C++: a step of -1 from
    // Open gives -1, then 3, which is ComputerHard. From ComputerHard a step of 1 gives 4, then 0,
    // which is Open.
    return CYCLE[((index + step) % COUNT + COUNT) % COUNT];
}

// Refresh runs every frame, so a label is written only when its text differs.
void SetTextIfChanged(const Ref<RichTextLabel>& label, const std::string& text) {
    if (label && label->GetText() != text) {
        label->SetText(text);
    }
}

// The format is translated before it is filled in, so the translation is looked up by the text
// with its placeholder and not by the finished sentence.
std::string Composite(const char* format, const std::string& a) {
    return FormatComposite(CultureInfo::Invariant(), Translate(format), a);
}

}  // namespace

void LobbyScreen::Reflect(TypeBuilder<LobbyScreen>& t) {
    t.Field("readyButton", &LobbyScreen::readyButton)
        .Field("readyText", &LobbyScreen::readyText)
        .Field("leaveButton", &LobbyScreen::leaveButton)
        .Field("startButton", &LobbyScreen::startButton)
        .Field("infoText", &LobbyScreen::infoText)
        .Field("statusText", &LobbyScreen::statusText);
}

// Sorting by number puts each widget at the index of its panel in the lobby state: number 1 lands
// at 0. Without it, names and clicks would follow the order in which the scene holds the panels.
void LobbyScreen::Awake() {
    std::vector<LobbyPanel*> found = GetComponentsInChildren<LobbyPanel>(true);
    std::sort(found.begin(), found.end(),
              [](const LobbyPanel* a, const LobbyPanel* b) { return a->number < b->number; });
    const Ref<LobbyScreen> self(this);
    panels_.clear();
    colors_.clear();
    for (LobbyPanel* panel : found) {
        const int index = static_cast<int>(panels_.size());
        panels_.emplace_back(panel);
        // The undimmed colour is saved because Refresh starts from it each time. Dimming the shown
        // colour instead would compound every frame: 0.8 would go to 0.28, then to 0.098, and on
        // towards black. A panel without a background still gets an entry, to keep the indices in
        // step.
        colors_.push_back(panel->background ? panel->background->Color() : glm::vec4(1.0f));
        if (panel->button) {
            // A click may come from any player; StepPanel itself turns away those who do not lead.
            panel->button->AddListener([self, index] {
                if (self) {
                    self->SetFocus(index);
                    self->StepPanel(index, 1);
                }
            });
        }
    }
    ClickWiring::Attach(readyButton, *this, &LobbyScreen::ToggleReady);
    ClickWiring::Attach(startButton, *this, &LobbyScreen::RequestStart);
    ClickWiring::AttachToMenu(leaveButton, &MainMenuManager::OnBackClick);
}

// The info line is written only here, as Refresh leaves it alone, so it shows the session as it
// was when the screen opened.
void LobbyScreen::OnEnable() {
    SetFocus(READY_FOCUS);
    SetTextIfChanged(infoText, InfoShown());
}

// A guest sees the host's name and port. The host sees the port it listens on and this machine's
// own addresses, parted by commas, or a sentence in their place when there are none.
std::string LobbyScreen::InfoShown() const {
    const OnlineSession* session = OnlineSession::Current();
    if (session == nullptr) {
        return "";
    }
    if (!session->Hosting()) {
        return Composite(TextKey("Lobby at {0}"),
                         fmt::format("{}:{}", session->HostName(), session->HostPort()));
    }
    std::string addresses;
    for (const std::string& address : LocalAddresses::IPv4()) {
        addresses += (addresses.empty() ? "" : ", ") + address;
    }
    if (addresses.empty()) {
        addresses = Translate("this machine has no network address");
    }
    return FormatComposite(CultureInfo::Invariant(),
                           Translate("Your lobby: UDP port {0}. Friends join {1}"),
                           std::to_string(session->HostedPort()), addresses);
}

// Gives null for a panel or button that is gone, so callers have to allow for nothing being
// focused.
GameObject* LobbyScreen::FocusedObject() const {
    if (focusIndex_ < static_cast<int>(panels_.size())) {
        const Ref<LobbyPanel>& panel = panels_[static_cast<size_t>(focusIndex_)];
        return panel ? &panel->GetGameObject() : nullptr;
    }
    Button* button = ButtonAt(focusIndex_);
    return button != nullptr ? &button->GetGameObject() : nullptr;
}

Button* LobbyScreen::ButtonAt(int index) const {
    switch (index) {
        case READY_FOCUS:
            return readyButton.Get();
        case START_FOCUS:
            return startButton.Get();
        case LEAVE_FOCUS:
            return leaveButton.Get();
        default:
            return nullptr;
    }
}

// Panels always count as focusable, also for players who cannot change them. This is what ends the
// search in Navigate, since a step of one place reaches a panel sooner or later.
bool LobbyScreen::Focusable(int index) const {
    if (index < lobby::PANELS) {
        return true;
    }
    const Button* button = ButtonAt(index);
    return button != nullptr && button->GetGameObject().ActiveInHierarchy();
}

void LobbyScreen::SetFocus(int index) {
    // Read before the index changes, so the outline leaves the object that had it.
    GameObject* from = FocusedObject();
    focusIndex_ = index;
    FocusOutline::Move(from, FocusedObject());
}

void LobbyScreen::Update() {
    navigation_.Update();
    MainMenuManager* menu = MainMenuManager::I();
    OnlineSession* session = OnlineSession::Current();
    if (menu == nullptr || session == nullptr || menu->FadeActive()) {
        return;
    }
    LobbyClient& client = session->Client();
    if (client.CurrentPhase() == LobbyClient::Phase::Closed ||
        client.CurrentPhase() == LobbyClient::Phase::Refused) {
        // The text is taken from the client before the menu acts on the loss, and the return keeps
        // the client from being used afterwards, when the session may have ended.
        menu->OnLobbyLost(OnlineEnding::Text(client));
        return;
    }
    Navigate();
    Refresh(client);
}

void LobbyScreen::Navigate() {
    constexpr int COUNT = LEAVE_FOCUS + 1;
    if (const int step = navigation_.ListStep(); step != 0) {
        int next = (focusIndex_ + step + COUNT) % COUNT;
        // Passes over buttons that are hidden. With 4 panels and no Start shown, a step of 1 from
        // Ready at 4 tries 5 and settles on Leave at 6.
        while (!Focusable(next)) {
            next = (next + step + COUNT) % COUNT;
        }
        SetFocus(next);
    }
    // Read after the list step, so a sideways step in the same frame works on the newly focused
    // panel.
    const int horizontal = navigation_.HorizontalStep();
    if (focusIndex_ < lobby::PANELS && horizontal != 0) {
        StepPanel(focusIndex_, horizontal);
    }
    if (!navigation_.Choose()) {
        return;
    }
    if (focusIndex_ < lobby::PANELS) {
        StepPanel(focusIndex_, 1);
    } else if (Button* button = ButtonAt(focusIndex_);
               button != nullptr && Focusable(focusIndex_)) {
        button->Press();
    }
}

void LobbyScreen::RequestStart() {
    if (OnlineSession* session = OnlineSession::Current()) {
        session->Client().RequestStart();
    }
}

// The start button shows only to the leader and only in the Joined phase, so it goes away during a
// race. While shown it can be pressed only when every player is ready.
void LobbyScreen::ShowStart(const LobbyClient& client, bool everyoneReady) {
    if (!startButton) {
        return;
    }
    const bool shown = client.Leads() && client.CurrentPhase() == LobbyClient::Phase::Joined;
    GameObject& object = startButton->GetGameObject();
    if (object.ActiveSelf() != shown) {
        object.SetActive(shown);
        // The focus may not stay on a button that has just been hidden, or the outline would be
        // lost with it until the next move.
        if (!shown && focusIndex_ == START_FOCUS) {
            SetFocus(READY_FOCUS);
        }
    }
    startButton->SetInteractable(everyoneReady);
}

// The winner is matched against the racers of the race, whose index is the panel. A winner of 0
// matches no panel and leaves "nobody". Seconds show two decimals, so 83.5 reads as 83.50. The
// result is empty until a race has ended.
std::string LobbyScreen::LastRaceShown(const LobbyClient& client) {
    const std::optional<lobby::RaceEnd>& end = client.LastRaceEnd();
    if (!end) {
        return "";
    }
    const lobby::RaceStart& race = client.Race();
    std::string winner = Translate("nobody");
    for (size_t panel = 0; panel < race.racers.size(); ++panel) {
        if (end->winner != 0 && race.racers[panel] == end->winner) {
            const lobby::Panel& shown = client.State().panels[panel];
            winner = shown.kind == PanelKind::Player ? RichText::PlainText(shown.name)
                                                     : Translate("a computer player");
        }
    }
    return FormatComposite(CultureInfo::Invariant(), Translate("Race {0}: {1} won in {2:F2} s"),
                           std::to_string(race.number), winner, end->seconds);
}

// Only the leader may change a panel, and a panel held by a player is left alone. The call asks
// the client for the next kind and draws nothing; Refresh shows the change once the state holds
// it.
void LobbyScreen::StepPanel(int index, int step) {
    OnlineSession* session = OnlineSession::Current();
    if (session == nullptr || index < 0 || index >= lobby::PANELS) {
        return;
    }
    LobbyClient& client = session->Client();
    const lobby::LobbyState& state = client.State();
    const lobby::Panel& panel = state.panels[static_cast<size_t>(index)];
    if (client.Panel() != state.leader || panel.kind == PanelKind::Player) {
        return;
    }
    client.SetPanel(index, StepKind(panel.kind, step));
}

void LobbyScreen::ToggleReady() {
    if (OnlineSession* session = OnlineSession::Current()) {
        LobbyClient& client = session->Client();
        const int own = client.Panel();
        // The viewer's own panel can be out of range, so it is checked before it serves as an
        // index.
        if (own >= 0 && own < lobby::PANELS) {
            client.SetReady(!client.State().panels[static_cast<size_t>(own)].ready);
        }
    }
}

std::string LobbyScreen::NameShown(const lobby::Panel& panel, bool own) {
    switch (panel.kind) {
        case PanelKind::Player: {
            // A player's name is theirs to choose: it shows as written, never as markup that
            // would colour (or hide) the rest of the panel.
            const std::string name = RichText::PlainText(panel.name);
            return own ? Composite(TextKey("{0} (you)"), name) : name;
        }
        case PanelKind::ComputerEasy:
            return Translate("CPU\nEasy");
        case PanelKind::ComputerNormal:
            return Translate("CPU\nNormal");
        case PanelKind::ComputerHard:
            return Translate("CPU\nHard");
        // An unknown kind shares this case and reads as Open.
        case PanelKind::Open:
        default:
            return Translate("Open");
    }
}

// The empty text for open and computer panels also wipes what a player who left had shown there. A
// leader who is ready gets two lines, Ready and Leader.
std::string LobbyScreen::StateShown(const lobby::Panel& panel, bool leader) {
    if (panel.kind != PanelKind::Player) {
        return "";
    }
    std::string state = Translate(panel.ready ? TextKey("Ready") : TextKey("Not ready"));
    return leader ? state + "\n" + Translate("Leader") : state;
}

void LobbyScreen::Refresh(const LobbyClient& client) {
    const lobby::LobbyState& state = client.State();
    bool everyoneReady = true;
    for (size_t i = 0; i < panels_.size() && i < state.panels.size(); ++i) {
        LobbyPanel* shown = panels_[i].Get();
        const lobby::Panel& panel = state.panels[i];
        // Counted before the check for a missing widget, so a player without a visible panel still
        // holds up the start. Open and computer panels never do.
        everyoneReady = everyoneReady && (panel.kind != PanelKind::Player || panel.ready);
        if (shown == nullptr) {
            continue;
        }
        SetTextIfChanged(shown->nameText, NameShown(panel, static_cast<int>(i) == client.Panel()));
        SetTextIfChanged(shown->stateText, StateShown(panel, static_cast<int>(i) == state.leader));
        if (shown->background) {
            glm::vec4 color = colors_[i];
            if (panel.kind == PanelKind::Open) {
                // Only the colour is dimmed; the alpha stays as saved.
                color = glm::vec4(glm::vec3(color) * OPEN_DIMMING, color.a);
            }
            shown->background->SetColor(color);
        }
    }
    const int own = client.Panel();
    const bool ownReady =
        own >= 0 && own < lobby::PANELS && state.panels[static_cast<size_t>(own)].ready;
    // The button names what a press will do, so a player who is ready reads "Not ready" on it.
    SetTextIfChanged(readyText, Translate(ownReady ? TextKey("Not ready") : TextKey("Ready")));
    ShowStart(client, everyoneReady);
    const bool leads = client.Leads();
    // The order of the cases matters: a race under way hides the question of readiness, and who
    // leads counts only once everyone is ready.
    std::string status =
        Translate(client.CurrentPhase() == LobbyClient::Phase::Racing
                      ? TextKey("The race is under way at the host")
                  : !everyoneReady ? TextKey("Waiting for every player to mark ready")
                  : leads          ? TextKey("Everyone is ready: start the race")
                                   : TextKey("Everyone is ready: the leader starts"));
    // The last result stands in front of the status, and nothing is added before a race has ended.
    if (const std::string last = LastRaceShown(client); !last.empty()) {
        status = last + "     " + status;
    }
    SetTextIfChanged(statusText, status);
}

}  // namespace orbrace
