/*
 * Turns lobby messages into datagrams and back, refusing with a reason whatever does not fit.
 * Encoding visits the variant with a Writer, which appends the fields behind a reserved header and
 * then fills that header in. Decoding checks the header first, then lets ReadBody pull the fields
 * from a Reader, and Finish gives either the message or the first error. No field carries a tag,
 * so a message's Writer overload and its ReadBody case must keep the same fields, widths and
 * order. The type byte comes from the alternative's place in lobby::Message, so reordering the
 * variant changes the wire form.
 */
#include "online/MessageCodec.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

namespace orbrace {

using namespace lobby;

namespace {

constexpr uint8_t MAGIC_0 = 'O';
constexpr uint8_t MAGIC_1 = 'R';

// The message types on the wire: the index of each alternative of lobby::Message, plus one.
template <class T, class... All>
constexpr uint8_t TypeIn(std::variant<All...>*) {
    // `at` counts through the alternatives while `type` keeps the count where T matched, so the
    // second alternative gives 2. A T outside the variant leaves 0, which Decode refuses as a
    // type.
    uint8_t type = 0;
    uint8_t at = 1;
    ((std::is_same_v<T, All> ? (type = at++) : at++), ...);
    return type;
}

template <class T>
constexpr uint8_t TypeOf() {
    // The null pointer is never read; its type alone lets TypeIn deduce the alternatives, so the
    // result can serve as a case label.
    return TypeIn<T>(static_cast<Message*>(nullptr));
}

// The code point of the UTF-8 sequence at `at` and its length in bytes; a length of 0 for a
// malformed one (a stray or missing continuation byte, an overlong form, a surrogate).
std::pair<uint32_t, size_t> SequenceAt(std::string_view text, size_t at) {
    const auto lead = static_cast<uint8_t>(text[at]);
    // The lead byte's high bits tell how many continuation bytes follow: 0xc3 gives 1, 0xe2 gives
    // 2. 4 marks a byte that cannot lead, such as a stray 0x80.
    const size_t extra = lead < 0x80             ? 0
                         : (lead & 0xe0) == 0xc0 ? 1
                         : (lead & 0xf0) == 0xe0 ? 2
                         : (lead & 0xf8) == 0xf0 ? 3
                                                 : 4;
    // Also catches a sequence cut off by the end of the text, so the loop below does not read past
    // it.
    if (extra == 4 || at + extra >= text.size()) {
        return {0, 0};
    }
    // Keeps the lead byte's own code bits: the mask is 0x1f, 0x0f or 0x07 for 1, 2 or 3 extra
    // bytes. For c3 a9 that leaves 3, and the loop makes (3 << 6) | 0x29 = 0xe9.
    uint32_t code = extra == 0 ? lead : lead & (0x3fu >> extra);
    for (size_t k = 1; k <= extra; ++k) {
        const auto next = static_cast<uint8_t>(text[at + k]);
        if ((next & 0xc0) != 0x80) {
            return {0, 0};
        }
        code = (code << 6) | (next & 0x3fu);
    }
    // The smallest code that needs each length. c0 80 decodes to 0, below 0x80, and so is
    // overlong.
    constexpr uint32_t SMALLEST[] = {0, 0x80, 0x800, 0x10000};
    if (code < SMALLEST[extra] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
        return {0, 0};
    }
    return {code, extra + 1};
}

// Takes code points, not bytes: c3 85 is the letter 0xc5 and passes, while c2 85 is the control
// 0x85.
bool IsControl(uint32_t code) {
    return code < 0x20 || (code >= 0x7f && code < 0xa0);
}

// Well-formed UTF-8 with no control characters, so that a name stays one line of the log.
bool IsPlainText(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const auto [code, length] = SequenceAt(text, at);
        // The zero length must end the loop here, since adding it to `at` would never move on.
        if (length == 0 || IsControl(code)) {
            return false;
        }
        at += length;
    }
    return true;
}

// Writes the header's place first and fills it in once the payload's length is known.
class Writer {
public:
    Writer() { bytes_.resize(MessageCodec::HEADER_BYTES); }

    void Byte(uint8_t value) { bytes_.push_back(value); }
    void Flag(bool value) { Byte(value ? 1 : 0); }
    // Low byte first on any machine: 0x0102 in 2 bytes goes out as 02 01. Reader::Whole puts them
    // back in the same order.
    void Whole(uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            Byte(static_cast<uint8_t>(value >> (8 * i)));
        }
    }
    void Float(float value) { Whole(std::bit_cast<uint32_t>(value), 4); }
    // One length byte, then the text, so `limit` must not exceed 255. Bytes past the limit are
    // left out; a caller that must not lose any checks the length first, as
    // OnlineCommandLine::CheckPassword does.
    void Text(const std::string& text, size_t limit) {
        const size_t size = text.size() < limit ? text.size() : limit;
        Byte(static_cast<uint8_t>(size));
        for (size_t i = 0; i < size; ++i) {
            Byte(static_cast<uint8_t>(text[i]));
        }
    }

    void operator()(const Hello& m) {
        Text(m.version, MAX_VERSION_BYTES);
        Text(m.name, MAX_NAME_BYTES);
        Text(m.password, MAX_PASSWORD_BYTES);
    }
    void operator()(const Welcome& m) { Byte(m.panel); }
    void operator()(const Refused& m) {
        Byte(static_cast<uint8_t>(m.reason));
        Text(m.hostVersion, MAX_VERSION_BYTES);
    }
    void operator()(const Ready& m) { Flag(m.ready); }
    void operator()(const SetPanel& m) {
        Byte(m.panel);
        Byte(static_cast<uint8_t>(m.kind));
    }
    void operator()(const LobbyState& m) {
        // The panels go out without a count, because the reader fills the same fixed array.
        for (const Panel& panel : m.panels) {
            Byte(static_cast<uint8_t>(panel.kind));
            Text(panel.name, MAX_NAME_BYTES);
            Flag(panel.ready);
        }
        Byte(m.leader);
    }
    // Has no payload, but std::visit needs a call for each alternative.
    void operator()(const StartRace&) {}
    void operator()(const RaceStart& m) {
        Whole(m.number, 4);
        Whole(m.seed, 8);
        Text(m.track, MAX_TRACK_BYTES);
        for (const uint8_t racer : m.racers) {
            Byte(racer);
        }
    }
    void operator()(const RaceEnd& m) {
        Byte(m.winner);
        Float(m.seconds);
    }
    void Card(CardType type) { Byte(static_cast<uint8_t>(type)); }
    void operator()(const Hand& m) {
        Byte(m.racer);
        // Each card takes 3 bytes, so a full hand of 255 makes a payload of 2 + 765 + 2 = 769
        // bytes, which fits MAX_MESSAGE_BYTES with its header.
        const size_t count = std::min(m.cards.size(), MAX_HAND_CARDS);
        Byte(static_cast<uint8_t>(count));
        for (size_t i = 0; i < count; ++i) {
            Whole(m.cards[i].id, 2);
            Card(m.cards[i].type);
        }
        Whole(m.lastPlay, 2);
    }
    void operator()(const PlayCard& m) { Whole(m.id, 2); }
    void operator()(const CardPlayed& m) {
        Byte(m.racer);
        Whole(m.id, 2);
        Card(m.type);
    }
    void operator()(const Snapshot& m) {
        Whole(m.sequence, 4);
        Float(m.sceneTime);
        Float(m.raceTime);
        // The payload is 13 bytes plus 28 for each orb, so 4 orbs take 125. MAX_MESSAGE_BYTES
        // leaves room for 35 orbs, which bounds how far MAX_RACER can grow.
        const size_t count = std::min<size_t>(m.orbs.size(), MAX_RACER);
        Byte(static_cast<uint8_t>(count));
        for (size_t i = 0; i < count; ++i) {
            for (int axis = 0; axis < 3; ++axis) {
                Float(m.orbs[i].position[axis]);
            }
            // The parts go in the quaternion's index order, and ReadBody stores them by the same
            // index.
            for (int part = 0; part < 4; ++part) {
                Float(m.orbs[i].rotation[part]);
            }
        }
    }
    void operator()(const RacerControl& m) {
        Byte(m.racer);
        Flag(m.computer);
    }
    void operator()(const PauseRequest& m) { Flag(m.pause); }
    void operator()(const Heartbeat& m) { Whole(m.snapshot, 4); }
    void operator()(const Paused& m) {
        Flag(m.paused);
        Text(m.name, MAX_NAME_BYTES);
    }

    // Comes last and once, as it moves the buffer out. The length leaves out the header: 769 is
    // written as 01 03.
    std::vector<uint8_t> Framed(uint8_t type) {
        const size_t length = bytes_.size() - MessageCodec::HEADER_BYTES;
        bytes_[0] = MAGIC_0;
        bytes_[1] = MAGIC_1;
        bytes_[2] = MessageCodec::PROTOCOL_VERSION;
        bytes_[3] = type;
        bytes_[4] = static_cast<uint8_t>(length & 0xff);
        bytes_[5] = static_cast<uint8_t>(length >> 8);
        return std::move(bytes_);
    }

private:
    std::vector<uint8_t> bytes_;
};

// Reads fields in order; the first one out of range leaves the reason and every later read
// does nothing.
class Reader {
public:
    // Keeps a view, not a copy, so the datagram's bytes must outlive the Reader.
    explicit Reader(std::span<const uint8_t> payload) : payload_(payload) {}

    // A failed read returns 0, which looks like a real 0; only Fine or Finish tells them apart.
    uint8_t Byte(const char* field, uint8_t highest = 255) {
        if (!error_.empty()) {
            return 0;
        }
        if (at_ >= payload_.size()) {
            return Fail(fmt::format("{} is missing", field));
        }
        const uint8_t value = payload_[at_++];
        if (value > highest) {
            return Fail(fmt::format("{} is {}, above {}", field, value, highest));
        }
        return value;
    }
    uint8_t Between(const char* field, uint8_t lowest, uint8_t highest) {
        const uint8_t value = Byte(field, highest);
        // Without the error check, the 0 from a failed Byte would fall below `lowest` and replace
        // the first reason.
        if (error_.empty() && value < lowest) {
            return Fail(fmt::format("{} is {}, below {}", field, value, lowest));
        }
        return value;
    }
    // A byte other than 0 or 1 is an error, not true.
    bool Flag(const char* field) { return Byte(field, 1) == 1; }
    uint64_t Whole(const char* field, int bytes) {
        if (!error_.empty()) {
            return 0;
        }
        // The subtraction cannot wrap, because each read checks what is left before it moves at_.
        if (payload_.size() - at_ < static_cast<size_t>(bytes)) {
            Fail(fmt::format("{} runs past the end", field));
            return 0;
        }
        uint64_t value = 0;
        for (int i = 0; i < bytes; ++i) {
            value |= static_cast<uint64_t>(payload_[at_++]) << (8 * i);
        }
        return value;
    }
    // A finite value within [lowest, highest].
    float Float(const char* field, float lowest, float highest) {
        const auto value = std::bit_cast<float>(static_cast<uint32_t>(Whole(field, 4)));
        // The range is tested as a negated "inside" so that NaN, which fails every comparison, is
        // refused.
        if (error_.empty() && !(std::isfinite(value) && value >= lowest && value <= highest)) {
            Fail(fmt::format("{} is {}, outside {} to {}", field, value, lowest, highest));
            return 0.0f;
        }
        return value;
    }
    std::string Text(const char* field, size_t limit) {
        const uint8_t size = Byte(field);
        if (!error_.empty()) {
            return {};
        }
        // Held against the limit first and the remaining bytes next, both before anything is
        // copied.
        if (size > limit) {
            Fail(fmt::format("{} is {} bytes long, above {}", field, size, limit));
            return {};
        }
        if (payload_.size() - at_ < size) {
            Fail(fmt::format("{} runs past the end", field));
            return {};
        }
        std::string text(payload_.begin() + static_cast<long>(at_),
                         payload_.begin() + static_cast<long>(at_ + size));
        at_ += size;
        if (!IsPlainText(text)) {
            Fail(fmt::format("{} is not plain UTF-8 text", field));
            return {};
        }
        return text;
    }

    bool Fine() const { return error_.empty(); }
    CardType Card() {
        const uint8_t value = Byte("card type");
        const auto type = static_cast<CardType>(value);
        // Only these four types pass, so CardType::None is refused. Fine keeps an earlier reason
        // from being replaced.
        if (Fine() && !(type == CardType::Explode || type == CardType::Squirt ||
                        type == CardType::Cyclone || type == CardType::Earthquake)) {
            Fail(fmt::format("card type is {}, not a card", value));
        }
        return type;
    }

    Result<Message> Finish(Message message) const {
        // The error comes first: a failed read stops partway, and the bytes left over would give a
        // misleading reason.
        if (!error_.empty()) {
            return Result<Message>::Failure(error_);
        }
        if (at_ != payload_.size()) {
            return Result<Message>::Failure(
                fmt::format("{} bytes follow the message", payload_.size() - at_));
        }
        return message;
    }

private:
    // An empty error_ means that nothing failed, so a reason must not be empty.
    uint8_t Fail(std::string reason) {
        error_ = std::move(reason);
        return 0;
    }

    std::span<const uint8_t> payload_;
    size_t at_ = 0;
    std::string error_;
};

constexpr uint8_t LAST_PANEL = PANELS - 1;
// Far above the time a race is given up after.
constexpr float MAX_RACE_SECONDS = 86400.0f;
// A kind numbered above ComputerHard is refused on reading, so a new highest kind must be named
// here.
constexpr uint8_t LAST_KIND = static_cast<uint8_t>(PanelKind::ComputerHard);

// Returns a message even after a failed read, with zeros or empty text in the remaining fields, so
// the result counts only once Finish has accepted it.
Message ReadBody(uint8_t type, Reader& in) {
    switch (type) {
        case TypeOf<Hello>(): {
            Hello m;
            m.version = in.Text("version", MAX_VERSION_BYTES);
            m.name = in.Text("name", MAX_NAME_BYTES);
            m.password = in.Text("password", MAX_PASSWORD_BYTES);
            return m;
        }
        case TypeOf<Welcome>():
            return Welcome{in.Byte("panel", LAST_PANEL)};
        case TypeOf<Refused>(): {
            Refused m;
            m.reason = static_cast<Refusal>(in.Between("reason", 1, 4));
            m.hostVersion = in.Text("host version", MAX_VERSION_BYTES);
            return m;
        }
        case TypeOf<Ready>():
            return Ready{in.Flag("ready")};
        case TypeOf<SetPanel>(): {
            SetPanel m;
            m.panel = in.Byte("panel", LAST_PANEL);
            m.kind = static_cast<PanelKind>(in.Byte("panel kind", LAST_KIND));
            return m;
        }
        case TypeOf<StartRace>():
            return StartRace{};
        case TypeOf<RaceStart>(): {
            RaceStart m;
            m.number = static_cast<uint32_t>(in.Whole("race number", 4));
            m.seed = in.Whole("seed", 8);
            m.track = in.Text("track", MAX_TRACK_BYTES);
            for (uint8_t& racer : m.racers) {
                // 0 is let through, for a panel with no racer; messages about one racer use
                // Between to start at 1.
                racer = in.Byte("racer", MAX_RACER);
            }
            return m;
        }
        case TypeOf<RaceEnd>(): {
            RaceEnd m;
            // 0 stands for no winner, as RaceOutcome reads it.
            m.winner = in.Byte("winner", MAX_RACER);
            m.seconds = in.Float("race seconds", 0.0f, MAX_RACE_SECONDS);
            return m;
        }
        case TypeOf<Hand>(): {
            Hand m;
            m.racer = in.Between("racer", 1, MAX_RACER);
            const uint8_t count = in.Byte("card count");
            // Fine stops the loop at the first bad card; otherwise a count of 255 before a short
            // payload would add blank cards up to that count.
            for (uint8_t i = 0; i < count && in.Fine(); ++i) {
                const auto id = static_cast<uint16_t>(in.Whole("card id", 2));
                m.cards.push_back({id, in.Card()});
            }
            m.lastPlay = static_cast<uint16_t>(in.Whole("last play", 2));
            return m;
        }
        case TypeOf<PlayCard>():
            return PlayCard{static_cast<uint16_t>(in.Whole("card id", 2))};
        case TypeOf<CardPlayed>(): {
            CardPlayed m;
            m.racer = in.Between("racer", 1, MAX_RACER);
            m.id = static_cast<uint16_t>(in.Whole("card id", 2));
            m.type = in.Card();
            return m;
        }
        case TypeOf<Snapshot>(): {
            Snapshot m;
            m.sequence = static_cast<uint32_t>(in.Whole("sequence", 4));
            m.sceneTime = in.Float("scene time", 0.0f, MAX_RACE_SECONDS);
            m.raceTime = in.Float("race time", 0.0f, MAX_RACE_SECONDS);
            const uint8_t count = in.Byte("orb count", MAX_RACER);
            for (uint8_t i = 0; i < count && in.Fine(); ++i) {
                OrbPose pose;
                for (int axis = 0; axis < 3; ++axis) {
                    pose.position[axis] = in.Float("orb position", -MAX_COORDINATE, MAX_COORDINATE);
                }
                for (int part = 0; part < 4; ++part) {
                    // The parts of a unit quaternion lie within -1 to 1; the extra 0.01 leaves
                    // room for rounding.
                    pose.rotation[part] = in.Float("orb rotation", -1.01f, 1.01f);
                }
                m.orbs.push_back(pose);
            }
            return m;
        }
        case TypeOf<RacerControl>(): {
            RacerControl m;
            m.racer = in.Between("racer", 1, MAX_RACER);
            m.computer = in.Flag("computer");
            return m;
        }
        case TypeOf<PauseRequest>():
            return PauseRequest{in.Flag("pause")};
        case TypeOf<Heartbeat>():
            return Heartbeat{static_cast<uint32_t>(in.Whole("snapshot", 4))};
        case TypeOf<Paused>(): {
            Paused m;
            m.paused = in.Flag("paused");
            m.name = in.Text("name", MAX_NAME_BYTES);
            return m;
        }
        case TypeOf<LobbyState>():
        // Decode has already refused types outside the variant. A new alternative without a case
        // of its own would land here and be read as a LobbyState.
        default: {
            LobbyState m;
            for (Panel& panel : m.panels) {
                panel.kind = static_cast<PanelKind>(in.Byte("panel kind", LAST_KIND));
                panel.name = in.Text("panel name", MAX_NAME_BYTES);
                panel.ready = in.Flag("panel ready");
            }
            m.leader = in.Byte("leader", LAST_PANEL);
            return m;
        }
    }
}

}  // namespace

std::vector<uint8_t> MessageCodec::Encode(const Message& message) {
    Writer out;
    // The visitor is passed as `out` itself, not a copy, so the fields gather in the buffer that
    // Framed closes.
    std::visit(out, message);
    return out.Framed(static_cast<uint8_t>(message.index() + 1));
}

std::optional<uint8_t> MessageCodec::ProtocolVersionOf(std::span<const uint8_t> data) {
    // Asks for a whole header although it reads only three bytes; Decode relies on that to read
    // data[3] to data[5] and to subtract HEADER_BYTES.
    if (data.size() < HEADER_BYTES || data[0] != MAGIC_0 || data[1] != MAGIC_1) {
        return std::nullopt;
    }
    return data[2];
}

Result<Message> MessageCodec::Decode(std::span<const uint8_t> data) {
    if (data.size() > MAX_MESSAGE_BYTES) {
        return Result<Message>::Failure(
            fmt::format("{} bytes, above the limit of {}", data.size(), MAX_MESSAGE_BYTES));
    }
    const auto version = ProtocolVersionOf(data);
    if (!version) {
        return Result<Message>::Failure("not a message of the game");
    }
    // Compared before the type and length are used, since another version may number or lay them
    // out differently.
    if (*version != PROTOCOL_VERSION) {
        return Result<Message>::Failure(
            fmt::format("protocol version {}, not {}", *version, PROTOCOL_VERSION));
    }
    const uint8_t type = data[3];
    if (type < 1 || type > std::variant_size_v<Message>) {
        return Result<Message>::Failure(fmt::format("unknown message type {}", type));
    }
    const size_t length = data[4] | (static_cast<size_t>(data[5]) << 8);
    // Must match exactly: a 9-byte datagram has to give 3. Both a cut datagram and one with extra
    // bytes stop here.
    if (length != data.size() - HEADER_BYTES) {
        return Result<Message>::Failure(
            fmt::format("the header gives {} payload bytes, the datagram holds {}", length,
                        data.size() - HEADER_BYTES));
    }
    Reader in(data.subspan(HEADER_BYTES));
    Message message = ReadBody(type, in);
    return in.Finish(std::move(message));
}

}  // namespace orbrace
