/*
 * Turns the arguments of the serve command into options, opens the UDP port and runs the lobby and
 * its races in one loop until a stop signal arrives. Each turn services the lobby first and then
 * updates the races, so a start that came in can be taken up in the same turn. A parse that yields
 * an exit code ends the command before the port is opened. After the signal the lobby is closed
 * and serviced a little longer.
 */
#include "server/ServeCommand.h"

#include <cstdlib>

#include <CLI/CLI.hpp>

#include "online/LobbyServer.h"
#include "online/OnlineCommandLine.h"
#include "online/SteadyClock.h"
#include "platform/app/StopSignals.h"
#include "platform/core/WholeNumberOption.h"
#include "platform/log/Log.h"
#include "race_types/Tracks.h"
#include "server/RaceHost.h"

namespace orbrace {

namespace {

constexpr int SERVICE_WAIT_MS = 20;
// While racing the loop comes round for every host frame, at any speed.
constexpr int RACING_WAIT_MS = 1;
// The longest that closing may take when clients do not disconnect.
constexpr uint64_t CLOSING_MS = 500;

// An empty password means that none is asked for. A seed of 0 means that none was given, which is
// why the option itself accepts only 1 and above.
struct ServeOptions {
    uint16_t port = NetTransport::DEFAULT_PORT;
    std::string password;
    double speed = 1.0;
    uint64_t seed = 0;
    std::string track = "meadow";
    std::string poseLog;
};

// Gives the options, or the exit code when the command should end at once.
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
    app.add_option("--speed", options.speed,
                   "Runs the races F times as fast as real time (for tests; default 1)")
        ->type_name("F")
        ->check(CLI::Range(0.1, 100.0));
    std::string seed;
    auto* seedOption =
        app.add_option("--seed", seed, "Seeds race n of the lobby with N + n - 1 (default: random)")
            ->type_name("N");
    app.add_option("--pose-log", options.poseLog,
                   "Appends every host frame's orb positions to FILE (for tests)")
        ->type_name("FILE");
    app.add_option("--track", options.track, "The track every race runs on (default meadow)")
        ->type_name("NAME");
    // Read before the arguments are parsed, so a --password given there overwrites it.
    if (const char* fromEnvironment = std::getenv("ORBRACE_SERVER_PASSWORD")) {
        options.password = fromEnvironment;
    }
    const auto exit = OnlineCommandLine::Parse(app, arguments, [&] {
        // Without the option the text is empty and must not be parsed; the default port then
        // stays.
        if (portOption->count() > 0) {
            options.port = ParseWholeOption<uint16_t>("--port", port, 0, 65535);
        }
        OnlineCommandLine::CheckPassword(options.password);
        // The upper bound leaves room for counting up: race n uses N + n - 1, which cannot
        // overflow for any realistic n.
        if (seedOption->count() > 0) {
            options.seed = ParseWholeOption<uint64_t>("--seed", seed, 1, UINT64_MAX / 2);
        }
        if (Tracks::Find(options.track) == nullptr) {
            throw CLI::ValidationError("--track", fmt::format("no track {}; the tracks: {}",
                                                              options.track, Tracks::NameList()));
        }
    });
    if (exit) {
        return *exit;
    }
    return options;
}

void CloseLobby(LobbyServer& server) {
    server.Close();
    const uint64_t until = SteadyClock::NowMs() + CLOSING_MS;
    // Ends as soon as the last client has gone, or after 500 ms, which is 25 turns if each waits
    // its full 20 ms.
    while (server.Connections() > 0 && SteadyClock::NowMs() < until) {
        server.Service(SERVICE_WAIT_MS, SteadyClock::NowMs());
    }
}

}  // namespace

int ServeCommand::Main(const std::string& executable, const std::vector<std::string>& arguments) {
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
    lobbyOptions.firstSeed = options.seed;
    // Find cannot give null here, because Parse refuses unknown track names.
    lobbyOptions.track = std::string(Tracks::Find(options.track)->name);
    LobbyServer server(std::move(std::get<0>(opened)), lobbyOptions);
    // Declared after the server it refers to, and therefore destroyed before it.
    RaceHost races(server, RaceHost::Options{executable, options.speed, options.poseLog});
    Log::Info("Serving a lobby on UDP port {}{}", server.Port(),
              options.password.empty() ? "" : ", with a password");
    while (stop.Received() == nullptr) {
        // At speed 10 a 0.05 s frame falls due every 5 ms; waits of 20 ms would run frames in
        // bunches of four, so a race uses the short wait.
        server.Service(races.Racing() ? RACING_WAIT_MS : SERVICE_WAIT_MS, SteadyClock::NowMs());
        races.Update(SteadyClock::NowMs());
    }
    Log::Info("Stopping on {}", stop.Received());
    CloseLobby(server);
    Log::Info("Stopped");
    return 0;
}

}  // namespace orbrace
