/*
 * Checks the replay format by encoding a sample race, decoding it again and comparing, then by
 * feeding the decoder bytes that were cut, altered or encoded from bad values. Sections walks the
 * encoded bytes and tells the other helpers and tests where to cut or patch. Damage comes in two
 * kinds: raw edits leave the old checksum in place and must fail on structure or checksum, while
 * WithPayload and EncodedWith produce matching checksums, so that only the checks on values can
 * refuse them. Expected error texts are compared whole, so rewording a message in the reader means
 * changing it here too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "replay/ReplayFormat.h"
#include "replay/ReplayReader.h"
#include "replay/ReplayWriter.h"

namespace orbrace {
namespace {

// The common starting point of these tests. Marathon level and element are left unset, which the
// case of a marathon with no level relies on. Several expected messages quote numbers from here,
// such as step 120, step 451 and the second checkpoint after step 100, so changing a value can
// break cases further down.
Replay SampleReplay() {
    Replay replay;
    replay.gameVersion = "0.1.0";
    replay.scene = "Game";
    replay.mode = Replay::Mode::QuickRace;
    replay.seed = 0x0123456789ABCDEFull;
    replay.frameSeconds = 0.1;
    replay.confirmFrame = 77;
    // Runs of a count and a length in seconds: 80 + 1 + 3 = 84 frames. The odd frame in the middle
    // keeps the two 0.1 s runs apart, and 1/48 has no exact binary form, so it only reads back
    // equal if the double is stored bit for bit.
    replay.frames = {{80, 0.1}, {1, 1.0 / 48.0}, {3, 0.1}};
    replay.pressedBetweenFrames = true;
    replay.racers = {PlayerType::Keyboard, PlayerType::Joystick1, PlayerType::CPUHard,
                     PlayerType::CPUEasy};
    // Fields are step, kind, player and card. Steps may repeat, as 120 and 300 do here, but may
    // not fall, and inputs sharing a step must keep their order. Players count from 1; the pause
    // and resume entries carry player 0.
    replay.inputs = {{120, ReplayInput::Kind::Highlight, 1, 1},
                     {120, ReplayInput::Kind::PlayCard, 2, 0},
                     {300, ReplayInput::Kind::Pause, 0, 0},
                     {300, ReplayInput::Kind::Resume, 0, 0},
                     {451, ReplayInput::Kind::PlayCard, 1, 1}};
    // Unlike inputs, checkpoints need strictly rising steps: a second one at step 100 is refused.
    // Each holds one position per orb.
    replay.checkpoints = {{100, {{0.5f, 1.0f, -2.0f}, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}}},
                          {200, {{0.25f, 1.5f, -3.0f}, {1, 2, 3}, {4, 5, 6}, {7, 8, -9}}}};
    replay.winner = 3;
    replay.raceSeconds = 64.49930191040039;
    replay.lastStep = 3225;
    // Decoding fills this in from the file, so the sample carries the version that Encode writes
    // when none is given.
    replay.formatVersion = ReplayFormat::CURRENT_VERSION;
    return replay;
}

// Where each section of an encoded file starts, by tag.
struct SectionSpan {
    std::string tag;
    // Offset of the tag's first byte from the start of the file. The payload begins 8 bytes later,
    // after the 4-byte tag and the 4-byte length.
    size_t start;
    size_t size;  // with tag, length and checksum
};

// Hops from section to section by their stored lengths, without checking tags, checksums or
// whether a payload fits. It is therefore meant for whole, undamaged encodings, and stops once
// fewer than 8 bytes remain for a tag and length.
std::vector<SectionSpan> Sections(const std::string& bytes) {
    std::vector<SectionSpan> spans;
    for (size_t at = ReplayFormat::HEADER_SIZE; at + 8 <= bytes.size();) {
        uint32_t length = 0;
        // The length is little-endian, so the highest byte is taken first: 2C 01 00 00 gives
        // 0x012C = 300. The cast to uint8_t keeps bytes of 0x80 and above from being sign-extended
        // into the upper bits.
        for (int i = 3; i >= 0; --i) {
            length = (length << 8) | static_cast<uint8_t>(bytes[at + 4 + static_cast<size_t>(i)]);
        }
        const size_t size = ReplayFormat::SECTION_OVERHEAD + length;
        spans.push_back({bytes.substr(at, 4), at, size});
        at += size;
    }
    return spans;
}

// A section's payload replaced, with a checksum that matches again: values a damaged
// writer could have stored, which only the value checks catch.
std::string WithPayload(const std::string& bytes, std::string_view tag, std::string payload) {
    // The tag itself is kept and the length is rewritten to suit the new payload, which may be
    // shorter or longer than the old one. Sections before and after are copied unchanged.
    for (const SectionSpan& span : Sections(bytes)) {
        if (span.tag != tag) {
            continue;
        }
        std::string section(tag);
        for (int i = 0; i < 4; ++i) {
            section.push_back(static_cast<char>(payload.size() >> (8 * i)));
        }
        section += payload;
        // The checksum runs over the tag and then the payload, by using the tag's CRC as the
        // starting value for the second call. The length is not part of it.
        const uint32_t crc = ReplayFormat::Crc32(payload, ReplayFormat::Crc32(tag));
        for (int i = 0; i < 4; ++i) {
            section.push_back(static_cast<char>(crc >> (8 * i)));
        }
        return bytes.substr(0, span.start) + section + bytes.substr(span.start + span.size);
    }
    // Records a failure without ending the test, so a mistyped tag is reported here instead of
    // passing as an unpatched file.
    ADD_FAILURE() << "no section " << tag;
    return bytes;
}

// Gives the bytes between the length and the checksum, ready to be patched and handed to
// WithPayload. An absent tag gives an empty string, so callers that index into the result need a
// tag that is present.
std::string PayloadOf(const std::string& bytes, std::string_view tag) {
    for (const SectionSpan& span : Sections(bytes)) {
        if (span.tag == tag) {
            return bytes.substr(span.start + 8, span.size - ReplayFormat::SECTION_OVERHEAD);
        }
    }
    return {};
}

// Changes the sample before encoding, so the bad value gets a proper checksum. Encode does not
// refuse such values; the reader has to. The parameter is a plain function pointer, so lambdas
// passed here cannot capture anything.
std::string EncodedWith(void (*change)(Replay&)) {
    Replay replay = SampleReplay();
    change(replay);
    return ReplayWriter::Encode(replay);
}

TEST(ReplayFile, ReadsBackWhatWasWritten) {
    const Replay replay = SampleReplay();
    const std::string bytes = ReplayWriter::Encode(replay);
    const Result<Replay> read = ReplayReader::Decode(bytes, "race.replay");
    ASSERT_TRUE(read.Ok()) << read.ErrorMessage();
    EXPECT_EQ(read.Value(), replay);
    // A race's worth of inputs and checkpoints stays a few kB.
    EXPECT_LT(bytes.size(), 450u);
}

// A marathon uses the level and element that the quick race leaves unset, and a single racer, the
// fewest the reader accepts.
TEST(ReplayFile, MarathonSetupReadsBack) {
    Replay replay = SampleReplay();
    replay.mode = Replay::Mode::Marathon;
    replay.marathonLevel = 7;
    replay.marathonElement = Element::Earth;
    replay.racers = {PlayerType::Joystick2};
    const Result<Replay> read =
        ReplayReader::Decode(ReplayWriter::Encode(replay), "marathon.replay");
    ASSERT_TRUE(read.Ok()) << read.ErrorMessage();
    EXPECT_EQ(read.Value(), replay);
}

// Encode can write older layouts from the same replay: version 1 has neither checkpoints nor
// frames, version 2 adds checkpoints, and version 3 adds frames. What a version lacks must come
// back empty, not as an error, while the rest is unchanged.
TEST(ReplayFile, OlderVersionsAreReadWithoutWhatTheyLacked) {
    const Replay replay = SampleReplay();
    struct Case {
        uint16_t version;
        bool checkpoints;
    };
    for (const Case c : {Case{1, false}, Case{2, true}}) {
        const Result<Replay> read =
            ReplayReader::Decode(ReplayWriter::Encode(replay, c.version), "old.replay");
        ASSERT_TRUE(read.Ok()) << read.ErrorMessage();
        EXPECT_EQ(read.Value().formatVersion, c.version);
        EXPECT_TRUE(read.Value().frames.empty()) << "version " << c.version;
        EXPECT_EQ(read.Value().checkpoints.empty(), !c.checkpoints) << "version " << c.version;
        EXPECT_EQ(read.Value().inputs, replay.inputs);
        EXPECT_EQ(read.Value().winner, replay.winner);
        EXPECT_EQ(read.Value().raceSeconds, replay.raceSeconds);
    }
}

TEST(ReplayFile, FramesOfEqualLengthAreStoredAsOneRun) {
    Replay replay = SampleReplay();
    replay.frames.clear();
    // Two minutes of a windowed race at 60 frames a second, a few frames late.
    for (int frame = 0; frame < 7200; ++frame) {
        // AddFrame extends the last run when the length is the same and otherwise starts a new
        // one. Frames 999, 1999 and so on to 6999 are late: 7 single-frame runs between 8 runs of
        // normal frames, hence 15.
        Replay::AddFrame(replay.frames, frame % 1000 == 999 ? 2.0 / 60.0 : 1.0 / 60.0);
    }
    EXPECT_EQ(replay.frames.size(), 15u);
    EXPECT_EQ(replay.FrameCount(), 7200u);
    // Frame indices count from 0, so 998 is the last frame of the first run and 999 is the late
    // one. Index 7200 is one past the end and falls back to frameSeconds.
    EXPECT_EQ(replay.FrameLength(998), 1.0 / 60.0);
    EXPECT_EQ(replay.FrameLength(999), 2.0 / 60.0);
    EXPECT_EQ(replay.FrameLength(7200), replay.frameSeconds) << "past the recorded frames";
    const std::string bytes = ReplayWriter::Encode(replay);
    EXPECT_LT(bytes.size(), 1000u);
    const Result<Replay> read = ReplayReader::Decode(bytes, "windowed.replay");
    ASSERT_TRUE(read.Ok()) << read.ErrorMessage();
    EXPECT_EQ(read.Value().frames, replay.frames);
}

TEST(ReplayFile, TruncatedAnywhereIsRefusedNamingTheSection) {
    const std::string bytes = ReplayWriter::Encode(SampleReplay());
    struct Cut {
        size_t length;
        std::string expected;
    };
    // The second cut keeps the whole magic plus one byte, so a recognised start with an incomplete
    // header must still count as truncated.
    std::vector<Cut> cuts = {{3, "truncated in the header"},
                             {ReplayFormat::MAGIC.size() + 1, "truncated in the header"}};
    for (const SectionSpan& span : Sections(bytes)) {
        const std::string name(ReplayFormat::SectionName(span.tag));
        // Four cuts per section: at its start, two bytes into its length, one byte past its
        // length, and one byte short of its end. Until tag and length are complete the message
        // says "before" the section, afterwards "in" it.
        cuts.push_back({span.start, "truncated before the " + name + " section"});
        cuts.push_back({span.start + 6, "truncated before the " + name + " section"});
        cuts.push_back({span.start + 9, "truncated in the " + name + " section"});
        cuts.push_back({span.start + span.size - 1, "truncated in the " + name + " section"});
    }
    // Guards the loop above: if Sections found fewer sections, cuts would silently go untested.
    ASSERT_EQ(Sections(bytes).size(), 6u);
    for (const Cut& cut : cuts) {
        const Result<Replay> read = ReplayReader::Decode(bytes.substr(0, cut.length), "cut.replay");
        ASSERT_FALSE(read.Ok()) << "cut at " << cut.length;
        EXPECT_EQ(read.ErrorMessage(), "Cannot read the replay cut.replay: " + cut.expected)
            << "cut at " << cut.length;
    }
}

TEST(ReplayFile, DamagedOrForeignFilesAreRefusedWithOneLine) {
    const std::string good = ReplayWriter::Encode(SampleReplay());
    const std::vector<SectionSpan> sections = Sections(good);
    // Inverts a single bit, so the result is predictable: 'I' (0x49) becomes 'Y' (0x59), which is
    // why the damaged inputs tag is reported as 'YNPT'.
    const auto flipped = [&good](size_t at) {
        std::string bytes = good;
        bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
        return bytes;
    };
    // The version is two little-endian bytes at offset 8. Flipping byte 9 of version 3 therefore
    // gives 0x1003 = 4099.
    const auto versioned = [&good](uint16_t version) {
        std::string bytes = good;
        bytes[8] = static_cast<char>(version & 0xFF);
        bytes[9] = static_cast<char>(version >> 8);
        return bytes;
    };
    std::string inputs = PayloadOf(good, ReplayFormat::INPUTS_TAG);
    // Input 3's step (after the count and two inputs of 8 bytes) set below input 2's.
    std::string backwards = inputs;
    // Step 300 is stored as 2C 01 00 00. Replacing the two low bytes with 05 00 makes it 5, below
    // the 120 of the input before.
    backwards[4 + 16] = 5;
    backwards[4 + 17] = 0;
    std::string pastTheHand = inputs;
    // The fifth input starts at 4 + 8 * 4 = 36, and its card index is the last two of its 8 bytes.
    // 2C 01 reads as 300, beyond the largest index of 255.
    pastTheHand[4 + 8 * 4 + 6] = static_cast<char>(0x2C);
    pastTheHand[4 + 8 * 4 + 7] = static_cast<char>(0x01);
    std::string timing = PayloadOf(good, ReplayFormat::RACE_TAG);
    // The timing of the inputs is the last byte of the race section; a value of 2 is neither of
    // the two a flag can have.
    timing.back() = 2;
    std::string unknownKind = inputs;
    // Within an input's 8 bytes, the step takes 0 to 3, the kind is at 4 and the player at 5. This
    // patches the first input's kind, and the player is patched below.
    unknownKind[4 + 4] = 9;
    std::string fifthRacer = inputs;
    fifthRacer[4 + 5] = 5;

    struct Case {
        const char* name;
        std::string bytes;
        std::string expected;
    };
    // Each case should break one rule only, since the reader reports the first problem it meets.
    // Lowering lastStep to 400, for example, still leaves both checkpoints in range, so that the
    // input at step 451 is what gets named.
    const std::vector<Case> cases = {
        {"empty", "", "the file is empty"},
        {"a text file", "race 1: Player 2 won\n", "not a replay file"},
        {"a PNG", std::string("\x89PNG\r\n\x1a\n", 8) + good.substr(8), "not a replay file"},
        {"flipped byte in the magic", flipped(2), "not a replay file"},
        {"flipped byte in the race setup", flipped(sections[0].start + 8 + 3),
         "the race section is damaged (its checksum does not match)"},
        {"flipped byte in a section tag", flipped(sections[1].start),
         "the inputs section is missing (found 'YNPT' in its place)"},
        {"flipped byte in the frames", flipped(sections[2].start + 10),
         "the frames section is damaged (its checksum does not match)"},
        {"flipped byte in a checkpoint", flipped(sections[3].start + 20),
         "the checkpoints section is damaged (its checksum does not match)"},
        {"flipped byte in a checksum", flipped(sections[4].start + sections[4].size - 2),
         "the result section is damaged (its checksum does not match)"},
        {"a newer version", versioned(ReplayFormat::CURRENT_VERSION + 1),
         "format version 4 is unknown (this game reads versions 1 to 3)"},
        {"version 0", versioned(0),
         "format version 0 is unknown (this game reads versions 1 to 3)"},
        {"flipped byte in the version", flipped(9),
         "format version 4099 is unknown (this game reads versions 1 to 3)"},
        {"a huge section length",
         [&] {
             std::string bytes = good;
             // This is the top byte of the little-endian length, so the section claims over two
             // billion bytes. The reader must compare that with what is left in the file before it
             // gets to the checksum.
             bytes[sections[1].start + 7] = '\x7F';
             return bytes;
         }(),
         "truncated in the inputs section"},
        {"bytes after the end", good + "x", "1 bytes follow the end of the replay"},
        {"a step going backwards", WithPayload(good, ReplayFormat::INPUTS_TAG, backwards),
         "input 3 is at physics step 5, before step 120 of the input before it"},
        {"a card index out of range", WithPayload(good, ReplayFormat::INPUTS_TAG, pastTheHand),
         "input 5 names card 300, past the 256 cards a hand can hold"},
        {"an unknown timing of the inputs", WithPayload(good, ReplayFormat::RACE_TAG, timing),
         "the inputs' timing 2 is unknown"},
        {"an unknown input kind", WithPayload(good, ReplayFormat::INPUTS_TAG, unknownKind),
         "input 1 is of unknown kind 9"},
        {"a fifth racer's input", WithPayload(good, ReplayFormat::INPUTS_TAG, fifthRacer),
         "input 1 is of player 5, not of a racer 1 to 4"},
        {"inputs short of their count",
         WithPayload(good, ReplayFormat::INPUTS_TAG, inputs.substr(0, inputs.size() - 3)),
         "the inputs section ends inside its contents"},
        {"inputs past their count", WithPayload(good, ReplayFormat::INPUTS_TAG, inputs + "zz"),
         "the inputs section has 2 bytes more than its contents"},
        {"an unknown racer type",
         EncodedWith([](Replay& r) { r.racers[1] = static_cast<PlayerType>(42); }),
         "racer 2 is of unknown type 42"},
        {"no racers", EncodedWith([](Replay& r) { r.racers.clear(); }),
         "0 racers (a race has 1 to 4)"},
        {"an unknown element",
         EncodedWith([](Replay& r) { r.marathonElement = static_cast<Element>(12); }),
         "unknown element 12"},
        {"a marathon of no level", EncodedWith([](Replay& r) { r.mode = Replay::Mode::Marathon; }),
         "a marathon race at level 0 of element 0"},
        {"a checkpoint going backwards",
         EncodedWith([](Replay& r) { r.checkpoints[1].step = 100; }),
         "checkpoint 2 is at physics step 100, not after step 100 of the one before it"},
        {"a position that is no number",
         EncodedWith([](Replay& r) { r.checkpoints[0].positions[2].y = std::nanf(""); }),
         "checkpoint 1 has no position for orb 3"},
        {"a sixth winner", EncodedWith([](Replay& r) { r.winner = 6; }),
         "the winner is player 6, not a racer 1 to 4"},
        {"a frame of no length", EncodedWith([](Replay& r) { r.frameSeconds = 0.0; }),
         "the frame length is not one the game runs at"},
        {"a frame of a second", EncodedWith([](Replay& r) { r.frameSeconds = 1.0; }),
         "the frame length is not one the game runs at"},
        {"a negative race time", EncodedWith([](Replay& r) { r.raceSeconds = -1.0; }),
         "the race time is not a time"},
        {"an input after the last step", EncodedWith([](Replay& r) { r.lastStep = 400; }),
         "an input is at physics step 451, after the race's last step 400"},
        {"no checkpoints section in the current version",
         [&] {
             // Cuts the section out cleanly while the header still says version 3. Leaving out
             // checkpoints is fine in version 1 only, so the reader must object to the next tag it
             // finds.
             std::string bytes = good;
             return bytes.erase(sections[3].start, sections[3].size);
         }(),
         "the checkpoints section is missing (found 'RSLT' in its place)"},
        {"no frames section in the current version",
         [&] {
             std::string bytes = good;
             return bytes.erase(sections[2].start, sections[2].size);
         }(),
         "the frames section is missing (found 'CHKP' in its place)"},
        {"a run of no frames", EncodedWith([](Replay& r) { r.frames[1].count = 0; }),
         "frame run 2 holds no frames"},
        {"a frame going back in time", EncodedWith([](Replay& r) { r.frames[2].seconds = -0.5; }),
         "frame run 3 has frames of -0.5 s, not a frame's length"},
        {"a frame of no number", EncodedWith([](Replay& r) { r.frames[0].seconds = std::nan(""); }),
         "frame run 1 has frames of nan s, not a frame's length"},
    };
    for (const Case& c : cases) {
        const Result<Replay> read = ReplayReader::Decode(c.bytes, "bad.replay");
        ASSERT_FALSE(read.Ok()) << c.name;
        EXPECT_EQ(read.ErrorMessage(), "Cannot read the replay bad.replay: " + c.expected)
            << c.name;
        // Checked separately from the text, so a line break in a message is pointed out even if
        // the expected string contains one as well.
        EXPECT_EQ(read.ErrorMessage().find('\n'), std::string::npos) << c.name;
    }
}

TEST(ReplayFile, WriteReplacesTheFileWhole) {
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / "replay-write-test" / "nested";
    // Clears what an earlier run may have left. It also means the nested folder does not exist, so
    // the first Write has to create it.
    std::filesystem::remove_all(folder.parent_path());
    const std::filesystem::path file = folder / "last.replay";
    Replay replay = SampleReplay();
    ASSERT_TRUE(ReplayWriter::Write(replay, file).Ok());
    // The second file is one input shorter than the first. Bytes left over from the longer file
    // would make the read fail or differ.
    replay.inputs.pop_back();
    ASSERT_TRUE(ReplayWriter::Write(replay, file).Ok());
    const Result<Replay> read = ReplayReader::Read(file);
    ASSERT_TRUE(read.Ok()) << read.ErrorMessage();
    EXPECT_EQ(read.Value(), replay);
    // No file with the added .part ending may remain beside the replay after a successful write.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".part"));
    EXPECT_EQ(ReplayReader::Read(folder / "missing.replay").ErrorMessage(),
              "Cannot read the replay " + (folder / "missing.replay").string() +
                  ": the file cannot be opened");
    std::filesystem::remove_all(folder.parent_path());
}

}  // namespace
}  // namespace orbrace
