/*
 * Runs a lobby server as a console command until a stop signal arrives. Parse turns the arguments
 * into options or an exit code, and Main opens the UDP port, hands the transport to a LobbyServer
 * and services it in a loop on a single thread. When a signal has come, CloseLobby gives the
 * connected clients a short time to leave before the process returns.
 */
#include "online_race/ServeCommand.h"

#include <cstdlib>

#include <CLI/CLI.hpp>

#include "online/LobbyServer.h"
#include "online/OnlineCommandLine.h"
#include "online/SteadyClock.h"
#include "platform/app/StopSignals.h"
#include "platform/core/WholeNumberOption.h"
#include "platform/log/Log.h"

namespace orbrace {

namespace {

constexpr int SERVICE_WAIT_MS = 20;
// With waits of up to 20 ms per service call, this leaves room for about 25 rounds.
constexpr uint64_t CLOSING_MS = 500;

struct ServeOptions {
    uint16_t port = NetTransport::DEFAULT_PORT;
    std::string password;
};

// Holds an int when the command should end at once with that exit code.
std::variant<ServeOptions, int> Parse(const std::vector<std::string>& arguments) {
    ServeOptions options;
    CLI::App app{"Hosts an online lobby and its races with no window and no player of its own.",
                 "orbrace serve"};
    std::string port;
    auto* portOption =
        app.add_option("--port", port, "UDP port to listen on (default 7777; 0: any free one)")
            ->type_name("N");
    app.add_option("--password", options.password,
                   "Players must give TEXT to join (default: $ORBRACE_SERVER_PASSWORD, which "
                   "other users cannot read in the process list)")
        ->type_name("TEXT");
    // Read before the arguments are parsed, so a --password given on the command line replaces it.
    if (const char* fromEnvironment = std::getenv("ORBRACE_SERVER_PASSWORD")) {
        options.password = fromEnvironment;
    }
    const auto exit = OnlineCommandLine::Parse(app, arguments, [&] {
        // Without --port the text stays empty and the default port is kept.
        if (portOption->count() > 0) {
            options.port = ParseWholeOption<uint16_t>("--port", port, 0, 65535);
        }
        OnlineCommandLine::CheckPassword(options.password);
    });
    if (exit) {
        return *exit;
    }
    return options;
}

void CloseLobby(LobbyServer& server) {
    server.Close();
    const uint64_t until = SteadyClock::NowMs() + CLOSING_MS;
    // Servicing goes on after Close so that the disconnects can be exchanged; the deadline stops
    // an unresponsive client from holding up the exit.
    while (server.Connections() > 0 && SteadyClock::NowMs() < until) {
        server.Service(SERVICE_WAIT_MS, SteadyClock::NowMs());
    }
}

}  // namespace

int ServeCommand::Main(const std::string&, const std::vector<std::string>& arguments) {
    auto parsed = Parse(arguments);
    if (const int* exit = std::get_if<int>(&parsed)) {
        return *exit;
    }
    const ServeOptions& options = std::get<ServeOptions>(parsed);
    StopSignals stop;
    auto opened = NetTransport::Listen(options.port, NetTransport::Limits{});
    if (const auto* error = std::get_if<std::string>(&opened)) {
        Log::Error("orbrace serve: {}", *error);
        return 1;
    }
    LobbyServer::Options lobbyOptions;
    lobbyOptions.password = options.password;
    LobbyServer server(std::move(std::get<0>(opened)), lobbyOptions);
    // Logs the server's own port, because with --port 0 the system picks one.
    Log::Info("Serving a lobby on UDP port {}{}", server.Port(),
              options.password.empty() ? "" : ", with a password");
    // The signal is checked between service calls, so stopping can lag by about one wait.
    while (stop.Received() == nullptr) {
        server.Service(SERVICE_WAIT_MS, SteadyClock::NowMs());
    }
    Log::Info("Stopping on {}", stop.Received());
    CloseLobby(server);
    Log::Info("Stopped");
    return 0;
}

}  // namespace orbrace
