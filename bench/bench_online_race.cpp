// An online race over loopback in one process: the dedicated server's race host and one to
// three headless bot players, each on a real ENet connection. One iteration is one race on a
// virtual clock of 50 ms per host frame (so a race of about 50 s takes about a second), and
// the figures are per second of race, which is per second of real time in play:
//   client_up_Bps / client_down_Bps: bytes a player sends / receives, ENet's headers and
//     acknowledgements included (UDP and IP headers not), the mean over the players;
//   host_cpu_ms_per_s: the host's CPU time (lobby service and race) per second of race.
// The host's CPU per player is the slope of host_cpu_ms_per_s over the player count; one
// player is the baseline of the same run. ENet's own pings (two a second of real time) are
// under-counted here, as the run is faster than real time: about 60 bytes a second more each
// way in play.
#include <time.h>

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "online/HeadlessPlayer.h"
#include "online/LobbyClient.h"
#include "online/LobbyServer.h"
#include "platform/log/Log.h"
#include "server/RaceHost.h"

namespace orbrace {
namespace {

double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Player {
    std::unique_ptr<LobbyClient> client;
    std::unique_ptr<HeadlessPlayer> bot;
    bool finished = false;
};

struct RaceFigures {
    double raceSeconds = 0.0;
    double hostCpuMs = 0.0;
    uint64_t up = 0;
    uint64_t down = 0;
};

RaceFigures OneRace(const std::string& executable, int players) {
    RaceFigures figures;
    auto listening = NetTransport::Listen(0, NetTransport::Limits{});
    if (listening.index() != 0) {
        return figures;
    }
    LobbyServer server(std::move(std::get<0>(listening)), LobbyServer::Options{});
    RaceHost host(server, RaceHost::Options{executable, 1.0, ""});
    std::vector<Player> joined;
    for (int i = 0; i < players; ++i) {
        auto connecting = NetTransport::Connect("127.0.0.1", server.Port());
        if (connecting.index() != 0) {
            return figures;
        }
        const std::string name = fmt::format("P{}", i + 1);
        auto client = std::make_unique<LobbyClient>(std::move(std::get<0>(connecting)),
                                                    lobby::Hello{ORBRACE_VERSION, name, ""});
        HeadlessPlayer::Options options{"127.0.0.1", name, true, i == 0 ? players : 0, 1, ""};
        auto bot = std::make_unique<HeadlessPlayer>(*client, options);
        joined.push_back({std::move(client), std::move(bot), false});
    }
    uint64_t nowMs = 1;
    int done = 0;
    uint64_t raceFrames = 0;
    // Ten minutes of virtual time at most.
    while (done < players && nowMs < 600000) {
        nowMs += static_cast<uint64_t>(RaceHost::FRAME_SECONDS * 1000.0);
        const double before = ThreadCpuMs();
        server.Service(0, nowMs);
        host.Update(nowMs);
        figures.hostCpuMs += host.Racing() ? ThreadCpuMs() - before : 0.0;
        raceFrames += host.Racing() ? 1 : 0;
        for (Player& player : joined) {
            if (player.finished) {
                continue;
            }
            player.client->Service(0, nowMs);
            if (player.bot->Step(nowMs)) {
                player.finished = true;
                ++done;
            }
        }
    }
    figures.raceSeconds = static_cast<double>(raceFrames) * RaceHost::FRAME_SECONDS;
    for (const Player& player : joined) {
        figures.up += player.client->Traffic().sentBytes;
        figures.down += player.client->Traffic().receivedBytes;
    }
    return figures;
}

void BM_OnlineRace(benchmark::State& state) {
    Log::SetLevel(Log::Level::Warning);
    const int players = static_cast<int>(state.range(0));
    RaceFigures total;
    for (auto _ : state) {
        const RaceFigures race = OneRace("/proc/self/exe", players);
        total.raceSeconds += race.raceSeconds;
        total.hostCpuMs += race.hostCpuMs;
        total.up += race.up;
        total.down += race.down;
    }
    const double perPlayerSecond = total.raceSeconds * static_cast<double>(players);
    state.counters["race_s"] = total.raceSeconds / static_cast<double>(state.iterations());
    state.counters["client_up_Bps"] = static_cast<double>(total.up) / perPlayerSecond;
    state.counters["client_down_Bps"] = static_cast<double>(total.down) / perPlayerSecond;
    state.counters["host_cpu_ms_per_s"] = total.hostCpuMs / total.raceSeconds;
}
BENCHMARK(BM_OnlineRace)->DenseRange(1, 3)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orbrace

BENCHMARK_MAIN();
