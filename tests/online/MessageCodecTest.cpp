/*
 * Checks the binary form of the lobby and race messages in both directions: what Encode writes
 * must come back equal from Decode, and damaged bytes must be refused with a readable reason.
 * EveryKind supplies valid messages for the round trip and for the truncation test. Framed builds
 * datagrams by hand, so that a bad payload can get past the header checks to the field check it is
 * meant for. Those hand-written bytes fix the wire layout and have to change with it.
 */
#include "online/MessageCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orbrace {
namespace {

using namespace lobby;
using Bytes = std::vector<uint8_t>;

// The four panels all differ, so a codec that swaps, drops or repeats one fails the equality
// check. The ë takes two bytes in UTF-8, so that name is longer in bytes than in letters.
LobbyState FullLobby() {
    LobbyState state;
    state.panels = {Panel{PanelKind::Player, "Ann", true}, Panel{PanelKind::ComputerHard, "", true},
                    Panel{PanelKind::Player, "Zoë", false}, Panel{}};
    state.leader = 2;
    return state;
}

// No two bytes of the seed are alike, so a swapped or lost byte changes it. Card id 513 is 0x0201,
// and 65535 is the largest id that fits two bytes. The empty texts and the empty hand cover zero
// lengths. The third name is 4 + 5 + 3 = 12 bytes long, within the limit of 16.
std::vector<Message> EveryKind() {
    return {
        Hello{"0.1.0", "Ann", "secret"},
        Hello{"", "Ünal", ""},
        Hello{"0.1.0", "\xf0\x9f\x99\x82 and \xe2\x82\xac", ""},
        Welcome{3},
        Refused{Refusal::Version, "0.1.0"},
        Refused{Refusal::Name, ""},
        Ready{true},
        Ready{false},
        SetPanel{1, PanelKind::ComputerEasy},
        FullLobby(),
        StartRace{},
        RaceStart{7, 0xfedcba9876543210ull, "meadow", {1, 4, 3, 2}},
        RaceEnd{4, 51.25f},
        RaceEnd{0, 0.0f},
        Hand{2, {{1, CardType::Explode}, {7, CardType::Squirt}, {65535, CardType::Earthquake}}, 7},
        Hand{4, {}, 0},
        PlayCard{513},
        CardPlayed{1, 3, CardType::Cyclone},
        Snapshot{9, 12.5f, 3.25f, {{{1.0f, -2.5f, 3e4f}, {0.5f, -0.5f, 0.5f, -0.5f}}, {}}},
        Snapshot{1, 0.0f, 0.0f, {}},
        RacerControl{3, true},
        PauseRequest{true},
        Paused{false, ""},
        Paused{true, "Zoë"}};
}

TEST(MessageCodec, EveryMessageReadsBackAsWritten) {
    for (const Message& message : EveryKind()) {
        const auto decoded = MessageCodec::Decode(MessageCodec::Encode(message));
        ASSERT_TRUE(decoded) << "type " << message.index() << ": " << decoded.ErrorMessage();
        EXPECT_EQ(decoded.Value(), message) << "type " << message.index();
    }
}

TEST(MessageCodec, EveryTruncationOfEveryMessageIsRefused) {
    for (const Message& message : EveryKind()) {
        const Bytes whole = MessageCodec::Encode(message);
        // The cuts fall inside the header as well as the payload. The length in the header gives
        // the later ones away: a Ready message is 6 + 1 bytes, and its first 6 still announce a
        // byte that is not there.
        for (size_t size = 0; size < whole.size(); ++size) {
            const Bytes cut(whole.begin(), whole.begin() + static_cast<long>(size));
            EXPECT_FALSE(MessageCodec::Decode(cut))
                << "type " << message.index() << ", " << size << " of " << whole.size() << " bytes";
        }
    }
}

// A header with the given type and the payload's true length.
Bytes Framed(uint8_t type, const Bytes& payload) {
    // The size goes into the low byte and the high byte is fixed at 0, so the length is true only
    // for payloads of up to 255 bytes.
    Bytes bytes{
        'O', 'R', MessageCodec::PROTOCOL_VERSION, type, static_cast<uint8_t>(payload.size()), 0};
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

TEST(MessageCodec, MalformedMessagesAreRefusedWithTheReason) {
    const Bytes ready = MessageCodec::Encode(Ready{true});
    // Bytes 4 and 5 hold the payload length, low byte first. The true length is 1, so 0 is too
    // short, 2 is too long, and a 1 in the high byte gives 1 + 256 = 257.
    Bytes lengthTooShort = ready;
    lengthTooShort[4] = 0;
    Bytes lengthTooLong = ready;
    lengthTooLong[4] = 2;
    Bytes lengthInHighByte = ready;
    lengthInHighByte[5] = 1;
    Bytes otherVersion = ready;
    otherVersion[2] = MessageCodec::PROTOCOL_VERSION + 1;
    Bytes oversized = Framed(1, Bytes(200, 'a'));
    oversized.resize(MessageCodec::MAX_MESSAGE_BYTES + 1, 'a');

    // A text starts with its length in one byte: {0, 1, 0x80, 0} is an empty version, a name of
    // one byte and an empty password. Floats are little-endian, so 0, 0, 0x80, 0x7f is 0x7f800000,
    // infinity. A snapshot has 12 bytes before its orb count. The protocol version and the type
    // past the last are spelled out in the reasons, so raising either means editing those rows.
    const struct {
        const char* what;
        Bytes bytes;
        const char* reason;
    } cases[] = {
        {"empty", {}, "not a message of the game"},
        {"another protocol's datagram", {'G', 'E', 'T', ' ', '/', ' '}, "not a message"},
        {"another protocol version", otherVersion, "protocol version 3, not 2"},
        {"type zero", Framed(0, {}), "unknown message type 0"},
        {"type past the last", Framed(18, {}), "unknown message type 18"},
        {"length short of the datagram", lengthTooShort, "the header gives 0"},
        {"length past the datagram", lengthTooLong, "the header gives 2"},
        {"length's high byte", lengthInHighByte, "the header gives 257"},
        {"too large a datagram", oversized, "above the limit"},
        {"a flag of 2", Framed(4, {2}), "ready is 2, above 1"},
        {"panel 4", Framed(2, {4}), "panel is 4, above 3"},
        {"panel kind past the last", Framed(5, {1, 5}), "panel kind is 5"},
        {"refusal zero", Framed(3, {0, 0}), "reason is 0, below 1"},
        {"refusal past the last", Framed(3, {5, 0}), "reason is 5, above 4"},
        {"a field missing", Framed(5, {1}), "panel kind is missing"},
        {"bytes after the message", Framed(4, {1, 0}), "1 bytes follow the message"},
        {"a name too long", Framed(1, {0,   17,  'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a',
                                       'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 0}),
         "name is 17 bytes long, above 16"},
        {"a text past the end", Framed(1, {3, '0', '.'}), "version runs past the end"},
        {"a control character", Framed(1, {0, 2, 'A', '\n', 0}), "name is not plain UTF-8"},
        {"a bare continuation byte", Framed(1, {0, 1, 0x80, 0}), "name is not plain UTF-8"},
        {"a cut UTF-8 sequence", Framed(1, {0, 1, 0xc3, 0}), "name is not plain UTF-8"},
        {"an overlong UTF-8 form", Framed(1, {0, 2, 0xc0, 0xaf, 0}), "name is not plain UTF-8"},
        {"a C1 control character", Framed(1, {0, 2, 0xc2, 0x85, 0}), "name is not plain UTF-8"},
        {"a code point past U+10FFFF", Framed(1, {0, 4, 0xf4, 0x90, 0x80, 0x80, 0}),
         "name is not plain UTF-8"},
        {"a UTF-16 surrogate", Framed(1, {0, 3, 0xed, 0xa0, 0x80, 0}), "name is not plain UTF-8"},
        {"a hello with a byte missing", Framed(1, {0, 0}), "password is missing"},
        {"a start with a payload", Framed(7, {0}), "1 bytes follow the message"},
        {"a racer past the last", Framed(8, {1, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 1, 2, 3, 5}),
         "racer is 5, above 4"},
        {"a seed cut short", Framed(8, {1, 0, 0, 0, 1, 2, 3}), "seed runs past the end"},
        {"a hand of racer 0", Framed(10, {0, 0}), "racer is 0, below 1"},
        {"a hand with fewer cards than it counts", Framed(10, {1, 2, 1, 0, 5}),
         "card id runs past the end"},
        {"a card of no type", Framed(10, {1, 1, 1, 0, 0, 0, 0}), "card type is 0, not a card"},
        {"a card of an unknown type", Framed(12, {1, 1, 0, 9}), "card type is 9, not a card"},
        {"a snapshot of five orbs", Framed(13, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5}),
         "orb count is 5, above 4"},
        {"an orb far off", Framed(13, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0x80, 0x7f}),
         "orb position is inf"},
        {"a pose cut short", Framed(13, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}),
         "orb position runs past the end"},
        {"a control of racer 5", Framed(14, {5, 1}), "racer is 5, above 4"},
        {"a pause of 2", Framed(15, {2}), "pause is 2, above 1"},
        {"a heartbeat cut short", Framed(17, {1, 2}), "snapshot runs past the end"},
        {"a winner past the last", Framed(9, {5, 0, 0, 0, 0}), "winner is 5, above 4"},
        {"a race time that is not a number", Framed(9, {1, 0, 0, 0xc0, 0x7f}),
         "race seconds is nan"},
        {"a negative race time", Framed(9, {1, 0, 0, 0x80, 0xbf}), "race seconds is -1"},
    };
    for (const auto& c : cases) {
        const auto decoded = MessageCodec::Decode(c.bytes);
        ASSERT_FALSE(decoded) << c.what;
        // Only part of the message has to match, so the wording around it may change.
        EXPECT_NE(decoded.ErrorMessage().find(c.reason), std::string::npos)
            << c.what << ": " << decoded.ErrorMessage();
    }
}

// ProtocolVersionOf reports byte 2 even when it is not the current version. Bytes that do not
// start with O and R give nullopt, and so do three bytes, although the version is among them.
TEST(MessageCodec, AnotherVersionIsRecognisedAsOneOfOurs) {
    Bytes hello = MessageCodec::Encode(Hello{"9.9.9", "Ann", ""});
    hello[2] = 7;
    EXPECT_EQ(MessageCodec::ProtocolVersionOf(hello), 7);
    EXPECT_EQ(MessageCodec::ProtocolVersionOf(Bytes{'X', 'R', 1, 1, 0, 0}), std::nullopt);
    EXPECT_EQ(MessageCodec::ProtocolVersionOf(Bytes{'O', 'R', 1}), std::nullopt);
}

}  // namespace
}  // namespace orbrace
