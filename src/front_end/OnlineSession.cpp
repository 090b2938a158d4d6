#include "front_end/OnlineSession.h"

#include "online/SteadyClock.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/log/Log.h"

namespace orbrace {

namespace {

constexpr const char* OBJECT_NAME = "Online Session";
// Real milliseconds a closing host waits at most for its players' farewells, and per poll.
constexpr uint64_t CLOSING_MS = 300;
constexpr int CLOSING_WAIT_MS = 10;

}  // namespace

OnlineSession* OnlineSession::Current() {
    return SceneManager::I().PersistentScene().FindObjectOfType<OnlineSession>(true);
}

OnlineSession& OnlineSession::Make(const std::string& host, uint16_t port) {
    End();
    Scene& persistent = SceneManager::I().PersistentScene();
    OnlineSession& session = persistent.CreateObject(OBJECT_NAME).AddComponent<OnlineSession>();
    session.host_ = host;
    session.port_ = port;
    return session;
}

std::optional<std::string> OnlineSession::Join(const std::string& host, uint16_t port,
                                               lobby::Hello hello) {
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

std::optional<std::string> OnlineSession::Host(uint16_t port, lobby::Hello hello) {
    auto listening = NetTransport::Listen(port, NetTransport::Limits{});
    if (const auto* error = std::get_if<std::string>(&listening)) {
        return *error;
    }
    LobbyServer::Options options;
    options.password = hello.password;
    auto server = std::make_unique<LobbyServer>(std::move(std::get<0>(listening)), options);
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
        session->Shut();
        DestroyImmediate(&session->GetGameObject());
    }
}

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
    client_.reset();
    server_.reset();
}

void OnlineSession::Update() {
    if (server_) {
        server_->Service(0, SteadyClock::NowMs());
    }
    if (client_) {
        client_->Service(0);
    }
}

void OnlineSession::OnDestroy() {
    Shut();
}

}  // namespace orbrace
