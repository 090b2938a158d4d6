/*
 * Checks that a sound's rate, channels and length are read correctly from WAV and Ogg files, and
 * that broken or absent files give errors. The first tests write small files byte by byte into a
 * scratch folder, so each expected length can be worked out from the numbers put in. The later
 * ones load the game's own sounds through the assets, and the last reads a clip as a scene field,
 * where a missing file is replaced by silence.
 */
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/core/ReadContext.h"
#include "platform/log/Log.h"
#include "support/TestEngine.h"

namespace orbrace {
namespace {

namespace fs = std::filesystem;

// Appends the lowest bytes of the value, low byte first, as both file formats store their numbers.
// For example, 44100 is 0xAC44, so four bytes come out as 44 AC 00 00. At most 4 bytes may be
// asked for, since the value has 32 bits.
void PutLe(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// A WAV file built byte by byte, optionally with a chunk of odd size before the samples
// (chunks are padded to even sizes).
std::string MakeWav(int rate, int channels, int bits, uint32_t frames, bool oddChunkFirst) {
    // One frame holds a sample for every channel: 88200 frames of 16-bit stereo take 88200 * 4 =
    // 352800 bytes.
    const uint32_t dataBytes = frames * static_cast<uint32_t>(channels * bits / 8);
    std::string body = "WAVE";
    body += "fmt ";
    PutLe(body, 16, 4);
    // In the WAV format 1 means whole-number samples and 3 means floating point, which is used
    // here for 32 bits.
    PutLe(body, bits == 32 ? 3 : 1, 2);
    PutLe(body, static_cast<uint32_t>(channels), 2);
    PutLe(body, static_cast<uint32_t>(rate), 4);
    PutLe(body, static_cast<uint32_t>(rate * channels * bits / 8), 4);
    PutLe(body, static_cast<uint32_t>(channels * bits / 8), 2);
    PutLe(body, static_cast<uint32_t>(bits), 2);
    if (oddChunkFirst) {
        body += "LIST";
        // The chunk states 5 bytes but takes up 6 with its padding. A reader that moved on by 5
        // would land on the pad byte and miss the "data" chunk after it.
        PutLe(body, 5, 4);
        body += "abcde";
        body.push_back('\0');  // pad byte
    }
    body += "data";
    PutLe(body, dataBytes, 4);
    body.append(dataBytes, '\x01');
    std::string file = "RIFF";
    // This size counts everything after itself, "WAVE" included, but not the 8 bytes of "RIFF" and
    // the size.
    PutLe(file, static_cast<uint32_t>(body.size()), 4);
    return file + body;
}

class AudioClipFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder's name, so tests of this fixture that run at the
        // same time do not share files.
        folder_ = fs::temp_directory_path() /
                  ("orbrace_clip_" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path Write(const std::string& name, const std::string& bytes) {
        const fs::path path = folder_ / name;
        // The stream is a temporary: it is closed at the end of this statement, so the file is
        // complete when its path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    fs::path folder_;
};

TEST_F(AudioClipFiles, WavLengthComesFromTheHeader) {
    struct Case {
        int rate, channels, bits;
        uint32_t frames;
        bool oddChunk;
        double seconds;
    };
    // Each length is frames over rate, whatever the channels and bits: 88200 / 44100 = 2.0 s in
    // stereo, and 2000 / 8000 = 0.25 s in 8 bits. A reader that took samples for frames would give
    // 4.0 s for the stereo case.
    const Case cases[] = {
        {22050, 1, 16, 11025, false, 0.5},
        {44100, 2, 16, 88200, true, 2.0},
        {8000, 1, 8, 2000, false, 0.25},
        {48000, 2, 32, 12000, true, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.rate << " Hz, " << c.channels << " ch, " << c.bits << " bit");
        const fs::path file =
            Write("clip.wav", MakeWav(c.rate, c.channels, c.bits, c.frames, c.oddChunk));
        auto clip = AudioClip::FromFile(file, "clip");
        ASSERT_TRUE(clip) << clip.ErrorMessage();
        EXPECT_EQ(clip.Value()->SampleRate(), c.rate);
        EXPECT_EQ(clip.Value()->Channels(), c.channels);
        EXPECT_EQ(clip.Value()->Frames(), static_cast<int64_t>(c.frames));
        EXPECT_DOUBLE_EQ(clip.Value()->Length(), c.seconds);
    }
}

TEST_F(AudioClipFiles, OggLengthIsTheLastGranulePosition) {
    // First page: the Vorbis identification packet (stereo, 44100 Hz); last page: granule
    // position 66150 sample frames = 1.5 s.
    std::string first = "OggS";
    // With "OggS" this makes the 27 bytes of a page header, and the packet follows directly.
    first.append(23, '\0');
    first += "\x01vorbis";
    PutLe(first, 0, 4);       // version
    first.push_back('\x02');  // channels
    PutLe(first, 44100, 4);
    first.append(16, '\0');
    std::string last = "OggS";
    last.push_back('\0');
    last.push_back('\x04');  // end of stream
    // The position is a 64-bit number, written here as its low half and then its high half.
    PutLe(last, 66150, 4);
    PutLe(last, 0, 4);
    last.append(16, '\0');
    // The filler stands between the two pages as the sound data would, so the last page has to be
    // searched for.
    const fs::path file = Write("clip.ogg", first + std::string(100, '\x7f') + last);
    auto clip = AudioClip::FromFile(file, "clip");
    ASSERT_TRUE(clip) << clip.ErrorMessage();
    EXPECT_EQ(clip.Value()->Channels(), 2);
    EXPECT_DOUBLE_EQ(clip.Value()->Length(), 1.5);
}

TEST_F(AudioClipFiles, BrokenFilesAreErrorsNotClips) {
    // Cut after the first 12 bytes and the 24 of the "fmt " chunk: the format is complete, but the
    // samples are missing.
    const std::string noData = MakeWav(22050, 1, 16, 0, false).substr(0, 36);
    // In turn: an empty file, a RIFF file of another kind, a WAV without samples, and an Ogg page
    // without Vorbis.
    const std::string cases[] = {"", "RIFF0000WAVX", noData, "OggS but no vorbis header here"};
    for (const std::string& bytes : cases) {
        auto clip = AudioClip::FromFile(Write("broken.wav", bytes), "broken");
        EXPECT_FALSE(clip.Ok());
    }
    EXPECT_FALSE(AudioClip::FromFile(folder_ / "absent.wav", "absent").Ok());
}

// The game's own sounds are 16-bit mono: the length is the sample count over the rate,
// and the sample count follows from the file size (44 header bytes, 2 bytes a sample).
TEST(GameSounds, LoadWithTheLengthOfTheirSamples) {
    test::TestEngine t;
    for (const char* name : {"audio/Explosion.wav", "audio/ButtonClick.wav", "audio/MenuMusic.wav",
                             "audio/RaceMusic.wav"}) {
        SCOPED_TRACE(name);
        auto clip = t.engine.GetAssets().Load<AudioClip>(name);
        ASSERT_TRUE(clip) << clip.ErrorMessage();
        const auto bytes = fs::file_size(test::GameAssets() / name);
        // This holds only while the files have no chunks beyond the format and the samples. A file
        // of 44144 bytes, for example, has 22050 samples and lasts 1 s.
        EXPECT_EQ(clip.Value()->Frames(), static_cast<int64_t>((bytes - 44) / 2));
        EXPECT_DOUBLE_EQ(clip.Value()->Length(), static_cast<double>((bytes - 44) / 2) / 22050.0);
    }
}

TEST(GameSounds, MusicLoopsAreLongEnoughForTheMusicStream) {
    test::TestEngine t;
    for (const char* name : {"audio/MenuMusic.wav", "audio/RaceMusic.wav"}) {
        auto clip = t.engine.GetAssets().Load<AudioClip>(name);
        ASSERT_TRUE(clip);
        // The music files have to stay within 20 to 40 s; a new track outside these limits fails
        // here.
        EXPECT_GE(clip.Value()->Length(), 20.0);
        EXPECT_LE(clip.Value()->Length(), 40.0);
    }
}

TEST(AudioClipField, MissingSoundIsLoggedOnceAndGivesTheSilentStandIn) {
    test::TestEngine t;
    Scene& scene = t.EmptyScene();
    ReadContext ctx("scenes/Test.json", scene, t.engine.GetAssets(), t.engine.Registry());
    Log::Capture log;
    // Starts with another clip in place, so the test shows that reading replaces it and does not
    // leave the old sound.
    AudioClipRef clip = std::make_shared<AudioClip>("old", "old.wav", 22050, 1, 10);
    // The read counts as successful although the file is missing, so one absent sound does not
    // stop a scene from loading.
    EXPECT_TRUE(FieldCodec<AudioClipRef>::Read(nlohmann::json("audio/NoSuchSound.wav"), clip, ctx));
    EXPECT_EQ(clip, AudioClip::Silence());
    EXPECT_FALSE(ctx.Failed());
    EXPECT_TRUE(log.Contains("audio/NoSuchSound.wav"));
    EXPECT_EQ(log.Count(Log::Level::Warning), 1);
    // Read again, as a template is at every copy: said once.
    clip.reset();
    // The clip was emptied first, so the silent one must be set again although no second warning
    // is logged.
    EXPECT_TRUE(FieldCodec<AudioClipRef>::Read(nlohmann::json("audio/NoSuchSound.wav"), clip, ctx));
    EXPECT_EQ(clip, AudioClip::Silence());
    EXPECT_EQ(log.Count(Log::Level::Warning), 1) << log.Text();
    EXPECT_EQ(log.Count(Log::Level::Error), 0) << log.Text();
    // A value of the wrong type is a scene error, not a missing file.
    EXPECT_FALSE(FieldCodec<AudioClipRef>::Read(nlohmann::json(3), clip, ctx));
}

}  // namespace
}  // namespace orbrace
