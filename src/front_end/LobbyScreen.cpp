#include "front_end/LobbyScreen.h"

#include <algorithm>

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
#include "platform/ui/RichTextLabel.h"

namespace orbrace {

namespace {

using lobby::PanelKind;

constexpr int READY_FOCUS = lobby::PANELS;
constexpr int LEAVE_FOCUS = lobby::PANELS + 1;
// An open panel shows its orb's colour this much dimmed.
constexpr float OPEN_DIMMING = 0.35f;

// Open, then the computer levels, round.
PanelKind StepKind(PanelKind kind, int step) {
    constexpr PanelKind CYCLE[] = {PanelKind::Open, PanelKind::ComputerEasy,
                                   PanelKind::ComputerNormal, PanelKind::ComputerHard};
    constexpr int COUNT = 4;
    const auto at = std::find(std::begin(CYCLE), std::end(CYCLE), kind);
    const int index = at == std::end(CYCLE) ? 0 : static_cast<int>(at - std::begin(CYCLE));
    return CYCLE[((index + step) % COUNT + COUNT) % COUNT];
}

void SetTextIfChanged(const Ref<RichTextLabel>& label, const std::string& text) {
    if (label && label->GetText() != text) {
        label->SetText(text);
    }
}

std::string Composite(const char* format, const std::string& a) {
    return FormatComposite(CultureInfo::Invariant(), Translate(format), a);
}

}  // namespace

void LobbyScreen::Reflect(TypeBuilder<LobbyScreen>& t) {
    t.Field("readyButton", &LobbyScreen::readyButton)
        .Field("readyText", &LobbyScreen::readyText)
        .Field("leaveButton", &LobbyScreen::leaveButton)
        .Field("infoText", &LobbyScreen::infoText)
        .Field("statusText", &LobbyScreen::statusText);
}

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
        colors_.push_back(panel->background ? panel->background->Color() : glm::vec4(1.0f));
        if (panel->button) {
            panel->button->AddListener([self, index] {
                if (self) {
                    self->SetFocus(index);
                    self->StepPanel(index, 1);
                }
            });
        }
    }
    if (readyButton) {
        readyButton->AddListener([self] {
            if (self) {
                self->ToggleReady();
            }
        });
    }
    if (leaveButton) {
        leaveButton->AddListener([] {
            if (MainMenuManager* menu = MainMenuManager::I()) {
                menu->OnBackClick();
            }
        });
    }
}

void LobbyScreen::OnEnable() {
    SetFocus(READY_FOCUS);
    SetTextIfChanged(infoText, InfoShown());
}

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

GameObject* LobbyScreen::FocusedObject() const {
    if (focusIndex_ < static_cast<int>(panels_.size())) {
        const Ref<LobbyPanel>& panel = panels_[static_cast<size_t>(focusIndex_)];
        return panel ? &panel->GetGameObject() : nullptr;
    }
    const Ref<Button>& button = focusIndex_ == READY_FOCUS ? readyButton : leaveButton;
    return button ? &button->GetGameObject() : nullptr;
}

void LobbyScreen::SetFocus(int index) {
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
        menu->OnLobbyLost(OnlineEnding::Text(client));
        return;
    }
    Navigate(client);
    Refresh(client);
}

void LobbyScreen::Navigate(LobbyClient& client) {
    constexpr int COUNT = LEAVE_FOCUS + 1;
    if (const int step = navigation_.ListStep(); step != 0) {
        SetFocus((focusIndex_ + step + COUNT) % COUNT);
    }
    const int horizontal = navigation_.HorizontalStep();
    if (focusIndex_ < lobby::PANELS && horizontal != 0) {
        StepPanel(focusIndex_, horizontal);
    }
    if (!navigation_.Choose()) {
        return;
    }
    if (focusIndex_ < lobby::PANELS) {
        StepPanel(focusIndex_, 1);
    } else if (focusIndex_ == READY_FOCUS) {
        ToggleReady();
    } else if (leaveButton) {
        leaveButton->Press();
    }
    (void)client;
}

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
        if (own >= 0 && own < lobby::PANELS) {
            client.SetReady(!client.State().panels[static_cast<size_t>(own)].ready);
        }
    }
}

std::string LobbyScreen::NameShown(const lobby::Panel& panel, bool own) {
    switch (panel.kind) {
        case PanelKind::Player:
            return own ? Composite(TextKey("{0} (you)"), panel.name) : panel.name;
        case PanelKind::ComputerEasy:
            return Translate("CPU\nEasy");
        case PanelKind::ComputerNormal:
            return Translate("CPU\nNormal");
        case PanelKind::ComputerHard:
            return Translate("CPU\nHard");
        case PanelKind::Open:
        default:
            return Translate("Open");
    }
}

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
        everyoneReady = everyoneReady && (panel.kind != PanelKind::Player || panel.ready);
        if (shown == nullptr) {
            continue;
        }
        SetTextIfChanged(shown->nameText, NameShown(panel, static_cast<int>(i) == client.Panel()));
        SetTextIfChanged(shown->stateText, StateShown(panel, static_cast<int>(i) == state.leader));
        if (shown->background) {
            glm::vec4 color = colors_[i];
            if (panel.kind == PanelKind::Open) {
                color = glm::vec4(glm::vec3(color) * OPEN_DIMMING, color.a);
            }
            shown->background->SetColor(color);
        }
    }
    const int own = client.Panel();
    const bool ownReady =
        own >= 0 && own < lobby::PANELS && state.panels[static_cast<size_t>(own)].ready;
    SetTextIfChanged(readyText, Translate(ownReady ? TextKey("Not ready") : TextKey("Ready")));
    const bool leads = own == state.leader;
    SetTextIfChanged(statusText,
                     Translate(!everyoneReady ? TextKey("Waiting for every player to mark ready")
                               : leads        ? TextKey("Everyone is ready")
                                              : TextKey("Everyone is ready: the leader starts")));
}

}  // namespace orbrace
