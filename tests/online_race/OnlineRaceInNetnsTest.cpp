// An online race over a network of its own: two network namespaces joined by two VDE
// switches on tap devices with a wirefilter between them (100 ms ± 20 ms each way) and an
// nftables rule in each namespace that drops 5 % of the UDP datagrams it sends. Needs root
// and the vde2 and nftables packages; skipped with a message where either is missing.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "online/GameProcess.h"

namespace orbrace {
namespace {

using test::GameProcess;

// True only when the command exits with 0; its output is thrown away. A shell parses the text, so
// the caller has to quote characters such as < and braces.
bool Run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// The host's namespace (10.77.x.1) and the players' (10.77.x.2), with the link between.
class LossyNetwork {
public:
    // Returns at the first step that fails, with the cause in why_. The object still counts as
    // constructed then, so the destructor runs and clears away what had been made.
    LossyNetwork()
        : id_(std::to_string(getpid() % 100000)),
          dir_(std::filesystem::path(::testing::TempDir()) / ("orbrace-net-" + id_)) {
        std::filesystem::create_directories(dir_);
        if (getuid() != 0) {
            why_ = "network namespaces need root";
            return;
        }
        for (const char* tool : {"ip", "vde_switch", "wirefilter", "nft"}) {
            if (!Run(fmt::format("command -v {}", tool))) {
                why_ = fmt::format("{} is missing (packages iproute2, vde2, nftables)", tool);
                return;
            }
        }
        const std::string subnet = fmt::format("10.77.{}", getpid() % 250 + 1);
        host_ = subnet + ".1";
        for (const auto& [side, address] : {std::pair{"h", host_}, std::pair{"p", subnet + ".2"}}) {
            const std::string ns = Namespace(side);
            // Linux allows 15 characters in an interface name. This one has 5 + 1 + at most 5,
            // because id_ keeps only the last five digits of the process id.
            const std::string tap = "ortap" + std::string(side) + id_;
            const std::string switchSocket = (dir_ / (std::string(side) + ".ctl")).string();
            if (!Run("ip netns add " + ns)) {
                why_ = "no network namespace can be made here";
                return;
            }
            // Noted at once, so the destructor deletes it even when a later step fails. A
            // namespace that could not be added is not noted, and so not deleted.
            made_.push_back(ns);
            // The order matters: vde_switch creates the tap device that then gets the address, and
            // nft needs the table before the chain and the chain before the rule. The random
            // number runs from 0 to 99 and 0 to 4 are dropped, 5 in 100. The doubled braces are
            // fmt's escape for single ones, and the quotes keep them and the < from the shell.
            if (!Run(fmt::format("ip netns exec {} vde_switch -t {} -s {} -d -p {}/{}.pid", ns, tap,
                                 switchSocket, dir_.string(), side)) ||
                !Run(fmt::format("ip netns exec {} ip link set lo up", ns)) ||
                !Run(fmt::format("ip netns exec {} ip addr add {}/24 dev {}", ns, address, tap)) ||
                !Run(fmt::format("ip netns exec {} ip link set {} up", ns, tap)) ||
                !Run(fmt::format("ip netns exec {} nft add table inet loss", ns)) ||
                !Run(fmt::format("ip netns exec {} nft add chain inet loss out "
                                 "'{{ type filter hook output priority 0; }}'",
                                 ns)) ||
                !Run(fmt::format("ip netns exec {} nft add rule inet loss out meta l4proto udp "
                                 "numgen random mod 100 '<' 5 drop",
                                 ns))) {
                why_ = "the namespace " + ns + " could not be set up";
                return;
            }
        }
        // Both switches have to be running by now. wirefilter is started outside the two
        // namespaces and reaches the switches through their control sockets, which are files in
        // dir_. A round trip takes about 160 to 240 ms.
        if (!Run(fmt::format("wirefilter -v {0}/h.ctl:{0}/p.ctl -d 100+20 --daemon --pidfile "
                             "{0}/w.pid",
                             dir_.string()))) {
            why_ = "wirefilter could not join the switches";
        }
    }

    // The pid files have to be read before the directory is removed. A missing one leaves pid at 0
    // and is skipped, because kill with 0 would signal the test's whole process group.
    ~LossyNetwork() {
        for (const char* daemon : {"w", "h", "p"}) {
            std::ifstream pidFile(dir_ / (std::string(daemon) + ".pid"));
            pid_t pid = 0;
            if (pidFile >> pid && pid > 0) {
                kill(pid, SIGTERM);
            }
        }
        for (const std::string& ns : made_) {
            Run("ip netns delete " + ns);
        }
        std::filesystem::remove_all(dir_);
    }

    // Why the network could not be made; empty when it stands.
    const std::string& Unavailable() const { return why_; }
    std::vector<std::string> In(const char* side) const {
        return {"ip", "netns", "exec", Namespace(side)};
    }
    const std::string& HostAddress() const { return host_; }
    std::string File(const std::string& name) const { return (dir_ / name).string(); }

private:
    std::string Namespace(const char* side) const { return "orbrace" + std::string(side) + id_; }

    std::string id_;
    std::filesystem::path dir_;
    std::string host_;
    std::string why_;
    std::vector<std::string> made_;
};

struct Sample {
    float time = 0.0f;
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

// "TIME RACER X Y Z" lines by racer, in time order.
std::map<int, std::vector<Sample>> ReadPoses(const std::string& file) {
    std::map<int, std::vector<Sample>> poses;
    std::ifstream in(file);
    Sample sample;
    int racer = 0;
    // Reading ends at the first line that does not parse, and a missing file gives an empty map.
    // Nothing is sorted here: the file has to be in time order already, because ShareWithin does a
    // binary search on it.
    while (in >> sample.time >> racer >> sample.x >> sample.y >> sample.z) {
        poses[racer].push_back(sample);
    }
    return poses;
}

// The share of a player's shown orb positions within `limit` of the host's at the same time
// of the host's scene (the host's frames interpolated), and how many were compared.
std::pair<double, size_t> ShareWithin(const std::map<int, std::vector<Sample>>& host,
                                      const std::map<int, std::vector<Sample>>& shown,
                                      float limit) {
    size_t near = 0;
    size_t compared = 0;
    for (const auto& [racer, samples] : shown) {
        const auto found = host.find(racer);
        if (found == host.end()) {
            continue;
        }
        const std::vector<Sample>& truth = found->second;
        for (const Sample& s : samples) {
            const auto after =
                std::lower_bound(truth.begin(), truth.end(), s.time,
                                 [](const Sample& h, float time) { return h.time < time; });
            // A time at or before the host's first sample, or after its last, has no two samples
            // around it and is not counted.
            if (after == truth.begin() || after == truth.end()) {
                continue;
            }
            const Sample& before = *std::prev(after);
            const float span = after->time - before.time;
            // Say the host's x is 3 at 1.0 and 4 at 1.2, and the player shows 3.6 at 1.05. Then t
            // = 0.05 / 0.2 = 0.25, the host's x is 3.25 and the orb is 0.35 off, within a limit of
            // 0.5.
            const float t = span > 0.0f ? (s.time - before.time) / span : 0.0f;
            const float dx = before.x + (after->x - before.x) * t - s.x;
            const float dy = before.y + (after->y - before.y) * t - s.y;
            const float dz = before.z + (after->z - before.z) * t - s.z;
            ++compared;
            near += std::sqrt(dx * dx + dy * dy + dz * dz) <= limit ? 1 : 0;
        }
    }
    // With nothing compared the share is 0, which fails the caller's check and avoids a division
    // by zero.
    return {compared == 0 ? 0.0 : static_cast<double>(near) / static_cast<double>(compared),
            compared};
}

TEST(OnlineRaceInNetns, ThroughDelayAndLossEveryoneSeesTheHostsRaceAndItsWinner) {
    // Declared before the processes and so destroyed after them; they need its namespaces and its
    // directory while they run.
    LossyNetwork net;
    if (!net.Unavailable().empty()) {
        GTEST_SKIP() << "No lossy network for the online race: " << net.Unavailable();
    }
    GameProcess server(
        GameProcess::Serve({"--speed", "5", "--seed", "4", "--pose-log", net.File("host.poses")}),
        net.In("h"));
    const uint16_t port = server.WaitForPort();
    ASSERT_NE(port, 0) << server.Log();
    std::vector<std::unique_ptr<GameProcess>> players;
    for (const char* name : {"Ann", "Bob", "Cem"}) {
        std::vector<std::string> words{"--join",
                                       net.HostAddress() + ":" + std::to_string(port),
                                       "--name",
                                       name,
                                       "--bot",
                                       "--races",
                                       "1",
                                       "--pose-log",
                                       net.File(std::string(name) + ".poses")};
        // Holds only for Ann, the first in the list. The wait for each join below keeps the order
        // of joining the same in every run.
        if (players.empty()) {
            words.insert(words.end(), {"--start-with", "3"});
        }
        players.push_back(std::make_unique<GameProcess>(words, net.In("p")));
        ASSERT_TRUE(server.WaitForLog(std::string(name) + " joined")) << server.Log();
    }
    for (auto& player : players) {
        ASSERT_EQ(player->WaitForExit(120000), 0) << player->Log() << server.Log();
    }
    const size_t won = server.Log().find("Race 1 won by ");
    ASSERT_NE(won, std::string::npos) << server.Log();
    // Takes the winner's line up to its end, which each player's log has to contain word for word.
    // The position won comes from an earlier call of Log, so it fits only while the log just
    // grows.
    const std::string outcome = server.Log().substr(won, server.Log().find('\n', won) - won);
    const auto host = ReadPoses(net.File("host.poses"));
    for (size_t i = 0; i < players.size(); ++i) {
        const std::string name = i == 0 ? "Ann" : i == 1 ? "Bob" : "Cem";
        EXPECT_NE(players[i]->Log().find(outcome), std::string::npos) << outcome << "\n"
                                                                      << players[i]->Log();
        const auto [share, compared] =
            ShareWithin(host, ReadPoses(net.File(name + ".poses")), 0.5f);
        // Without this a handful of samples could give a perfect share. With 501 compared, at
        // least 476 have to be within 0.5 of the host's.
        EXPECT_GT(compared, 500u) << name;
        EXPECT_GE(share, 0.95) << name << ": " << compared << " positions compared";
    }
}

}  // namespace
}  // namespace orbrace
