/*
 * Serialises a replay into one byte string and stores it on disk. Encode writes a magic and a
 * version, then a chain of sections; each payload is built completely in its own buffer first,
 * because its length goes in front of it. The version decides which sections and fields appear, so
 * a reader has to apply the same version tests in the same order. Write encodes the whole replay
 * in memory before it opens the output, then moves the finished file into place.
 */
#include "replay/ReplayWriter.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include <fmt/format.h>

namespace orbrace {

namespace {

// Little-endian numbers appended to a byte string.
class Bytes {
public:
    void U8(uint8_t v) { text_.push_back(static_cast<char>(v)); }
    void U16(uint16_t v) { Unsigned(v, 2); }
    void U32(uint32_t v) { Unsigned(v, 4); }
    void U64(uint64_t v) { Unsigned(v, 8); }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F32(float v) { U32(std::bit_cast<uint32_t>(v)); }
    void F64(double v) { U64(std::bit_cast<uint64_t>(v)); }
    // Strings longer than 65535 bytes are cut, so the two-byte length in front always matches the
    // bytes that follow. The cut counts bytes, not characters.
    void Text(const std::string& v) {
        const size_t size = std::min<size_t>(v.size(), UINT16_MAX);
        U16(static_cast<uint16_t>(size));
        text_.append(v, 0, size);
    }
    void Raw(std::string_view v) { text_.append(v); }
    const std::string& Str() const { return text_; }

private:
    // Lowest byte first, whatever the machine's own byte order: 0x0102 with a count of 2 gives 02
    // 01.
    void Unsigned(uint64_t v, int count) {
        for (int i = 0; i < count; ++i) {
            U8(static_cast<uint8_t>(v >> (8 * i)));
        }
    }
    std::string text_;
};

// Layout: tag, payload length, payload, checksum. The checksum of the tag seeds that of the
// payload, so the result depends on both; the length is not part of it.
void Section(Bytes& out, std::string_view tag, const Bytes& payload) {
    out.Raw(tag);
    out.U32(static_cast<uint32_t>(payload.Str().size()));
    out.Raw(payload.Str());
    out.U32(ReplayFormat::Crc32(payload.Str(), ReplayFormat::Crc32(tag)));
}

Bytes RacePayload(const Replay& replay, uint16_t version) {
    Bytes race;
    race.Text(replay.gameVersion);
    race.Text(replay.scene);
    race.U8(static_cast<uint8_t>(replay.mode));
    race.I32(replay.marathonLevel);
    race.I32(static_cast<int32_t>(replay.marathonElement));
    race.U64(replay.seed);
    race.U8(static_cast<uint8_t>(replay.racers.size()));
    for (const PlayerType racer : replay.racers) {
        race.I32(static_cast<int32_t>(racer));
    }
    race.F64(replay.frameSeconds);
    race.U32(replay.confirmFrame);
    // Fields have no tags of their own, so a later addition goes at the end and behind a version
    // test; the older layout stays byte for byte the same.
    if (version >= ReplayFormat::FIRST_VERSION_WITH_FRAMES) {
        race.U8(replay.pressedBetweenFrames ? 1 : 0);
    }
    return race;
}

// Each input takes 8 bytes (4 + 1 + 1 + 2) after the four-byte count, so three inputs make a
// payload of 28 bytes.
Bytes InputsPayload(const Replay& replay) {
    Bytes inputs;
    inputs.U32(static_cast<uint32_t>(replay.inputs.size()));
    for (const ReplayInput& input : replay.inputs) {
        inputs.U32(input.step);
        inputs.U8(static_cast<uint8_t>(input.kind));
        inputs.U8(input.racer);
        inputs.U16(input.card);
    }
    return inputs;
}

Bytes FramesPayload(const Replay& replay) {
    Bytes frames;
    frames.U32(static_cast<uint32_t>(replay.frames.size()));
    for (const ReplayFrameRun& run : replay.frames) {
        frames.U32(run.count);
        frames.F64(run.seconds);
    }
    return frames;
}

Bytes CheckpointsPayload(const Replay& replay) {
    Bytes checkpoints;
    // The first checkpoint sets the number of positions for the whole section, since it is stored
    // just once. Later checkpoints with fewer are filled up with zero vectors and those with more
    // are cut, which keeps every record at 4 + 12 * orbs bytes: 52 for four orbs.
    const size_t orbs = replay.checkpoints.empty() ? 0 : replay.checkpoints[0].positions.size();
    checkpoints.U32(static_cast<uint32_t>(replay.checkpoints.size()));
    checkpoints.U8(static_cast<uint8_t>(orbs));
    for (const ReplayCheckpoint& checkpoint : replay.checkpoints) {
        checkpoints.U32(checkpoint.step);
        for (size_t i = 0; i < orbs; ++i) {
            const glm::vec3 p =
                i < checkpoint.positions.size() ? checkpoint.positions[i] : glm::vec3(0.0f);
            checkpoints.F32(p.x);
            checkpoints.F32(p.y);
            checkpoints.F32(p.z);
        }
    }
    return checkpoints;
}

Bytes ResultPayload(const Replay& replay) {
    Bytes result;
    result.U8(replay.winner);
    result.F64(replay.raceSeconds);
    result.U32(replay.lastStep);
    return result;
}

}  // namespace

std::string ReplayWriter::Encode(const Replay& replay, uint16_t version) {
    Bytes out;
    out.Raw(ReplayFormat::MAGIC);
    out.U16(version);
    Section(out, ReplayFormat::RACE_TAG, RacePayload(replay, version));
    Section(out, ReplayFormat::INPUTS_TAG, InputsPayload(replay));
    if (version >= ReplayFormat::FIRST_VERSION_WITH_FRAMES) {
        Section(out, ReplayFormat::FRAMES_TAG, FramesPayload(replay));
    }
    if (version >= ReplayFormat::FIRST_VERSION_WITH_CHECKPOINTS) {
        Section(out, ReplayFormat::CHECKPOINTS_TAG, CheckpointsPayload(replay));
    }
    Section(out, ReplayFormat::RESULT_TAG, ResultPayload(replay));
    // The closing section has a length of 0 and no payload.
    Section(out, ReplayFormat::END_TAG, Bytes{});
    return out.Str();
}

Status ReplayWriter::Write(const Replay& replay, const std::filesystem::path& path) {
    std::error_code error;
    // A bare file name has no parent, and asking to create an empty path would report an error.
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), error);
        if (error) {
            return Status::Failure(
                fmt::format("Could not write the replay {}: {}", path.string(), error.message()));
        }
    }
    const std::filesystem::path temporary = path.string() + ".part";
    const std::string bytes = Encode(replay);
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes what is still buffered, so the test below also catches a failure that
        // shows only then, such as a full disk.
        file.close();
        if (!file) {
            // Taken before the removal, which may change errno.
            const std::string reason = std::strerror(errno);
            std::filesystem::remove(temporary, error);
            return Status::Failure(
                fmt::format("Could not write the replay {}: {}", path.string(), reason));
        }
    }
    // Replaces a replay already stored under this name. The temporary file sits in the same
    // directory, so this is a rename and not a copy between file systems.
    std::filesystem::rename(temporary, path, error);
    if (error) {
        // The removal below reuses `error`, so the message has to be copied first.
        const std::string reason = error.message();
        std::filesystem::remove(temporary, error);
        return Status::Failure(
            fmt::format("Could not write the replay {}: {}", path.string(), reason));
    }
    return {};
}

}  // namespace orbrace
