/*
 * Keeps one online session alive across scenes and drives it once per frame. Join and Host open
 * their connections first and only then replace the old session through Make. Update services the
 * server, when there is one, and then the client; after each it advances the race: hosted races
 * run through HostedRace, while a joined race loads its own scene and is fed to a
 * FollowerRaceView. End and OnDestroy both close down through Shut.
 */
#include "front_end/OnlineSession.h"

#include "front_end/HostedRace.h"
#include "modes/FollowedRaceData.h"
#include "online/FollowerRace.h"
#include "online/RaceOutcome.h"
#include "online/SteadyClock.h"
#include "online_race/FollowerRaceView.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/log/Log.h"
#include "race/Stage.h"
#include "race_types/Tracks.h"

namespace orbrace {

namespace {

constexpr const char* OBJECT_NAME = "Online Session";
// Real milliseconds a closing host waits at most for its players' farewells, and per poll.
constexpr uint64_t CLOSING_MS = 300;
constexpr int CLOSING_WAIT_MS = 10;

}  // namespace

// Defined here because the header only forward-declares HostedRace, and unique_ptr needs the
// complete type to delete it.
OnlineSession::~OnlineSession() = default;

OnlineSession* OnlineSession::Current() {
    return SceneManager::I().PersistentScene().FindObjectOfType<OnlineSession>(true);
}

OnlineSession& OnlineSession::Make(const std::string& host, uint16_t port) {
    // Ending the old session first leaves a single one among the persistent objects, which is what
    // Current looks up.
    End();
    Scene& persistent = SceneManager::I().PersistentScene();
    OnlineSession& session = persistent.CreateObject(OBJECT_NAME).AddComponent<OnlineSession>();
    session.host_ = host;
    session.port_ = port;
    return session;
}

std::optional<std::string> OnlineSession::Join(const std::string& host, uint16_t port,
                                               lobby::Hello hello) {
    // Connecting comes before Make, so an error returned here leaves a session already under way
    // untouched.
    auto opened = NetTransport::Connect(host, port);
    if (const auto* error = std::get_if<std::string>(&opened)) {
        return *error;
    }
    OnlineSession& session = Make(host, port);
    session.client_ =
        std::make_unique<LobbyClient>(std::move(std::get<0>(opened)), std::move(hello));
    Log::Info("Joining {}:{}", host, port);
    return std::nullopt;
}

// Opens the listening server, then connects this machine's own player to it. Both are held in
// locals until they succeed, so on an error the new server goes away with the function and the
// earlier session stays.
std::optional<std::string> OnlineSession::Host(uint16_t port, lobby::Hello hello) {
    auto listening = NetTransport::Listen(port, NetTransport::Limits{});
    if (const auto* error = std::get_if<std::string>(&listening)) {
        return *error;
    }
    LobbyServer::Options options;
    // Copied now because hello is moved into the client further down.
    options.password = hello.password;
    auto server = std::make_unique<LobbyServer>(std::move(std::get<0>(listening)), options);
    // The port really bound, which differs from the one asked for when that is 0; the loopback
    // connection needs this one.
    const uint16_t bound = server->Port();
    auto joining = NetTransport::Connect("127.0.0.1", bound);
    if (const auto* error = std::get_if<std::string>(&joining)) {
        return *error;
    }
    OnlineSession& session = Make("127.0.0.1", bound);
    session.server_ = std::move(server);
    session.client_ =
        std::make_unique<LobbyClient>(std::move(std::get<0>(joining)), std::move(hello));
    Log::Info("Hosting a lobby on UDP port {}", bound);
    return std::nullopt;
}

void OnlineSession::End() {
    for (OnlineSession* session :
         SceneManager::I().PersistentScene().FindObjectsOfType<OnlineSession>(true)) {
        // Shut empties the pointers, so when the destruction leads to OnDestroy, its second Shut
        // finds nothing left to do.
        session->Shut();
        DestroyImmediate(&session->GetGameObject());
    }
}

// Says goodbye as a client first, then closes the server, and releases everything last. Without a
// server there is no wait; with one, the loop stops as soon as no connection is left or after
// CLOSING_MS.
void OnlineSession::Shut() {
    if (client_) {
        client_->Leave();
    }
    if (server_) {
        server_->Close();
        // A moment for the farewells to be taken, so that players read that the lobby
        // closed rather than that the host is gone.
        const uint64_t until = SteadyClock::NowMs() + CLOSING_MS;
        while (server_->Connections() > 0 && SteadyClock::NowMs() < until) {
            server_->Service(CLOSING_WAIT_MS, SteadyClock::NowMs());
        }
        Log::Info("Closed the hosted lobby");
    }
    // The hosted race goes first because it was built on a reference to *server_.
    hostedRace_.reset();
    client_.reset();
    server_.reset();
}

void OnlineSession::Update() {
    if (server_) {
        server_->Service(0, SteadyClock::NowMs());
        HostTheRace();
    }
    if (client_) {
        client_->Service(0);
        FollowTheRace();
    }
}

// Runs at most one hosted race at a time. A finished race is dropped first, so the next start can
// be taken in the same frame; while one runs, TakeRaceStart is not called. It uses client_
// unchecked, relying on Host to set both client and server.
void OnlineSession::HostTheRace() {
    if (hostedRace_ && hostedRace_->Update()) {
        hostedRace_.reset();
    }
    if (!hostedRace_) {
        if (const std::optional<lobby::RaceStart> start = server_->TakeRaceStart()) {
            hostedRace_ = std::make_unique<HostedRace>(*server_, *start, client_->Panel());
        }
    }
}

// Moves a joined race through its stages, one call per frame. The first Racing frame loads the
// scene, the next ones wait until View returns something, and then state flows to the view while
// card plays, pause requests and quitting flow back to the client. When the phase is no longer
// Racing, or there is no follower, the race is ended.
void OnlineSession::FollowTheRace() {
    const LobbyClient::Phase phase = client_->CurrentPhase();
    // A lobby hosted here runs its race on this screen (HostTheRace).
    if (!following_ && phase == LobbyClient::Phase::Racing && !server_) {
        LoadTheRace();
        return;
    }
    FollowerRaceView* view = following_ ? View() : nullptr;
    // A race that ends while its scene is still loading also waits here: following_ stays true,
    // and EndTheRace runs once the view exists.
    if (view == nullptr) {
        return;
    }
    if (phase == LobbyClient::Phase::Racing && client_->Follower() != nullptr) {
        view->Show(*client_->Follower());
        for (const uint16_t card : view->TakePlays()) {
            client_->PlayCard(card);
        }
        if (const std::optional<bool> pause = view->TakePauseRequest()) {
            client_->RequestPause(*pause);
        }
        if (view->Quit()) {
            Log::Info("The player left the online race");
            client_->Leave();
        }
        return;
    }
    EndTheRace();
}

void OnlineSession::LoadTheRace() {
    const lobby::RaceStart& race = client_->Race();
    const Tracks::Track* track = Tracks::Find(race.track);
    if (track == nullptr) {
        Log::Warning("No track named {}; the race is shown on {}", race.track,
                     Tracks::Default().name);
        track = &Tracks::Default();
    }
    // The track and mode data are set before LoadScene so that they are in place when the race
    // scene comes up.
    Tracks::current = std::string(track->name);
    ModeData::current = std::make_unique<FollowedRaceData>();
    following_ = true;
    // Forgets the view of an earlier race, so that View creates a new one in the new scene.
    view_ = {};
    Log::Info("The host's race {} starts on {}", race.number, track->name);
    if (!SceneManager::I().LoadScene(std::string(track->scene))) {
        following_ = false;
    }
}

FollowerRaceView* OnlineSession::View() {
    if (view_) {
        return view_.Get();
    }
    SceneManager& scenes = SceneManager::I();
    Scene* scene = scenes.ActiveScene();
    // During a pending switch the active scene is not yet the one asked for, and a scene without a
    // Stage is not a race scene; a view is added to neither.
    if (scenes.HasPendingSwitch() || scene == nullptr ||
        scene->FindObjectOfType<Stage>(true) == nullptr) {
        return nullptr;
    }
    view_ = Ref<FollowerRaceView>(
        &scene->CreateObject("Followed Race").AddComponent<FollowerRaceView>());
    return view_.Get();
}

void OnlineSession::EndTheRace() {
    following_ = false;
    FollowerRaceView* view = view_.Get();
    const std::optional<lobby::RaceEnd>& end = client_->LastRaceEnd();
    // Results are shown only if the client is back in the lobby and holds a race end. In other
    // cases, such as a lost connection or the player quitting, the view just leaves.
    if (client_->CurrentPhase() == LobbyClient::Phase::Joined && end && view != nullptr) {
        if (const FollowerRace* race = client_->Follower()) {
            Log::Info("{}", RaceOutcome::Describe(client_->Race(), race->Panels(), *end));
        }
        view->Finish(*end);
    } else if (view != nullptr) {
        view->Leave();
    }
    view_ = {};
}

void OnlineSession::OnDestroy() {
    Shut();
}

}  // namespace orbrace
