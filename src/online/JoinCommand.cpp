/*
 * Runs the headless player from command line to exit code. Parse yields either complete options or
 * an exit code, so a command line that ends the program never reaches the network. After
 * connecting, the loop alternates between servicing the client and stepping the player, until a
 * stop signal arrives or the player reports that its run is over. The address and name copied into
 * the player's options serve its log lines; the client gets its name from the hello.
 */
#include "online/JoinCommand.h"

#include <CLI/CLI.hpp>

#include "online/HeadlessPlayer.h"
#include "online/LobbyClient.h"
#include "online/MessageCodec.h"
#include "online/OnlineCommandLine.h"
#include "online/SteadyClock.h"
#include "platform/app/StopSignals.h"
#include "platform/core/WholeNumberOption.h"
#include "platform/log/Log.h"

namespace orbrace {

namespace {

constexpr int SERVICE_WAIT_MS = 20;

struct JoinOptions {
    std::string host;
    uint16_t port = NetTransport::DEFAULT_PORT;
    lobby::Hello hello;
    HeadlessPlayer::Options player;
};

// HOST, HOST:PORT or [IPV6]:PORT.
void SplitAddress(const std::string& address, JoinOptions& options) {
    std::string host = address;
    std::string port;
    // Brackets separate an IPv6 address's own colons from the port's: "[::1]:7777" has its bracket
    // at index 4, giving port "7777" and host "::1".
    if (!host.empty() && host.front() == '[') {
        const size_t close = host.find(']');
        if (close == std::string::npos) {
            throw CLI::ValidationError("--join", "an IPv6 address needs its closing ]");
        }
        port = close + 1 < host.size() && host[close + 1] == ':' ? host.substr(close + 2) : "";
        host = host.substr(1, close - 1);
    } else if (const size_t colon = host.rfind(':');
               colon != std::string::npos && host.find(':') == colon) {
        // Reached only when the text has exactly one colon. A bare IPv6 address such as "::1" has
        // more, so it stays whole as the host and keeps the default port.
        port = host.substr(colon + 1);
        host = host.substr(0, colon);
    }
    if (host.empty()) {
        throw CLI::ValidationError("--join", "expected HOST:PORT, as 192.168.1.20:7777");
    }
    options.host = host;
    // The address cannot be empty here, since an empty host has already thrown. A trailing colon,
    // as in "host:", sends the empty port text to the parser instead of quietly using the default.
    if (!port.empty() || address.back() == ':') {
        options.port = ParseWholeOption<uint16_t>("--join", port, 1, 65535);
    }
}

std::variant<JoinOptions, int> Parse(const std::vector<std::string>& arguments) {
    JoinOptions options;
    options.hello.version = ORBRACE_VERSION;
    options.hello.name = "Player";
    CLI::App app{"Joins an online lobby as a headless player that marks ready at once.",
                 "orbrace --join"};
    std::string address;
    app.add_option("address", address, "The host, as HOST:PORT (default port 7777)")
        ->type_name("HOST:PORT")
        ->required();
    app.add_option("--name", options.hello.name, "The name the lobby shows (default Player)")
        ->type_name("NAME");
    app.add_option("--password", options.hello.password, "The lobby's password")->type_name("TEXT");
    app.add_flag("--bot", options.player.bot,
                 "Plays the racer's cards as simulate's marathon bot does: the oldest at once");
    app.add_option("--start-with", options.player.startWith,
                   "As the leader, starts each race once N players are ready")
        ->type_name("N")
        ->check(CLI::Range(1, lobby::PANELS));
    app.add_option("--pose-log", options.player.poseLog,
                   "Appends the orbs as shown in each race to FILE (for tests)")
        ->type_name("FILE");
    app.add_option("--races", options.player.races, "Leaves after N races (default: stays)")
        ->type_name("N")
        ->check(CLI::Range(1, 1000000));
    const auto exit = OnlineCommandLine::Parse(app, arguments, [&] {
        SplitAddress(address, options);
        OnlineCommandLine::CheckPassword(options.hello.password);
        // The round trip puts the name through the codec itself, so one that the message format
        // does not accept is reported as a bad option before any connection is made.
        if (options.hello.name.empty() || options.hello.name.size() > lobby::MAX_NAME_BYTES ||
            !MessageCodec::Decode(MessageCodec::Encode(options.hello))) {
            throw CLI::ValidationError(
                "--name", fmt::format("expected 1 to {} bytes of text", lobby::MAX_NAME_BYTES));
        }
    });
    if (exit) {
        return *exit;
    }
    return options;
}

}  // namespace

int JoinCommand::Main(const std::string&, const std::vector<std::string>& arguments) {
    auto parsed = Parse(arguments);
    if (const int* exit = std::get_if<int>(&parsed)) {
        return *exit;
    }
    JoinOptions& options = std::get<JoinOptions>(parsed);
    StopSignals stop;
    auto opened = NetTransport::Connect(options.host, options.port);
    if (const auto* error = std::get_if<std::string>(&opened)) {
        Log::Error("Cannot join {}:{}: {}", options.host, options.port, *error);
        return 1;
    }
    // The connection moves into the client here, so `opened` must not be used afterwards.
    LobbyClient client(std::move(std::get<0>(opened)), options.hello);
    options.player.address = fmt::format("{}:{}", options.host, options.port);
    options.player.name = options.hello.name;
    // The player keeps a reference to the client, so the client has to be declared first and
    // thereby destroyed last.
    HeadlessPlayer player(client, options.player);
    while (stop.Received() == nullptr) {
        client.Service(SERVICE_WAIT_MS);
        // Returning without Leave is enough here: the player has already left after its last race,
        // or the client was refused or closed.
        if (const auto exit = player.Step(SteadyClock::NowMs())) {
            return *exit;
        }
    }
    // A stop signal counts as a normal end: the lobby is left first and the exit code is 0.
    client.Leave();
    Log::Info("Left the lobby on {}", stop.Received());
    return 0;
}

}  // namespace orbrace
