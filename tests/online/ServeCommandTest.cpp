/*
 * Runs the real server as a process of its own and talks to it over loopback, to check joining,
 * refusal, shutdown and how it stands up to garbage. Each test starts its own server, waits for
 * its port and only then connects. TestClient services a LobbyClient only inside ServeUntil, so a
 * test has to wait there before it reads what the client knows. The server's log and exit status
 * supply the rest of the evidence.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>

#include <gtest/gtest.h>

#include "GameProcess.h"
#include "online/LobbyClient.h"
#include "online/MessageCodec.h"
#include "platform/net/NetTransport.h"
#include "support/ScopedEnv.h"

namespace orbrace {
namespace {

using namespace lobby;
using test::GameProcess;
using Phase = LobbyClient::Phase;

// A client of the server on this machine, served until `done` holds (at most five seconds).
class TestClient {
public:
    // When the connection cannot be opened, client_ stays null and ServeUntil returns false at
    // once. The operators below need a client, so a test has to ASSERT a ServeUntil before it uses
    // them.
    TestClient(uint16_t port, Hello hello) {
        auto opened = NetTransport::Connect("127.0.0.1", port);
        if (auto* transport = std::get_if<0>(&opened)) {
            client_ = std::make_unique<LobbyClient>(std::move(*transport), std::move(hello));
        }
    }

    // The condition is asked after each Service call, so even one that already holds costs a
    // round. While another client is being served, this one is not serviced.
    bool ServeUntil(const std::function<bool(const LobbyClient&)>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (client_ && std::chrono::steady_clock::now() < until) {
            client_->Service(10);
            if (done(*client_)) {
                return true;
            }
        }
        return false;
    }
    bool ServeUntilPhase(Phase phase) {
        return ServeUntil([phase](const LobbyClient& c) { return c.CurrentPhase() == phase; });
    }

    LobbyClient& operator*() { return *client_; }
    LobbyClient* operator->() { return client_.get(); }

private:
    std::unique_ptr<LobbyClient> client_;
};

Hello HelloOf(const std::string& name, const std::string& password,
              const std::string& version = ORBRACE_VERSION) {
    return Hello{version, name, password};
}

TEST(ServeCommand, PlayersJoinAndLeaveAndMismatchesAreRefusedByName) {
    GameProcess server(GameProcess::Serve({"--password", "hunter2"}));
    const uint16_t port = server.WaitForPort();
    ASSERT_NE(port, 0) << server.Log();

    TestClient ann(port, HelloOf("Ann", "hunter2"));
    ASSERT_TRUE(ann.ServeUntilPhase(Phase::Joined)) << server.Log();
    EXPECT_EQ(ann->Panel(), 0);
    ann->SetReady(true);
    EXPECT_TRUE(ann.ServeUntil([](const LobbyClient& c) { return c.State().panels[0].ready; }));

    const struct {
        const char* what;
        Hello hello;
        const char* ending;
    } refusals[] = {
        {"a wrong password", HelloOf("Bob", "hunter3"), "wrong password"},
        {"another version", HelloOf("Bob", "hunter2", "9.9.9"),
         "version mismatch: the server runs " ORBRACE_VERSION ", this game is 9.9.9"},
    };
    for (const auto& r : refusals) {
        TestClient bob(port, r.hello);
        ASSERT_TRUE(bob.ServeUntilPhase(Phase::Refused)) << r.what << "\n" << server.Log();
        EXPECT_EQ(bob->Ending(), r.ending) << r.what;
    }

    // The log line is awaited before Stop, because the server handles the leave in its own time
    // and might otherwise be stopped first.
    ann->Leave();
    EXPECT_TRUE(server.WaitForLog("Ann left")) << server.Log();
    EXPECT_EQ(server.Stop(), 0) << server.Log();
    const std::string log = server.Log();
    EXPECT_NE(log.find("Ann joined from 127.0.0.1:"), std::string::npos) << log;
    EXPECT_NE(log.find("Stopping on SIGTERM"), std::string::npos) << log;
    // The right password hunter2 and the wrong hunter3 both start with hunter, so one search
    // covers the accepted and the refused one.
    EXPECT_EQ(log.find("hunter"), std::string::npos) << "the password is never logged\n" << log;
}

TEST(ServeCommand, ThePasswordMayComeFromTheEnvironment) {
    // Set before the server is started, because a process receives its environment at its start.
    const test::ScopedEnv password("ORBRACE_SERVER_PASSWORD", "from env");
    GameProcess server(GameProcess::Serve({}));
    const uint16_t port = server.WaitForPort();
    ASSERT_NE(port, 0) << server.Log();
    EXPECT_NE(server.Log().find("with a password"), std::string::npos) << server.Log();
    TestClient without(port, HelloOf("Ann", ""));
    EXPECT_TRUE(without.ServeUntilPhase(Phase::Refused)) << server.Log();
    TestClient with(port, HelloOf("Ann", "from env"));
    EXPECT_TRUE(with.ServeUntilPhase(Phase::Joined)) << server.Log();
}

TEST(ServeCommand, StoppingSendsTheClientsAMessage) {
    GameProcess server(GameProcess::Serve({}));
    const uint16_t port = server.WaitForPort();
    ASSERT_NE(port, 0) << server.Log();
    TestClient ann(port, HelloOf("Ann", ""));
    ASSERT_TRUE(ann.ServeUntilPhase(Phase::Joined)) << server.Log();
    EXPECT_EQ(server.Stop(), 0) << server.Log();
    // Stop has already returned and ann was not serviced meanwhile, so the closing message must
    // have been sent before the server ended; it is read only here.
    ASSERT_TRUE(ann.ServeUntilPhase(Phase::Closed));
    EXPECT_EQ(ann->Ending(), "the host closed the lobby");
}

// Raw datagrams at the server's port: random bytes, and cut-off starts of a connection
// request, the one command a stranger can send.
void SendRandomDatagrams(uint16_t port, int count, std::mt19937& random) {
    const int sock = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // ENet's header: no peer yet (0x0fff) with the sent-time flag, a time, then a connect
    // command (2, acknowledge flag set) on channel 0xff.
    const std::vector<uint8_t> connect{0x8f, 0xff, 0x12, 0x34, 0x82, 0xff, 0x00, 0x01,
                                       0x00, 0x00, 0x00, 0x00, 0x05, 0x78, 0x00, 0x00};
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<size_t> size(0, 1500);
    for (int i = 0; i < count; ++i) {
        std::vector<uint8_t> datagram;
        // Even rounds send 0 to 1500 random bytes; 0 makes an empty but valid UDP datagram. Odd
        // rounds send a prefix of the 16 bytes of connect: a drawn size of 35 gives 35 % 16 = 3,
        // so 8f ff 12. The remainder is at most 15, so the whole of connect is never sent.
        if (i % 2 == 0) {
            datagram.resize(size(random));
            for (uint8_t& b : datagram) {
                b = static_cast<uint8_t>(byte(random));
            }
        } else {
            datagram.assign(connect.begin(),
                            connect.begin() + static_cast<long>(size(random) % connect.size()));
        }
        sendto(sock, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to),
               sizeof to);
        if (i % 500 == 0) {
            // Loopback drops what the server's buffer cannot hold; pace so that it reads them.
            usleep(2000);
        }
    }
    close(sock);
}

// Garbage inside a connection: every cut of every lobby message, and random payloads.
int SendMalformedMessages(uint16_t port, std::mt19937& random) {
    auto opened = NetTransport::Connect("127.0.0.1", port);
    auto& transport = std::get<0>(opened);
    NetTransport::PeerId host = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    bool dropped = false;
    int sent = 0;
    while (!dropped && std::chrono::steady_clock::now() < until) {
        while (auto event = transport->Poll(5)) {
            if (event->kind == NetTransport::Event::Kind::Connected) {
                host = event->peer;
            } else if (event->kind == NetTransport::Event::Kind::Disconnected) {
                dropped = true;
            }
        }
        // Peer 0 stands for no connection yet; the Connected event has to name the host before
        // anything can be sent.
        if (host == 0 || dropped) {
            continue;
        }
        std::vector<uint8_t> message = MessageCodec::Encode(LobbyState{});
        // The largest size drawn is one byte short of the whole, so even rounds send a truncated
        // message on channel 0. Odd rounds keep the drawn size, overwrite each byte with the low 8
        // bits of a random number and use channel 1.
        message.resize(std::uniform_int_distribution<size_t>(0, message.size() - 1)(random));
        if (sent % 2 == 1) {
            for (uint8_t& b : message) {
                b = static_cast<uint8_t>(random());
            }
        }
        transport->Send(host, sent % 2, message, NetTransport::Delivery::Reliable);
        ++sent;
    }
    return dropped ? sent : -1;
}

TEST(ServeCommand, RandomAndTruncatedTrafficLeavesTheLobbyWorking) {
    GameProcess server(GameProcess::Serve({}));
    const uint16_t port = server.WaitForPort();
    ASSERT_NE(port, 0) << server.Log();
    std::mt19937 random(20270103);

    SendRandomDatagrams(port, 10000, random);
    EXPECT_GT(SendMalformedMessages(port, random), 0) << "the server never dropped the sender\n"
                                                      << server.Log();

    TestClient ann(port, HelloOf("Ann", ""));
    ASSERT_TRUE(ann.ServeUntilPhase(Phase::Joined)) << server.Log();
    EXPECT_EQ(server.Stop(), 0) << server.Log();
    const std::string log = server.Log();
    EXPECT_NE(log.find("malformed messages"), std::string::npos) << log;
    // These are phrases from sanitizer reports. LeakSanitizer writes its report at exit, so the
    // log has to be taken after Stop. In a build without sanitizers the loop has nothing to find.
    for (const char* report : {"AddressSanitizer", "runtime error", "LeakSanitizer"}) {
        EXPECT_EQ(log.find(report), std::string::npos) << log;
    }
}

}  // namespace
}  // namespace orbrace
