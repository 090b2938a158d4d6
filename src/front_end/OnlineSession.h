#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "online/LobbyClient.h"
#include "online/LobbyServer.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Ref.h"

namespace orbrace {

class FollowerRaceView;
class HostedRace;

// The player's online lobby, kept among the persistent objects so that it lasts across scene
// loads: the connection to the host and, on the hosting machine, the lobby's server inside
// the game, whose own player joins it over the loopback like anyone else. Both are serviced
// every frame; nothing waits on the network.
class OnlineSession final : public Component {
public:
    // The session under way, or null.
    static OnlineSession* Current();
    // Starts joining HOST:PORT (ending any session first); an error names what failed.
    static std::optional<std::string> Join(const std::string& host, uint16_t port,
                                           lobby::Hello hello);
    // Hosts a lobby on `port` (0: any free one) and joins it; an error names the port.
    static std::optional<std::string> Host(uint16_t port, lobby::Hello hello);
    // Leaves the lobby and, when hosting, tells everyone it closes.
    static void End();

    LobbyClient& Client() { return *client_; }
    const LobbyClient& Client() const { return *client_; }
    bool Hosting() const { return server_ != nullptr; }
    // The hosted lobby's UDP port; 0 when not hosting.
    uint16_t HostedPort() const { return server_ ? server_->Port() : 0; }
    const std::string& HostName() const { return host_; }
    uint16_t HostPort() const { return port_; }

    ~OnlineSession() override;

    void Update() override;
    void OnDestroy() override;

private:
    static OnlineSession& Make(const std::string& host, uint16_t port);
    void Shut();
    // A race the host runs is shown in its race scene, fed from the connection each frame.
    void FollowTheRace();
    void LoadTheRace();
    // The view of the race scene, added once the scene is there; null until then.
    FollowerRaceView* View();
    void EndTheRace();
    // The lobby hosted here runs its races in this game.
    void HostTheRace();

    std::unique_ptr<LobbyServer> server_;
    std::unique_ptr<LobbyClient> client_;
    std::string host_;
    uint16_t port_ = 0;
    // Between the host's race start and the race's end on screen.
    bool following_ = false;
    Ref<FollowerRaceView> view_;
    std::unique_ptr<HostedRace> hostedRace_;
};

}  // namespace orbrace
