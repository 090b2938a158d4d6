#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Assets.h"
#include "platform/core/FieldCodec.h"

namespace orbrace {

// A sound file (WAV or Ogg Vorbis) known by its header: the backend decodes the samples
// itself, so a clip costs nothing until it is played.
class AudioClip {
public:
    AudioClip(std::string name, std::filesystem::path file, int sampleRate, int channels,
              int64_t frames);

    // The stand-in for a sound that cannot be loaded: no samples, so a source with it plays
    // nothing and does not ask again.
    static std::shared_ptr<AudioClip> Silence();
    bool IsSilence() const { return frames_ == 0; }

    // Reads the header of a WAV (PCM or float) or Ogg Vorbis file.
    static Result<std::shared_ptr<AudioClip>> FromFile(const std::filesystem::path& file,
                                                       std::string name);

    const std::string& Name() const { return name_; }
    const std::filesystem::path& File() const { return file_; }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    // Sample frames (one sample per channel each).
    int64_t Frames() const { return frames_; }
    // Seconds at pitch 1.
    double Length() const;

private:
    std::string name_;
    std::filesystem::path file_;
    int sampleRate_;
    int channels_;
    int64_t frames_;
};

using AudioClipRef = std::shared_ptr<AudioClip>;

// Clips by path inside the asset folder ("audio/Explosion.wav").
template <>
struct AssetLoader<AudioClip> {
    static constexpr bool SHARED_BETWEEN_ENGINES = true;
    static Result<std::shared_ptr<AudioClip>> Load(Assets& assets, const std::string& relativePath);
};

// A missing or unreadable sound is logged once and gives the field the silent stand-in; it
// never stops the scene from loading.
template <>
struct FieldCodec<AudioClipRef> {
    static bool Read(const nlohmann::json& j, AudioClipRef& out, ReadContext& ctx);
    static bool Write(const AudioClipRef& value, nlohmann::json& out, WriteContext& ctx);
};

}  // namespace orbrace
