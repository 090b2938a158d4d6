/*
 * Turns the bytes of a replay file into a Replay, or into a failure whose one line says what is
 * wrong. Read loads the file and passes it to Decode, which runs a Parser over it. The Parser cuts
 * out one section at a time, checks its tag, length and checksum, and hands the payload as a
 * Cursor to the method that reads that section. A failed check throws a Refusal, which Decode
 * catches, so a half-filled Replay never gets out. The order of sections matters, because later
 * checks use the version and inputs read before them.
 */
#include "replay/ReplayReader.h"

#include <bit>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "replay/ReplayFormat.h"

namespace orbrace {

namespace {

// Thrown inside the reader only, and turned into the one line of Decode's failure.
struct Refusal {
    std::string what;
};

// Never returns, so the code after a failed check can rely on the condition it tested.
[[noreturn]] void Refuse(std::string what) {
    throw Refusal{std::move(what)};
}

// Little-endian numbers taken from the front of a payload; reading past its end is damage.
class Cursor {
public:
    // Holds views only: the bytes and the section's name must outlive the cursor. The name serves
    // the messages alone.
    Cursor(std::string_view bytes, std::string_view section) : bytes_(bytes), section_(section) {}

    uint8_t U8() { return static_cast<uint8_t>(Take(1)[0]); }
    uint16_t U16() { return static_cast<uint16_t>(Unsigned(2)); }
    uint32_t U32() { return static_cast<uint32_t>(Unsigned(4)); }
    uint64_t U64() { return Unsigned(8); }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    // The bits are taken over unchanged, so NaN and infinity come through as well; callers check
    // for them where they matter.
    float F32() { return std::bit_cast<float>(U32()); }
    double F64() { return std::bit_cast<double>(U64()); }
    std::string Text() {
        // Text is a 16-bit length and then that many bytes, without a terminator. The length has
        // to be taken in a statement of its own, since both calls move the cursor.
        const uint16_t size = U16();
        return std::string(Take(size));
    }
    void ExpectEnd() const {
        // Left-over bytes mean that the section's length and its contents disagree, so each reader
        // calls this after its last field.
        if (at_ != bytes_.size()) {
            Refuse(fmt::format("the {} section has {} bytes more than its contents", section_,
                               bytes_.size() - at_));
        }
    }

private:
    std::string_view Take(size_t count) {
        // `at_` never passes the size, so the subtraction cannot wrap, while `at_ + count` could
        // for a huge count.
        if (bytes_.size() - at_ < count) {
            Refuse(fmt::format("the {} section ends inside its contents", section_));
        }
        const std::string_view taken = bytes_.substr(at_, count);
        at_ += count;
        return taken;
    }
    uint64_t Unsigned(int count) {
        const std::string_view bytes = Take(static_cast<size_t>(count));
        uint64_t v = 0;
        // The lowest byte is stored first, so the loop runs from the last byte to the first: bytes
        // 34 12 give 0x12, then 0x1234. Without the cast to uint8_t a negative char would fill the
        // higher bits with ones.
        for (int i = count - 1; i >= 0; --i) {
            v = (v << 8) | static_cast<uint8_t>(bytes[static_cast<size_t>(i)]);
        }
        return v;
    }

    std::string_view bytes_;
    std::string_view section_;
    size_t at_ = 0;
};

// A tag as it can be printed, whatever its bytes.
std::string Printable(std::string_view tag) {
    std::string text;
    for (const char c : tag) {
        const auto byte = static_cast<unsigned char>(c);
        // Printable ASCII, 0x20 to 0x7E, stays as it is; another byte is written in hex, a zero
        // byte as \x00.
        text += byte >= 0x20 && byte < 0x7F ? std::string(1, c) : fmt::format("\\x{:02x}", byte);
    }
    return text;
}

// Good for one Parse: `at_` and `replay_` start fresh and are filled along the way. `at_` is where
// the next section begins and never passes the end of the bytes, which the unsigned subtractions
// from the size depend on.
class Parser {
public:
    explicit Parser(std::string_view bytes) : bytes_(bytes) {}

    Replay Parse() {
        ReadHeader();
        ReadRace(Section(ReplayFormat::RACE_TAG));
        ReadInputs(Section(ReplayFormat::INPUTS_TAG));
        // Sections that came with a later version are not looked for in older files: version 2
        // goes from the inputs to the checkpoints, version 1 straight to the result.
        if (replay_.formatVersion >= ReplayFormat::FIRST_VERSION_WITH_FRAMES) {
            ReadFrames(Section(ReplayFormat::FRAMES_TAG));
        }
        if (replay_.formatVersion >= ReplayFormat::FIRST_VERSION_WITH_CHECKPOINTS) {
            ReadCheckpoints(Section(ReplayFormat::CHECKPOINTS_TAG));
        }
        ReadResult(Section(ReplayFormat::RESULT_TAG));
        // The end section has no payload. Requiring it catches a file cut off exactly between two
        // sections.
        Section(ReplayFormat::END_TAG).ExpectEnd();
        if (at_ != bytes_.size()) {
            Refuse(fmt::format("{} bytes follow the end of the replay", bytes_.size() - at_));
        }
        return replay_;
    }

private:
    void ReadHeader() {
        if (bytes_.empty()) {
            Refuse("the file is empty");
        }
        // A file shorter than the magic is compared as far as it goes: "ORB" passes here and is
        // then called truncated, while "PK" is not a replay at all.
        const std::string_view magic = bytes_.substr(0, ReplayFormat::MAGIC.size());
        if (magic != ReplayFormat::MAGIC.substr(0, magic.size())) {
            Refuse("not a replay file");
        }
        if (bytes_.size() < ReplayFormat::HEADER_SIZE) {
            Refuse("truncated in the header");
        }
        Cursor version(bytes_.substr(ReplayFormat::MAGIC.size(), 2), "header");
        // Kept in the replay because it decides later which sections and fields are read.
        replay_.formatVersion = version.U16();
        if (replay_.formatVersion < ReplayFormat::OLDEST_READABLE_VERSION ||
            replay_.formatVersion > ReplayFormat::CURRENT_VERSION) {
            Refuse(fmt::format("format version {} is unknown (this game reads versions {} to {})",
                               replay_.formatVersion, ReplayFormat::OLDEST_READABLE_VERSION,
                               ReplayFormat::CURRENT_VERSION));
        }
        at_ = ReplayFormat::HEADER_SIZE;
    }

    // Cuts out the section at `at_`, which must carry `tag`, and moves `at_` past it. The payload
    // is handed on only after its checksum matched. For a payload of 10 bytes, the tag is at
    // offset 0, the length at 4, the payload at 8 and the checksum at 18, and `at_` moves by 22.
    Cursor Section(std::string_view tag) {
        const std::string_view name = ReplayFormat::SectionName(tag);
        // Tag and length take 8 bytes; with fewer left, the reads below would run past the end.
        if (bytes_.size() - at_ < 8) {
            Refuse(fmt::format("truncated before the {} section", name));
        }
        const std::string_view found = bytes_.substr(at_, 4);
        // The tag is checked before the length, since the length of some other section would lead
        // to a misleading message.
        if (found != tag) {
            Refuse(fmt::format("the {} section is missing (found '{}' in its place)", name,
                               Printable(found)));
        }
        const uint32_t length = Cursor(bytes_.substr(at_ + 4, 4), name).U32();
        // What is left after tag and length must hold the payload and its 4-byte checksum. `left <
        // 4` has to be tested before `left - 4`, which would otherwise wrap round to a huge number
        // and let the length through.
        const size_t left = bytes_.size() - at_ - 8;
        if (length > ReplayFormat::MAX_SECTION_SIZE || left < 4 || length > left - 4) {
            Refuse(fmt::format("truncated in the {} section", name));
        }
        const std::string_view payload = bytes_.substr(at_ + 8, length);
        const uint32_t stored = Cursor(bytes_.substr(at_ + 8 + length, 4), name).U32();
        // The tag's checksum is the start value for the payload's, which gives one checksum over
        // both in file order.
        if (stored != ReplayFormat::Crc32(payload, ReplayFormat::Crc32(tag))) {
            Refuse(fmt::format("the {} section is damaged (its checksum does not match)", name));
        }
        at_ += ReplayFormat::SECTION_OVERHEAD + length;
        return Cursor(payload, name);
    }

    void ReadRace(Cursor race) {
        replay_.gameVersion = race.Text();
        replay_.scene = race.Text();
        const uint8_t mode = race.U8();
        // The range is checked on the plain number, before the cast makes a Mode of it.
        if (mode > static_cast<uint8_t>(Replay::Mode::Marathon)) {
            Refuse(fmt::format("unknown race mode {}", mode));
        }
        replay_.mode = static_cast<Replay::Mode>(mode);
        replay_.marathonLevel = race.I32();
        const int32_t element = race.I32();
        // An empty name is taken to mean that the number is no Element.
        if (EnumName(static_cast<Element>(element)).empty()) {
            Refuse(fmt::format("unknown element {}", element));
        }
        replay_.marathonElement = static_cast<Element>(element);
        // Only a marathon has to have a level from 1 and an element; for another mode both are
        // stored as read.
        if (replay_.mode == Replay::Mode::Marathon &&
            (replay_.marathonLevel < 1 || replay_.marathonElement == Element::None)) {
            Refuse(fmt::format("a marathon race at level {} of element {}", replay_.marathonLevel,
                               element));
        }
        replay_.seed = race.U64();
        const uint8_t racers = race.U8();
        if (racers < 1 || racers > Replay::MAX_RACERS) {
            Refuse(fmt::format("{} racers (a race has 1 to {})", racers, Replay::MAX_RACERS));
        }
        // The order in the file becomes the order in `racers`; the messages count from 1.
        for (uint8_t i = 0; i < racers; ++i) {
            const int32_t type = race.I32();
            if (EnumName(static_cast<PlayerType>(type)).empty() ||
                static_cast<PlayerType>(type) == PlayerType::None) {
                Refuse(fmt::format("racer {} is of unknown type {}", i + 1, type));
            }
            replay_.racers.push_back(static_cast<PlayerType>(type));
        }
        replay_.frameSeconds = race.F64();
        // The engine catches up at most a third of a second a frame.
        if (!(replay_.frameSeconds > 0.0 && replay_.frameSeconds <= 1.0 / 3.0)) {
            // The condition is written as a negated range so that NaN, for which every comparison
            // is false, ends up here too.
            Refuse("the frame length is not one the game runs at");
        }
        replay_.confirmFrame = race.U32();
        if (replay_.formatVersion >= ReplayFormat::FIRST_VERSION_WITH_FRAMES) {
            // Older files lack this byte, and asking for it there would be refused as a section
            // that ends too early.
            const uint8_t between = race.U8();
            if (between > 1) {
                Refuse(fmt::format("the inputs' timing {} is unknown", between));
            }
            replay_.pressedBetweenFrames = between == 1;
        } else {
            // Only simulate made them, whose marathon bot pressed between frames.
            replay_.pressedBetweenFrames = replay_.mode == Replay::Mode::Marathon;
        }
        race.ExpectEnd();
    }

    void ReadInputs(Cursor inputs) {
        // The count is not used to reserve memory. One that is too large ends in the cursor's
        // refusal at the first missing byte, one that is too small in ExpectEnd.
        const uint32_t count = inputs.U32();
        for (uint32_t i = 0; i < count; ++i) {
            ReplayInput input;
            input.step = inputs.U32();
            const uint8_t kind = inputs.U8();
            input.racer = inputs.U8();
            input.card = inputs.U16();
            if (kind < static_cast<uint8_t>(ReplayInput::Kind::Highlight) ||
                kind > static_cast<uint8_t>(ReplayInput::Kind::Resume)) {
                Refuse(fmt::format("input {} is of unknown kind {}", i + 1, kind));
            }
            input.kind = static_cast<ReplayInput::Kind>(kind);
            // Checked before it is appended, so that the last element CheckInput sees is the input
            // before this one.
            CheckInput(i + 1, input);
            replay_.inputs.push_back(input);
        }
        inputs.ExpectEnd();
    }

    void CheckInput(uint32_t number, const ReplayInput& input) const {
        // Equal steps are allowed and keep their file order. Falling steps are not:
        // ReplayInputSource::NextDue stops at the first queued input beyond the current step and
        // would not reach an earlier one behind it.
        if (!replay_.inputs.empty() && input.step < replay_.inputs.back().step) {
            Refuse(
                fmt::format("input {} is at physics step {}, before step {} of the input "
                            "before it",
                            number, input.step, replay_.inputs.back().step));
        }
        const bool ofARacer =
            input.kind == ReplayInput::Kind::Highlight || input.kind == ReplayInput::Kind::PlayCard;
        if (ofARacer && (input.racer < 1 || input.racer > Replay::MAX_RACERS)) {
            Refuse(fmt::format("input {} is of player {}, not of a racer 1 to {}", number,
                               input.racer, Replay::MAX_RACERS));
        }
        // A pause or resume belongs to no racer, which is written as racer 0 and card 0.
        if (!ofARacer && (input.racer != 0 || input.card != 0)) {
            Refuse(fmt::format("input {} is a pause or resume of a racer or card", number));
        }
        // Cards count from 0, so the limit itself is already one too many.
        if (input.card >= Replay::MAX_CARDS_IN_HAND) {
            Refuse(fmt::format("input {} names card {}, past the {} cards a hand can hold", number,
                               input.card, Replay::MAX_CARDS_IN_HAND));
        }
    }

    void ReadFrames(Cursor frames) {
        const uint32_t count = frames.U32();
        // Frames are stored as runs of equal length: a count of 3 with 0.02 seconds stands for
        // three frames of 0.02 seconds each.
        for (uint32_t i = 0; i < count; ++i) {
            ReplayFrameRun run;
            run.count = frames.U32();
            run.seconds = frames.F64();
            if (run.count == 0) {
                Refuse(fmt::format("frame run {} holds no frames", i + 1));
            }
            // Zero is a valid length; the negated range refuses NaN along with negative and
            // overlong ones.
            if (!(run.seconds >= 0.0 && run.seconds <= ReplayFormat::MAX_FRAME_SECONDS)) {
                Refuse(fmt::format("frame run {} has frames of {} s, not a frame's length", i + 1,
                                   run.seconds));
            }
            replay_.frames.push_back(run);
        }
        frames.ExpectEnd();
    }

    void ReadCheckpoints(Cursor checkpoints) {
        const uint32_t count = checkpoints.U32();
        // Stored once for the whole section, so every checkpoint has the same number of positions.
        const uint8_t orbs = checkpoints.U8();
        if (orbs > Replay::MAX_RACERS) {
            Refuse(fmt::format("checkpoints of {} orbs (a race has at most {})", orbs,
                               Replay::MAX_RACERS));
        }
        for (uint32_t i = 0; i < count; ++i) {
            ReplayCheckpoint checkpoint;
            checkpoint.step = checkpoints.U32();
            // Steps must strictly rise, unlike those of inputs, where equal ones are fine.
            // ReplayCheck::FirstDifference walks the checkpoints forward only and depends on this
            // order.
            if (!replay_.checkpoints.empty() &&
                checkpoint.step <= replay_.checkpoints.back().step) {
                Refuse(
                    fmt::format("checkpoint {} is at physics step {}, not after step {} of "
                                "the one before it",
                                i + 1, checkpoint.step, replay_.checkpoints.back().step));
            }
            for (uint8_t orb = 0; orb < orbs; ++orb) {
                glm::vec3 p;
                p.x = checkpoints.F32();
                p.y = checkpoints.F32();
                p.z = checkpoints.F32();
                // A NaN must not get in as a recorded position: comparisons with it are false, so
                // ReplayCheck could take it for a match.
                if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
                    Refuse(fmt::format("checkpoint {} has no position for orb {}", i + 1, orb + 1));
                }
                checkpoint.positions.push_back(p);
            }
            replay_.checkpoints.push_back(std::move(checkpoint));
        }
        checkpoints.ExpectEnd();
    }

    void ReadResult(Cursor result) {
        replay_.winner = result.U8();
        replay_.raceSeconds = result.F64();
        replay_.lastStep = result.U32();
        result.ExpectEnd();
        // Winner 0 passes, because it stands for a race without a winner.
        if (replay_.winner > Replay::MAX_RACERS) {
            Refuse(fmt::format("the winner is player {}, not a racer 1 to {}", replay_.winner,
                               Replay::MAX_RACERS));
        }
        if (!std::isfinite(replay_.raceSeconds) || replay_.raceSeconds < 0.0) {
            Refuse("the race time is not a time");
        }
        // The inputs are in step order, so the last one has the highest step and this one test
        // covers them all. An input at the last step itself is accepted. ReadInputs has to have
        // run before.
        if (!replay_.inputs.empty() && replay_.inputs.back().step > replay_.lastStep) {
            Refuse(fmt::format("an input is at physics step {}, after the race's last step {}",
                               replay_.inputs.back().step, replay_.lastStep));
        }
    }

    std::string_view bytes_;
    size_t at_ = 0;
    Replay replay_;
};

}  // namespace

// `name` appears only in the message. Only a Refusal becomes a failure; another exception, such as
// one for lack of memory, passes through to the caller.
Result<Replay> ReplayReader::Decode(std::string_view bytes, const std::string& name) {
    try {
        return Parser(bytes).Parse();
    } catch (const Refusal& refusal) {
        return Result<Replay>::Failure(
            fmt::format("Cannot read the replay {}: {}", name, refusal.what));
    }
}

Result<Replay> ReplayReader::Read(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return Result<Replay>::Failure(
            fmt::format("Cannot read the replay {}: the file cannot be opened", path.string()));
    }
    // Checked before reading all of it: a large file named by mistake is not read in.
    file.seekg(0, std::ios::end);
    // tellg gives -1 when it fails, which the test for a negative size catches.
    const auto size = static_cast<std::streamoff>(file.tellg());
    // The limit is four times the largest section, 4 * 16 MiB = 64 MiB.
    if (size < 0 || size > static_cast<std::streamoff>(4 * ReplayFormat::MAX_SECTION_SIZE)) {
        return Result<Replay>::Failure(
            fmt::format("Cannot read the replay {}: far too large for a replay", path.string()));
    }
    file.seekg(0);
    std::string bytes(static_cast<size_t>(size), '\0');
    file.read(bytes.data(), size);
    // A read that comes up short sets the stream's fail state, so a file that shrank since it was
    // measured is refused here. An empty file gets past this point and is refused in ReadHeader.
    if (!file) {
        return Result<Replay>::Failure(
            fmt::format("Cannot read the replay {}: the file cannot be read", path.string()));
    }
    return Decode(bytes, path.string());
}

}  // namespace orbrace
