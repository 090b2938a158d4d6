// The Online race menu played headless by the keys, against lobbies on the loopback: joining
// one the test hosts, being refused, a remembered host, and hosting a lobby that a headless
// player of another process joins.
#include <algorithm>
#include <chrono>
#include <memory>
#include <regex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "../online/GameProcess.h"
#include "cards/Card.h"
#include "cards/CardZone.h"
#include "front_end/JoinScreen.h"
#include "front_end/LobbyPanel.h"
#include "front_end/LobbyScreen.h"
#include "front_end/MainMenuManager.h"
#include "front_end/OnlineScreen.h"
#include "front_end/OnlineSession.h"
#include "front_end/RecentAddresses.h"
#include "game/ProcessWideValues.h"
#include "input/InputHandler.h"
#include "online/FollowerRace.h"
#include "online/LobbyServer.h"
#include "online/SteadyClock.h"
#include "online_race/FollowerRaceView.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichTextLabel.h"
#include "race/GameManager.h"
#include "race_ui/PauseMenu.h"
#include "race_ui/PlayerSelectScreen.h"
#include "scores/ScoreListMarathonDrawer.h"
#include "support/ScopedEnv.h"
#include "support/TestEngine.h"
#include "track/Orb.h"
#include "track/SegmentEffect.h"

namespace orbrace::test {
namespace {

constexpr int SECOND = 60;  // frames
// Real seconds a network step may take on the loopback (the transport gives a host up
// after three).
constexpr double NETWORK_SECONDS = 6.0;
constexpr int PAD = 7;  // the scripted gamepad's device id
// Gamepad buttons in the standard layout.
constexpr int PAD_A = 0;
constexpr int PAD_UP = 11;
constexpr int PAD_DOWN = 12;
constexpr int PAD_LEFT = 13;
constexpr int PAD_RIGHT = 14;

class OnlineMenuScenario : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::DeleteAll();
        ScoreListMarathonDrawer::ClearLast();
        script = &t.Script();
    }
    void TearDown() override {
        OnlineSession::End();
        ProcessWideValues::Reset();
        PlayerPrefs::DeleteAll();
        Time::SetTimeScale(1.0f);
    }

    // A lobby of the test's own on a free loopback port, serviced between the frames.
    uint16_t HostLobby(const std::string& password = "") {
        auto opened = NetTransport::Listen(0, NetTransport::Limits{});
        EXPECT_TRUE(std::holds_alternative<std::unique_ptr<NetTransport>>(opened));
        LobbyServer::Options options;
        options.password = password;
        server = std::make_unique<LobbyServer>(std::move(std::get<0>(opened)), options);
        return server->Port();
    }

    void Frame() {
        if (server) {
            server->Service(0, SteadyClock::NowMs());
        }
        t.Frame();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    // Frames until `done`, within `seconds` of real time (the network runs on the real clock).
    template <class Predicate>
    bool Until(Predicate done, double seconds = NETWORK_SECONDS) {
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            if (done()) {
                return true;
            }
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    MainMenuManager& Menu() const { return *MainMenuManager::I(); }
    bool ShowsPanel(MenuPanelType type) const {
        const MainMenuManager* menu = MainMenuManager::I();
        return menu != nullptr && menu->CurrentPanelType() == type && !menu->FadeActive();
    }
    // Waits for the panel, then past the menu's click pause.
    bool WaitForPanel(MenuPanelType type) {
        if (!Until([&] { return ShowsPanel(type); }, 10.0)) {
            return false;
        }
        Frames(SECOND);
        return true;
    }
    void Tap(KeyCode key) {
        script->TapKey(key);
        Frames(2);
    }
    void Type(const std::string& text) {
        for (const char c : text) {
            if (c >= '0' && c <= '9') {
                Tap(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0')));
            } else if (c == '.') {
                Tap(KeyCode::Period);
            } else if (c >= 'A' && c <= 'Z') {
                script->PressKey(KeyCode::LeftShift);
                Tap(static_cast<KeyCode>(c - 'A' + 'a'));
                script->ReleaseKey(KeyCode::LeftShift);
            } else {
                Tap(static_cast<KeyCode>(c));
            }
        }
    }
    void Pad(int button) {
        script->PressJoystickButton(PAD, button);
        Frame();
        script->ReleaseJoystickButton(PAD, button);
        Frames(3);
    }
    // Picks each character of `text` from `characters` on the form's picker, which starts
    // at the first of them; the picker's delete choice follows the last.
    void PadType(const std::string& text, std::string_view characters) {
        int at = 0;
        for (const char c : text) {
            const int wanted = static_cast<int>(characters.find(c));
            for (; at < wanted; ++at) {
                Pad(PAD_RIGHT);
            }
            for (; at > wanted; --at) {
                Pad(PAD_LEFT);
            }
            Pad(PAD_A);
        }
    }
    void Erase(int count) {
        for (int i = 0; i < count; ++i) {
            Tap(KeyCode::Backspace);
        }
    }

    // From the title to the Online race panel: Enter, then Down to the option, Enter.
    void OpenOnlineRace() {
        t.LoadScene("MainMenu");
        ASSERT_TRUE(WaitForPanel(MenuPanelType::Title));
        Tap(KeyCode::Return);
        ASSERT_TRUE(WaitForPanel(MenuPanelType::Menu));
        while (Menu().FocusedOption() != Menu().onlineOption.Get()) {
            Tap(KeyCode::DownArrow);
        }
        Tap(KeyCode::Return);
        ASSERT_TRUE(WaitForPanel(MenuPanelType::Online)) << "the option opens Host / Join / Back";
    }
    void OpenJoinForm() {
        ASSERT_NO_FATAL_FAILURE(OpenOnlineRace());
        Tap(KeyCode::DownArrow);
        Tap(KeyCode::Return);
        ASSERT_TRUE(WaitForPanel(MenuPanelType::Join));
    }
    JoinScreen& Form() const { return *SceneManager::I().FindObjectOfType<JoinScreen>(true); }
    // Fills the form's rows from the top by the keys and presses Join.
    void JoinBy(const std::string& address, uint16_t port, const std::string& name,
                const std::string& password) {
        Erase(16);
        Type(address);
        Tap(KeyCode::Return);
        Erase(6);
        Type(std::to_string(port));
        Tap(KeyCode::Return);
        Erase(16);
        Type(name);
        Tap(KeyCode::Return);
        Type(password);
        Tap(KeyCode::Return);  // to the recent hosts
        Tap(KeyCode::Return);  // to Join
        Tap(KeyCode::Return);
    }
    std::string PanelName(int number) const {
        for (const Ref<LobbyPanel>& panel :
             SceneManager::I().FindObjectOfType<LobbyScreen>(true)->Panels()) {
            if (panel && panel->number == number) {
                return panel->nameText->GetText();
            }
        }
        return "";
    }
    std::string Text(const std::string& path) const {
        GameObject* found = SceneManager::I().ActiveScene()->Find(path);
        return found != nullptr ? found->GetComponent<RichTextLabel>()->GetText() : "";
    }

    // In the lobby as its leader: Ready, then Start once everyone is.
    void ReadyAndStart() {
        Tap(KeyCode::Return);  // Ready
        LobbyScreen& lobby = *SceneManager::I().FindObjectOfType<LobbyScreen>(true);
        ASSERT_TRUE(Until([&] { return lobby.startButton->IsInteractable(); }));
        Tap(KeyCode::DownArrow);  // Ready to Start
        Tap(KeyCode::Return);
    }
    // Joins `host` by the menu as Ann and starts its race: the race's view once it runs.
    void JoinAndStartTheRace(const GameProcess& host, Ref<FollowerRaceView>& view) {
        const uint16_t port = host.WaitForPort();
        ASSERT_NE(port, 0) << host.Log();
        ASSERT_NO_FATAL_FAILURE(OpenJoinForm());
        JoinBy("127.0.0.1", port, "Ann", "");
        ASSERT_TRUE(WaitForPanel(MenuPanelType::Lobby)) << host.Log();
        ASSERT_NO_FATAL_FAILURE(ReadyAndStart()) << host.Log();
        ASSERT_TRUE(Until([&] {
            view = Ref<FollowerRaceView>(SceneManager::I().FindObjectOfType<FollowerRaceView>());
            return view && view->State() == GameState::Ocurring;
        })) << host.Log();
    }

    TestEngine t;
    ScriptedInput* script = nullptr;
    std::unique_ptr<LobbyServer> server;
};

TEST_F(OnlineMenuScenario, JoiningByTheKeysTakesAPanelMarksReadyAndRemembersTheHost) {
    const uint16_t port = HostLobby();
    ASSERT_NO_FATAL_FAILURE(OpenJoinForm());
    JoinBy("127.0.0.1", port, "Ann", "");
    EXPECT_NE(Form().StatusShown().find("Connecting to 127.0.0.1:" + std::to_string(port)),
              std::string::npos)
        << Form().StatusShown();
    ASSERT_TRUE(WaitForPanel(MenuPanelType::Lobby)) << Form().StatusShown();
    EXPECT_EQ(PanelName(1), "Ann (you)");
    EXPECT_EQ(PanelName(2), "Open");
    EXPECT_EQ(server->State().panels[0].name, "Ann");

    // The focus opens on Ready.
    Tap(KeyCode::Return);
    ASSERT_TRUE(Until([&] { return server->State().panels[0].ready; }));
    ASSERT_TRUE(
        Until([&] { return Text("Canvas/Lobby Panel/Panels/Panel 1/State") == "Ready\nLeader"; }));
    // The leader sets the second panel to a computer player: up to it, then Right.
    Tap(KeyCode::UpArrow);
    Tap(KeyCode::UpArrow);
    Tap(KeyCode::UpArrow);
    Tap(KeyCode::RightArrow);
    ASSERT_TRUE(
        Until([&] { return server->State().panels[1].kind == lobby::PanelKind::ComputerEasy; }));
    EXPECT_TRUE(Until([&] { return PanelName(2) == "CPU\nEasy"; }));

    ASSERT_EQ(RecentAddresses::Load().size(), 1u);
    EXPECT_EQ(RecentAddresses::Load()[0].Text(), "127.0.0.1:" + std::to_string(port));

    // Every player ready: the leader's Start, below Ready, starts the race at the host.
    LobbyScreen& lobby = *SceneManager::I().FindObjectOfType<LobbyScreen>(true);
    ASSERT_TRUE(Until([&] { return lobby.startButton->GetGameObject().ActiveSelf(); }));
    for (int down = 0; down < 4; ++down) {
        Tap(KeyCode::DownArrow);  // from the second panel past the others and Ready
    }
    ASSERT_EQ(lobby.FocusIndex(), 5);
    Tap(KeyCode::Return);
    ASSERT_TRUE(Until([&] { return server->CurrentPhase() == LobbyServer::Phase::Racing; }));
    const std::optional<lobby::RaceStart> race = server->TakeRaceStart();
    ASSERT_TRUE(race);
    // The race shows in its scene, and after its end the lobby is back.
    EXPECT_TRUE(Until([&] { return SceneManager::I().FindObjectOfType<FollowerRaceView>(); }));
    server->EndRace({race->racers[0], 50.5f});
    ASSERT_TRUE(WaitForPanel(MenuPanelType::Lobby));
    EXPECT_TRUE(Until([&] {
        return Text("Canvas/Lobby Panel/Status").rfind("Race 1: Ann won in 50.50 s", 0) == 0;
    })) << Text("Canvas/Lobby Panel/Status");
    EXPECT_TRUE(ShowsPanel(MenuPanelType::Lobby)) << "back in the lobby after the race";

    // The host goes: the menu, with the reason.
    server->Close();
    ASSERT_TRUE(Until([&] { return server->Connections() == 0; }));
    server.reset();
    ASSERT_TRUE(WaitForPanel(MenuPanelType::Menu));
    EXPECT_EQ(Text("Canvas/Menu Panel/Notice"), "the host closed the lobby");
    EXPECT_EQ(OnlineSession::Current(), nullptr);

    // A new start of the menu offers the host first, filled in.
    ASSERT_NO_FATAL_FAILURE(OpenJoinForm());
    ASSERT_FALSE(Form().Recent().empty());
    EXPECT_EQ(Form().Recent()[0].Text(), "127.0.0.1:" + std::to_string(port));
    EXPECT_EQ(Form().Field("Address").Text(), "127.0.0.1");
    EXPECT_EQ(Form().Field("Port").Text(), std::to_string(port));
    EXPECT_EQ(Text("Canvas/Join Panel/Plate/Recent List").rfind("<color=#FFD23F>127.0.0.1:", 0), 0u)
        << Text("Canvas/Join Panel/Plate/Recent List");
}

TEST_F(OnlineMenuScenario, ARefusalOrAnUnreachableHostIsToldOnTheFormWhichStays) {
    const uint16_t port = HostLobby("pw");
    ASSERT_NO_FATAL_FAILURE(OpenJoinForm());
    JoinBy("127.0.0.1", port, "Ann", "nope");
    const std::string refused =
        "Cannot join 127.0.0.1:" + std::to_string(port) + ": wrong password";
    ASSERT_TRUE(Until([&] { return Form().StatusShown() == refused; })) << Form().StatusShown();
    Frames(SECOND);
    EXPECT_TRUE(ShowsPanel(MenuPanelType::Join));
    EXPECT_EQ(Form().Field("Name").Text(), "Ann") << "the form keeps what was typed";
    EXPECT_TRUE(RecentAddresses::Load().empty()) << "a refused host is not remembered";

    // Nobody listens on a port of a lobby that has closed.
    server.reset();
    Tap(KeyCode::Return);  // the focus is still on Join
    const std::string unanswered =
        "Cannot join 127.0.0.1:" + std::to_string(port) + ": the host does not answer";
    ASSERT_TRUE(Until([&] { return Form().StatusShown() == unanswered; })) << Form().StatusShown();
    EXPECT_TRUE(ShowsPanel(MenuPanelType::Join));

    Erase(4);  // the focus is on Join: nothing to erase, and no panel change
    for (int up = 0; up < 4; ++up) {
        Tap(KeyCode::UpArrow);  // from Join to the port
    }
    Erase(5);
    EXPECT_EQ(Form().Field("Port").Text(), "");
    for (int enter = 0; enter < 5; ++enter) {
        Tap(KeyCode::Return);  // down the rows to Join, and Join
    }
    EXPECT_EQ(Form().StatusShown(), "The port is a number from 1 to 65535");
}

TEST_F(OnlineMenuScenario, LetterKeysTypeInAFieldInsteadOfTheirShortcuts) {
    ASSERT_NO_FATAL_FAILURE(OpenJoinForm());
    Tap(KeyCode::DownArrow);
    Tap(KeyCode::DownArrow);  // the name
    Erase(16);
    Type("Emil");
    EXPECT_EQ(Form().Field("Name").Text(), "Emil");
    EXPECT_FALSE(t.engine.GetSystem<AudioSystem>()->Muted()) << "M typed, not muting";
    Tap(KeyCode::Escape);
    ASSERT_TRUE(WaitForPanel(MenuPanelType::Online));
    Tap(KeyCode::M);
    EXPECT_TRUE(t.engine.GetSystem<AudioSystem>()->Muted()) << "off the form, M mutes again";
}

TEST_F(OnlineMenuScenario, AGamepadPicksTheAddressCharacterByCharacterAndJoins) {
    const uint16_t port = HostLobby();
    ScopedEnv user("USER", "Pad");
    script->ConnectJoystick(PAD);
    t.LoadScene("MainMenu");
    ASSERT_TRUE(WaitForPanel(MenuPanelType::Title));
    Pad(PAD_A);
    ASSERT_TRUE(WaitForPanel(MenuPanelType::Menu));
    Pad(PAD_UP);  // round from the first option to the last, Online race
    ASSERT_EQ(Menu().FocusedOption(), Menu().onlineOption.Get());
    Pad(PAD_A);
    ASSERT_TRUE(WaitForPanel(MenuPanelType::Online));
    Pad(PAD_DOWN);
    Pad(PAD_A);
    ASSERT_TRUE(WaitForPanel(MenuPanelType::Join));

    PadType("127.0.0.1", "0123456789.");
    EXPECT_EQ(Form().Field("Address").Text(), "127.0.0.1");
    Pad(PAD_DOWN);
    Pad(PAD_LEFT);  // the delete choice, left of the first digit
    for (int i = 0; i < 4; ++i) {
        Pad(PAD_A);  // 7777 goes
    }
    Pad(PAD_RIGHT);
    PadType(std::to_string(port), "0123456789");
    EXPECT_EQ(Form().Field("Port").Text(), std::to_string(port));
    for (int i = 0; i < 4; ++i) {
        Pad(PAD_DOWN);  // past the name, the password and the recent hosts to Join
    }
    Pad(PAD_A);
    ASSERT_TRUE(WaitForPanel(MenuPanelType::Lobby)) << Form().StatusShown();
    EXPECT_EQ(PanelName(1), "Pad (you)");
    EXPECT_EQ(server->State().panels[0].name, "Pad");
}

TEST_F(OnlineMenuScenario, AHeadlessPlayerJoinsTheLobbyHostedInTheGame) {
    PlayerPrefs::SetInt(OnlineScreen::PORT_KEY, 0);  // any free port
    ScopedEnv user("USER", "Hostess");
    ASSERT_NO_FATAL_FAILURE(OpenOnlineRace());
    Tap(KeyCode::Return);  // Host, the first button
    ASSERT_TRUE(WaitForPanel(MenuPanelType::Lobby));
    OnlineSession* session = OnlineSession::Current();
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(session->Hosting());
    const uint16_t port = session->HostedPort();
    ASSERT_NE(port, 0);
    ASSERT_TRUE(Until([&] { return PanelName(1) == "Hostess (you)"; })) << PanelName(1);
    EXPECT_NE(Text("Canvas/Lobby Panel/Shade/Info").find("UDP port " + std::to_string(port)),
              std::string::npos)
        << Text("Canvas/Lobby Panel/Shade/Info");

    GameProcess player({"--join", "127.0.0.1:" + std::to_string(port), "--name", "Bob"});
    ASSERT_TRUE(Until([&] { return PanelName(2) == "Bob"; }, 10.0)) << player.Log();
    EXPECT_TRUE(Until([&] { return Text("Canvas/Lobby Panel/Panels/Panel 2/State") == "Ready"; }));

    // The host leaves: the lobby closes for everyone.
    Tap(KeyCode::Escape);
    ASSERT_TRUE(WaitForPanel(MenuPanelType::Online));
    EXPECT_EQ(OnlineSession::Current(), nullptr);
    EXPECT_TRUE(player.WaitForLog("The lobby ended: the host closed the lobby")) << player.Log();
}

// The race a host runs, seen from the game's race scene: the orbs go where the host puts them,
// the pause key pauses the host's race for everyone, and the end is the host's.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST_F(OnlineMenuScenario, TheHostsRaceShowsInTheRaceSceneAndEndsWithTheHostsWinner) {
    Log::Capture log;
    GameProcess host(GameProcess::Serve({"--speed", "10", "--seed", "5"}));
    Ref<FollowerRaceView> view;
    ASSERT_NO_FATAL_FAILURE(JoinAndStartTheRace(host, view));
    ASSERT_EQ(view->RacingOrbs().size(), 4u) << "the open panels race as computer players";
    const Ref<Orb> own = view->OrbArray()[1];
    ASSERT_TRUE(own);
    ASSERT_NE(own->rigidBody, nullptr);
    EXPECT_TRUE(own->rigidBody->IsKinematic()) << "the host's physics moves the orbs";
    const glm::vec3 start = own->GetTransform().Position();
    EXPECT_TRUE(Until([&] { return glm::distance(own->GetTransform().Position(), start) > 2.0f; }))
        << "the orb follows the host's snapshots";
    EXPECT_TRUE(Until([&] { return view->CurrentTime() > 1.0f; })) << "the clock is the host's";

    // P asks the host, which pauses everyone; P again resumes.
    Tap(KeyCode::P);
    EXPECT_TRUE(Until([&] { return view->Paused(); })) << host.Log();
    const PauseMenu* pause = SceneManager::I().FindObjectOfType<PauseMenu>(true);
    ASSERT_TRUE(pause != nullptr && pause->titleText);
    EXPECT_TRUE(Until([&] { return pause->IsShown(); }));
    EXPECT_EQ(pause->titleText->GetText(), "Paused by Ann");
    // Waiting goes on by frames: a game that stops for long goes silent to the host.
    EXPECT_TRUE(Until([&] { return Contains(host.Log(), "Ann paused the race"); })) << host.Log();
    Tap(KeyCode::P);
    EXPECT_TRUE(Until([&] { return !view->Paused(); })) << host.Log();

    // The own hand is the host's; Space plays the highlighted card, which leaves at once.
    CardZone* zone = own->cardZone.Get();
    ASSERT_NE(zone, nullptr);
    ASSERT_TRUE(Until([&] { return zone->selectedCard && zone->selectedCard->Valid(); }, 10.0));
    const Ref<Card> chosen = zone->selectedCard;
    ASSERT_EQ(SceneManager::I().FindObjectOfType<SegmentEffect>(), nullptr);
    Tap(KeyCode::Space);
    EXPECT_FALSE(chosen && chosen->Valid()) << "out of the hand before the host answers";
    const FollowerRace& race = *OnlineSession::Current()->Client().Follower();
    EXPECT_TRUE(Until([&] {
        return std::any_of(race.Plays().begin(), race.Plays().end(),
                           [](const lobby::CardPlayed& play) { return play.racer == 1; });
    })) << "the host played it";
    // Its effect shows here too: an explosion, or a segment's effect switched on.
    EXPECT_TRUE(Until([&] {
        return SceneManager::I().FindObjectOfType<SegmentEffect>() != nullptr ||
               SceneManager::I().ActiveScene()->Find("Explosion") != nullptr;
    }));

    ASSERT_TRUE(Until([&] { return !view || view->State() == GameState::End; }, 30.0))
        << host.Log();
    EXPECT_FALSE(Contains(host.Log(), "A computer player races for Ann")) << host.Log();
    ASSERT_TRUE(Until([&] { return ShowsPanel(MenuPanelType::Lobby); }, 15.0))
        << "back in the lobby after the race's end";
    const std::regex outcome(R"(Race 1 (won by|ended with) [^\n]*)");
    std::smatch hosted;
    const std::string hostLog = host.Log();
    ASSERT_TRUE(std::regex_search(hostLog, hosted, outcome)) << hostLog;
    EXPECT_TRUE(log.Contains(hosted.str())) << hosted.str() << "\n" << log.Text();
    EXPECT_TRUE(Until([&] { return Text("Canvas/Lobby Panel/Status").rfind("Race 1: ", 0) == 0; }))
        << Text("Canvas/Lobby Panel/Status") << "\n"
        << host.Log();
}

// The lobby hosted in the game runs its race here: the host at the keyboard, a headless
// player of another process through the network; both see the same end.
TEST_F(OnlineMenuScenario, TheGameHostsARaceAgainstAHeadlessBotAndBothLogTheSameEnd) {
    Log::Capture log;
    PlayerPrefs::SetInt(OnlineScreen::PORT_KEY, 0);
    PlayerSelectScreen::Save(2, PlayerType::CPUHard);
    ScopedEnv user("USER", "Hostess");
    ASSERT_NO_FATAL_FAILURE(OpenOnlineRace());
    Tap(KeyCode::Return);  // Host
    ASSERT_TRUE(WaitForPanel(MenuPanelType::Lobby));
    const uint16_t port = OnlineSession::Current()->HostedPort();
    GameProcess player(
        {"--join", "127.0.0.1:" + std::to_string(port), "--name", "Bob", "--bot", "--races", "1"});
    ASSERT_TRUE(
        Until([&] { return Text("Canvas/Lobby Panel/Panels/Panel 2/State") == "Ready"; }, 10.0))
        << player.Log();
    ASSERT_NO_FATAL_FAILURE(ReadyAndStart());
    ASSERT_TRUE(Until([&] {
        const GameManager* race = SceneManager::I().FindObjectOfType<GameManager>();
        return race != nullptr && race->state == GameState::Ocurring;
    })) << player.Log();
    const GameManager& race = *SceneManager::I().FindObjectOfType<GameManager>();
    EXPECT_EQ(race.RacingOrbs().size(), 4u);
    // The joined player's cards lie on the host's canvas too, but the host's mouse does not
    // play them: clicks on them leave the hand as it was.
    ASSERT_TRUE(Until([&] {
        const CardZone* zone = race.orbArray[2]->cardZone.Get();
        return zone != nullptr && zone->ValidCardCount() > 0;
    }));
    Frames(1);  // the host's side takes the racer off the devices after the frame it starts in
    const Orb& bobsOrb = *race.orbArray[2];
    EXPECT_FALSE(bobsOrb.inputHandler->CanClick()) << "the racer on panel 2 answers a pointer";
    const int held = bobsOrb.cardZone->ValidCardCount();
    for (const Ref<Card>& card : std::vector<Ref<Card>>(bobsOrb.cardZone->cardList)) {
        if (card && card->Valid() && card->button) {
            card->button->Press();  // what a click on it does
        }
    }
    EXPECT_EQ(bobsOrb.cardZone->ValidCardCount(), held);
    // The host's own pause key pauses everyone, and resumes.
    Tap(KeyCode::P);
    EXPECT_TRUE(race.Paused());
    Frames(3);
    Tap(KeyCode::P);
    EXPECT_FALSE(race.Paused());
    EXPECT_TRUE(log.Contains("Hostess paused the race")) << log.Text();
    EXPECT_TRUE(log.Contains("Hostess resumed the race")) << log.Text();
    ASSERT_TRUE(Until([&] { return Contains(player.Log(), "Race 1 "); }, 60.0)) << player.Log();
    ASSERT_TRUE(Until([&] { return ShowsPanel(MenuPanelType::Lobby); }, 15.0))
        << "the host is back in its lobby";
    const std::regex outcome(R"(Race 1 (won by|ended with) [^\n]*)");
    std::smatch seen;
    const std::string playerLog = player.Log();
    ASSERT_TRUE(std::regex_search(playerLog, seen, outcome)) << playerLog;
    EXPECT_TRUE(log.Contains(seen.str())) << seen.str() << "\n" << log.Text();
    EXPECT_EQ(PlayerSelectScreen::Load(2), PlayerType::CPUHard)
        << "the player's own selection is kept";
}

TEST_F(OnlineMenuScenario, TheHostGoneDuringTheRaceSendsThePlayerToTheMenuWithTheReason) {
    GameProcess host(GameProcess::Serve({"--speed", "2"}));
    Ref<FollowerRaceView> view;
    ASSERT_NO_FATAL_FAILURE(JoinAndStartTheRace(host, view));
    host.Kill();
    ASSERT_TRUE(Until([&] { return ShowsPanel(MenuPanelType::Menu); }, 10.0));
    EXPECT_EQ(Text("Canvas/Menu Panel/Notice"), "the host is gone");
    EXPECT_EQ(OnlineSession::Current(), nullptr);
}

}  // namespace
}  // namespace orbrace::test
