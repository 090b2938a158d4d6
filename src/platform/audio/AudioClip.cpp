/*
 * Loads sounds as far as their headers: sample rate, channels and length are read, but no samples
 * are decoded here. The asset loader resolves a path and hands it to FromFile, which reads the
 * whole file and picks the Ogg or WAV parser by its first bytes. The field codec sits on top,
 * turning JSON paths into clips and back, and puts the shared silent clip in place of a sound that
 * fails to load.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace orbrace {

namespace {

// A frame is one sample for every channel, so a stereo pair counts once.
struct Header {
    int sampleRate = 0;
    int channels = 0;
    int64_t frames = 0;
};

// Built byte by byte, so the result depends neither on the host's byte order nor on alignment.
// Callers must make sure that four bytes are there. The bytes 44 AC 00 00 give 0xAC44, which is
// 44100.
uint32_t ReadLe32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t ReadLe16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint64_t ReadLe64(const uint8_t* p) {
    return static_cast<uint64_t>(ReadLe32(p)) | static_cast<uint64_t>(ReadLe32(p + 4)) << 32;
}

// Walks the chunks until it meets "data", skipping those it does not know. The fmt chunk has to
// come before the data chunk, since the walk ends there; a file with the two swapped is refused.
Result<Header> ParseWav(const std::vector<uint8_t>& bytes) {
    using R = Result<Header>;
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return R::Failure("not a RIFF/WAVE file");
    }
    Header header;
    int bitsPerSample = 0;
    // Kept optional so that a missing data chunk is an error, while an empty one gives a valid
    // clip of 0 frames.
    std::optional<uint32_t> dataBytes;
    // The first chunk follows the 12 bytes of "RIFF", the file size and "WAVE".
    size_t at = 12;
    // Chunks are word-aligned: an odd-sized chunk is followed by one pad byte.
    while (at + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + at;
        const uint32_t size = ReadLe32(chunk + 4);
        const size_t body = at + 8;
        // Both size tests matter, as the fields read below reach up to byte 15 of the body. A fmt
        // chunk that is too short is skipped and leaves the header at zero, which the check after
        // the loop refuses.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16 && body + 16 <= bytes.size()) {
            const uint16_t format = ReadLe16(bytes.data() + body);
            // 1: integer PCM, 3: IEEE float, 0xFFFE: extensible (either, per its sub-format).
            if (format != 1 && format != 3 && format != 0xFFFE) {
                return R::Failure(fmt::format("unsupported WAV encoding {}", format));
            }
            header.channels = ReadLe16(bytes.data() + body + 2);
            header.sampleRate = static_cast<int>(ReadLe32(bytes.data() + body + 4));
            bitsPerSample = ReadLe16(bytes.data() + body + 14);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // A truncated file plays what it holds.
            dataBytes = static_cast<uint32_t>(std::min<size_t>(size, bytes.size() - body));
            break;
        }
        at = body + size + (size & 1u);
    }
    // Also keeps the division below from dividing by zero, and catches a sample rate that turned
    // negative in the cast to int.
    if (header.channels <= 0 || header.sampleRate <= 0 || bitsPerSample <= 0) {
        return R::Failure("WAV file without a valid fmt chunk");
    }
    if (!dataBytes) {
        return R::Failure("WAV file without a data chunk");
    }
    // Bits are rounded up to whole bytes, so 12-bit samples take 2. For 16-bit stereo a frame is 4
    // bytes, and 176400 data bytes make 44100 frames; an incomplete last frame is dropped.
    const int64_t frameBytes = static_cast<int64_t>(header.channels) * ((bitsPerSample + 7) / 8);
    header.frames = static_cast<int64_t>(*dataBytes) / frameBytes;
    return header;
}

// The first page carries the identification header (channels, rate); the granule position of
// the last page is the stream's length in sample frames.
Result<Header> ParseOgg(const std::vector<uint8_t>& bytes) {
    using R = Result<Header>;
    static constexpr std::string_view CAPTURE = "OggS";
    static constexpr std::string_view VORBIS_ID = "\x01vorbis";
    auto id = std::search(bytes.begin(), bytes.end(), VORBIS_ID.begin(), VORBIS_ID.end());
    // The channel count is at byte 11 of the packet and the rate at bytes 12 to 15, hence at least
    // 16 bytes.
    if (id == bytes.end() || std::distance(id, bytes.end()) < 16) {
        return R::Failure("Ogg file without a Vorbis identification header");
    }
    const uint8_t* packet = &*id;
    Header header;
    header.channels = packet[11];
    header.sampleRate = static_cast<int>(ReadLe32(packet + 12));
    auto last = std::find_end(bytes.begin(), bytes.end(), CAPTURE.begin(), CAPTURE.end());
    // The granule position takes 8 bytes from offset 6 of the page, hence 14.
    if (last == bytes.end() || std::distance(last, bytes.end()) < 14) {
        return R::Failure("Ogg file without pages");
    }
    header.frames = static_cast<int64_t>(ReadLe64(&*last + 6));
    // A granule position of all ones, Ogg's mark for a page on which no packet ends, becomes -1 in
    // the cast and is refused here.
    if (header.channels <= 0 || header.sampleRate <= 0 || header.frames < 0) {
        return R::Failure("Ogg file with an invalid header");
    }
    return header;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::filesystem::path file, int sampleRate, int channels,
                     int64_t frames)
    : name_(std::move(name)),
      file_(std::move(file)),
      sampleRate_(sampleRate),
      channels_(channels),
      frames_(frames) {}

// In seconds: 66150 frames at 44100 Hz last 1.5. A clip without a rate has length 0 instead of a
// division by zero.
double AudioClip::Length() const {
    return sampleRate_ > 0 ? static_cast<double>(frames_) / sampleRate_ : 0.0;
}

Result<std::shared_ptr<AudioClip>> AudioClip::FromFile(const std::filesystem::path& file,
                                                       std::string name) {
    using R = Result<std::shared_ptr<AudioClip>>;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return R::Failure(fmt::format("sound {} cannot be opened", file.string()));
    }
    // One read of the whole file: going through it a character at a time cost more than
    // everything else a race scene loads.
    in.seekg(0, std::ios::end);
    // tellg gives -1 on failure; without the clamp the cast would ask for an enormous buffer.
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0, std::ios::beg);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Keeps only the bytes really read, so the parsers never take the zero filling of a short read
    // for file content.
    bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    // The content decides, not the file extension; whatever is not Ogg goes to the WAV parser,
    // whose error then describes it.
    const bool ogg = bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
    Result<Header> header = ogg ? ParseOgg(bytes) : ParseWav(bytes);
    if (!header) {
        return R::Failure(fmt::format("sound {}: {}", file.string(), header.ErrorMessage()));
    }
    return std::make_shared<AudioClip>(std::move(name), file, header->sampleRate, header->channels,
                                       header->frames);
}

// One instance, made on first use and shared by all callers; with 0 frames its length is 0.
std::shared_ptr<AudioClip> AudioClip::Silence() {
    static const auto silence = std::make_shared<AudioClip>("(missing sound)", "", 22050, 1, 0);
    return silence;
}

Result<std::shared_ptr<AudioClip>> AssetLoader<AudioClip>::Load(Assets& assets,
                                                                const std::string& relativePath) {
    auto path = assets.Paths().Resolve(relativePath);
    if (!path) {
        return Result<std::shared_ptr<AudioClip>>::Failure(fmt::format(
            "sound \"{}\" not found in {}", relativePath, assets.Paths().Root().string()));
    }
    // The relative path becomes the clip's name, which is what the codec's Write puts back into
    // JSON.
    return AudioClip::FromFile(*path, relativePath);
}

// Only a value of the wrong type fails the read. A sound that cannot be loaded is reported with
// its file and JSON position and replaced by silence, so the object that refers to it still loads.
bool FieldCodec<AudioClipRef>::Read(const nlohmann::json& j, AudioClipRef& out, ReadContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return true;
    }
    if (!j.is_string()) {
        return ctx.Fail("expected a sound path such as \"audio/Explosion.wav\", or null");
    }
    auto loaded = ctx.GetAssets().Load<AudioClip>(j.get<std::string>());
    if (!loaded) {
        ctx.GetAssets().WarnMissing(
            j.get<std::string>(),
            fmt::format("{}: {}: {}", ctx.File(), ctx.Pointer(), loaded.ErrorMessage()));
        out = AudioClip::Silence();
        return true;
    }
    out = loaded.Value();
    return true;
}

// By the path it was loaded by; the silent stand-in of a missing sound by its own name, which
// reads back as missing again.
bool FieldCodec<AudioClipRef>::Write(const AudioClipRef& value, nlohmann::json& out,
                                     WriteContext& ctx) {
    if (!value) {
        out = nullptr;
        return true;
    }
    if (value->Name().empty()) {
        return ctx.Fail("a sound made in code has no path to write");
    }
    out = value->Name();
    return true;
}
}  // namespace orbrace
