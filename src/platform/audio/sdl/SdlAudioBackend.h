#pragma once

#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace orbrace {

// The sound device through SDL2_mixer: sound effects on mixer channels (added as needed),
// long looping sounds on the mixer's one music stream.
class SdlAudioBackend final : public AudioBackend {
    struct Token {};

public:
    // Only Create makes one, so a backend always has an open device.
    explicit SdlAudioBackend(Token /*token*/) {}
    // Opens the audio subsystem and the device; fails when there is no device.
    static Result<std::unique_ptr<SdlAudioBackend>> Create();
    // Frees what SDL keeps for the calling thread (the text of its last error); for a thread
    // not made by SDL that has called Create(), before it ends.
    static void ReleaseThreadData();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    std::string_view Name() const override { return "SDL2_mixer"; }
    VoiceId Play(const AudioClipRef& clip, const VoiceSettings& settings) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    bool IsPaused(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetGlobalGain(float gain) override;
    void Update(double realSeconds) override;

private:
    struct Voice {
        int channel = -1;  // -1: the music stream
        float volume = 1.0f;
    };
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    struct MusicDeleter {
        void operator()(Mix_Music* music) const;
    };
    // Decoded samples of one clip at one pitch, in the device's format.
    struct CachedChunk {
        std::weak_ptr<AudioClip> clip;
        std::vector<uint8_t> resampled;  // owns the samples of a pitched copy
        std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
    };
    struct CachedMusic {
        std::weak_ptr<AudioClip> clip;
        std::unique_ptr<Mix_Music, MusicDeleter> music;
    };

    Mix_Chunk* ChunkFor(const AudioClipRef& clip, float pitch);
    Mix_Music* MusicFor(const AudioClipRef& clip);
    VoiceId PlayMusic(const AudioClipRef& clip, const VoiceSettings& settings);
    VoiceId PlayEffect(const AudioClipRef& clip, const VoiceSettings& settings);
    bool Owns(VoiceId id, const Voice& voice) const;
    void ApplyVolume(const Voice& voice) const;
    void DropFinishedVoices();
    void DropUnusedChunks();

    std::unordered_map<VoiceId, Voice> voices_;
    std::vector<VoiceId> channelOwner_;
    VoiceId musicOwner_ = 0;
    VoiceId next_ = 1;
    float gain_ = 1.0f;
    // Keyed by clip address and pitch in hundredths; the weak pointer tells a reused
    // address from the clip it was made for.
    std::map<std::pair<const AudioClip*, int>, CachedChunk> chunks_;
    std::map<const AudioClip*, CachedMusic> music_;
    bool warnedPitch_ = false;
};

}  // namespace orbrace
