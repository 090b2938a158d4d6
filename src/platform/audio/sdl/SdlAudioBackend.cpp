/*
 * Plays voices through SDL_mixer, handing out ids of its own because the mixer reuses its
 * channels. Play fetches decoded audio from a cache, starts it, and records the id as owner of the
 * channel or of the music stream. Later calls go through Owns, so an id whose sound has ended
 * cannot touch the sound that took its place. The caches hold clips weakly; Update forgets ended
 * voices and then frees audio that neither a clip nor the mixer needs.
 */
#include "platform/audio/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "platform/log/Log.h"

namespace orbrace {

namespace {

constexpr int DEVICE_RATE = 44100;  // Hz
constexpr int DEVICE_CHANNELS = 2;
constexpr int DEVICE_CHUNK = 1024;  // sample frames per device buffer (~23 ms)
constexpr int FIRST_CHANNELS = 32;
// Doubling from 32 gives 64, 128 and then 256, where growth stops.
constexpr int MOST_CHANNELS = 256;

// Volume 0.5 under gain 0.5 gives 0.25, which is 32 on the mixer's scale of 0 to 128.
int MixerVolume(float volume, float gain) {
    const float v = std::clamp(volume * gain, 0.0f, 1.0f);
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

// Pitches that round to the same hundredth share one cached copy: 1.25 and 1.251 both give 125.
int PitchKey(float pitch) {
    return static_cast<int>(std::lround(pitch * 100.0f));
}

// A copy of 16-bit interleaved samples played `pitch` times faster (linear interpolation).
std::vector<uint8_t> Resample16(const Mix_Chunk& source, int channels, float pitch) {
    const auto* in = reinterpret_cast<const int16_t*>(source.abuf);
    // alen counts bytes: 4000 bytes of 16-bit stereo are 1000 frames, which at pitch 2 become 500.
    const size_t inFrames = source.alen / (sizeof(int16_t) * channels);
    const size_t outFrames = static_cast<size_t>(static_cast<double>(inFrames) / pitch);
    std::vector<uint8_t> bytes(outFrames * channels * sizeof(int16_t));
    auto* out = reinterpret_cast<int16_t*>(bytes.data());
    for (size_t f = 0; f < outFrames; ++f) {
        const double at = static_cast<double>(f) * pitch;
        // At pitch 1.5, output frame 1 reads position 1.5, halfway between input frames 1 and 2.
        // Both indices are held to the last input frame, so the end of the sound never reads past
        // the buffer.
        const size_t i = std::min(static_cast<size_t>(at), inFrames - 1);
        const size_t j = std::min(i + 1, inFrames - 1);
        const double t = at - static_cast<double>(i);
        for (int c = 0; c < channels; ++c) {
            const double a = in[i * channels + c];
            const double b = in[j * channels + c];
            out[f * channels + c] = static_cast<int16_t>(std::lround(a + (b - a) * t));
        }
    }
    return bytes;
}

// ALSA prints every step of a failed device search to stderr (eight lines on a machine with
// no sound card) before SDL can report the failure; our warning says it in one line. SDL
// loads ALSA at run time, so its error handler is reached the same way. The library stays
// loaded for the process: unloading it would forget the handler.
void DropAlsaMessage(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/,
                     const char* /*format*/, ...) {}

void SilenceAlsa() {
#if defined(__linux__)
    // Static, so the library is opened once however often a backend is created. Without it there
    // is nothing to silence, and SDL reports the failure itself.
    static void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (alsa == nullptr) {
        return;
    }
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set != nullptr) {
        set(DropAlsaMessage);
    }
#endif
}

}  // namespace

void SdlAudioBackend::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}
void SdlAudioBackend::MusicDeleter::operator()(Mix_Music* music) const {
    Mix_FreeMusic(music);
}

Result<std::unique_ptr<SdlAudioBackend>> SdlAudioBackend::Create() {
    using R = Result<std::unique_ptr<SdlAudioBackend>>;
    // Has to come before SDL's audio starts, because the device search is what prints the
    // messages.
    SilenceAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return R::Failure(fmt::format("SDL audio: {}", SDL_GetError()));
    }
    // Ogg support is optional: WAV needs no decoder library.
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(DEVICE_RATE, MIX_DEFAULT_FORMAT, DEVICE_CHANNELS, DEVICE_CHUNK) != 0) {
        // The text is copied before the shutdown calls, which could replace the mixer's last
        // error. Both earlier steps are then undone, since no backend exists yet whose destructor
        // would do it.
        std::string message = fmt::format("SDL_mixer: {}", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return R::Failure(std::move(message));
    }
    auto backend = std::make_unique<SdlAudioBackend>(Token{});
    // One owner slot per mixer channel, sized by what the mixer really allocated; 0 marks a
    // channel that has had no voice.
    backend->channelOwner_.assign(static_cast<size_t>(Mix_AllocateChannels(FIRST_CHANNELS)), 0);
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    Log::Info("Audio device open: {} Hz, {} channels", rate, channels);
    return backend;
}

void SdlAudioBackend::ReleaseThreadData() {
    SDL_TLSCleanup();
}

// The caches are emptied by hand because members are destroyed only after this body, when the
// mixer would already be closed. Playback stops first, then the audio is freed, then the device
// and the libraries close in the reverse order of Create.
SdlAudioBackend::~SdlAudioBackend() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    chunks_.clear();
    music_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Returns the cached samples for this clip and pitch, decoding or resampling them on first use.
// The cache keeps ownership, and the result is null when the sound cannot be loaded. A failure is
// not cached, so the next Play tries again.
Mix_Chunk* SdlAudioBackend::ChunkFor(const AudioClipRef& clip, float pitch) {
    int key = PitchKey(pitch);
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    // Resample16 reads native 16-bit samples only; with another device format every pitch falls
    // back to the plain copy under key 100.
    if (key != 100 && format != AUDIO_S16SYS) {
        if (!warnedPitch_) {
            Log::Warning(
                "Audio device format does not allow pitch changes; sounds play at pitch 1");
            warnedPitch_ = true;
        }
        key = 100;
    }
    auto found = chunks_.find({clip.get(), key});
    // An expired weak pointer locks to null and so never equals the clip, which turns a reused
    // address into a miss.
    if (found != chunks_.end() && found->second.clip.lock() == clip) {
        return found->second.chunk.get();
    }
    CachedChunk entry;
    entry.clip = clip;
    if (key == 100) {
        entry.chunk.reset(Mix_LoadWAV(clip->File().string().c_str()));
        if (!entry.chunk) {
            Log::Error("Sound \"{}\" cannot be decoded: {}", clip->Name(), Mix_GetError());
            return nullptr;
        }
    } else {
        // Pitch 1 gives key 100, so this recursion goes one level deep. Pitch 1.5 thus leaves two
        // entries, the plain one under 100 and the copy under 150.
        Mix_Chunk* plain = ChunkFor(clip, 1.0f);
        if (plain == nullptr || plain->alen == 0) {
            return nullptr;
        }
        // Uses the rounded key rather than the exact pitch, so the samples fit every pitch that
        // shares the entry.
        entry.resampled = Resample16(*plain, channels, static_cast<float>(key) / 100.0f);
        // The mixer does not copy these bytes, so the chunk points into entry.resampled. Moving
        // the entry into the map keeps that pointer valid, because a moved vector hands over its
        // buffer.
        entry.chunk.reset(
            Mix_QuickLoad_RAW(entry.resampled.data(), static_cast<Uint32>(entry.resampled.size())));
        if (!entry.chunk) {
            return nullptr;
        }
    }
    Mix_Chunk* chunk = entry.chunk.get();
    // A stale entry (a dead clip whose address came back) goes first, as a whole: its chunk
    // is halted and freed before the samples it plays from.
    chunks_.erase({clip.get(), key});
    chunks_.emplace(std::make_pair(clip.get(), key), std::move(entry));
    return chunk;
}

Mix_Music* SdlAudioBackend::MusicFor(const AudioClipRef& clip) {
    auto found = music_.find(clip.get());
    if (found != music_.end() && found->second.clip.lock() == clip) {
        return found->second.music.get();
    }
    CachedMusic entry{
        clip, std::unique_ptr<Mix_Music, MusicDeleter>(Mix_LoadMUS(clip->File().string().c_str()))};
    if (!entry.music) {
        Log::Error("Music \"{}\" cannot be decoded: {}", clip->Name(), Mix_GetError());
        return nullptr;
    }
    Mix_Music* music = entry.music.get();
    // Replacing a stale entry frees its old music through the deleter.
    music_[clip.get()] = std::move(entry);
    return music;
}

VoiceId SdlAudioBackend::Play(const AudioClipRef& clip, const VoiceSettings& settings) {
    if (!clip) {
        return 0;
    }
    return settings.music ? PlayMusic(clip, settings) : PlayEffect(clip, settings);
}

VoiceId SdlAudioBackend::PlayMusic(const AudioClipRef& clip, const VoiceSettings& settings) {
    // Loaded before the current music is halted, so a file that cannot be decoded leaves that
    // music playing.
    Mix_Music* music = MusicFor(clip);
    if (music == nullptr) {
        return 0;
    }
    Mix_HaltMusic();
    // loops: -1 repeats for ever, 0 plays once.
    if (Mix_PlayMusic(music, settings.loop ? -1 : 0) != 0) {
        Log::Error("Music \"{}\" cannot be played: {}", clip->Name(), Mix_GetError());
        return 0;
    }
    const VoiceId id = next_++;
    voices_[id] = Voice{-1, settings.volume};
    // The previous music voice loses the stream here; its entry in voices_ stays until the next
    // Update finds that it owns nothing.
    musicOwner_ = id;
    ApplyVolume(voices_[id]);
    return id;
}

VoiceId SdlAudioBackend::PlayEffect(const AudioClipRef& clip, const VoiceSettings& settings) {
    // The limits keep a resampled copy between a quarter and ten times the length of the original.
    Mix_Chunk* chunk = ChunkFor(clip, std::clamp(settings.pitch, 0.1f, 4.0f));
    if (chunk == nullptr) {
        return 0;
    }
    int channel = Mix_PlayChannel(-1, chunk, settings.loop ? -1 : 0);
    if (channel < 0 && static_cast<int>(channelOwner_.size()) < MOST_CHANNELS) {
        // Every channel is busy: add more rather than drop the sound.
        const int more = Mix_AllocateChannels(static_cast<int>(channelOwner_.size()) * 2);
        // Grows with the mixer, so each channel number it returns is a valid index.
        channelOwner_.resize(static_cast<size_t>(more), 0);
        channel = Mix_PlayChannel(-1, chunk, settings.loop ? -1 : 0);
    }
    if (channel < 0) {
        Log::Warning("Sound \"{}\" dropped: {}", clip->Name(), Mix_GetError());
        return 0;
    }
    const VoiceId id = next_++;
    voices_[id] = Voice{channel, settings.volume};
    channelOwner_[static_cast<size_t>(channel)] = id;
    // A mixer channel keeps the volume of its previous sound, so it is set for each new one.
    ApplyVolume(voices_[id]);
    return id;
}

// Tells whether a voice still has its sound in the mixer. If voice 5 ends on channel 3 and voice 9
// starts there, the slot holds 9, and Stop(5) leaves that channel alone. A paused sound counts as
// playing for the mixer, so a paused voice keeps its ownership.
bool SdlAudioBackend::Owns(VoiceId id, const Voice& voice) const {
    if (voice.channel < 0) {
        return musicOwner_ == id && Mix_PlayingMusic() != 0;
    }
    return channelOwner_[static_cast<size_t>(voice.channel)] == id &&
           Mix_Playing(voice.channel) != 0;
}

void SdlAudioBackend::ApplyVolume(const Voice& voice) const {
    if (voice.channel < 0) {
        Mix_VolumeMusic(MixerVolume(voice.volume, gain_));
    } else {
        Mix_Volume(voice.channel, MixerVolume(voice.volume, gain_));
    }
}

void SdlAudioBackend::SetPaused(VoiceId id, bool paused) {
    auto it = voices_.find(id);
    if (it == voices_.end() || !Owns(id, it->second)) {
        return;
    }
    const int channel = it->second.channel;
    if (channel < 0) {
        paused ? Mix_PauseMusic() : Mix_ResumeMusic();
    } else {
        paused ? Mix_Pause(channel) : Mix_Resume(channel);
    }
}

void SdlAudioBackend::Stop(VoiceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) {
        return;
    }
    if (Owns(id, it->second)) {
        if (it->second.channel < 0) {
            Mix_HaltMusic();
        } else {
            Mix_HaltChannel(it->second.channel);
        }
    }
    // Owner slots need no reset: ids are not reused, so the one left behind matches no later
    // voice.
    voices_.erase(it);
}

bool SdlAudioBackend::IsPlaying(VoiceId id) const {
    auto it = voices_.find(id);
    if (it == voices_.end() || !Owns(id, it->second)) {
        return false;
    }
    return it->second.channel < 0 ? Mix_PausedMusic() == 0 : Mix_Paused(it->second.channel) == 0;
}

bool SdlAudioBackend::IsPaused(VoiceId id) const {
    auto it = voices_.find(id);
    if (it == voices_.end() || !Owns(id, it->second)) {
        return false;
    }
    return it->second.channel < 0 ? Mix_PausedMusic() != 0 : Mix_Paused(it->second.channel) != 0;
}

void SdlAudioBackend::SetVolume(VoiceId id, float volume) {
    auto it = voices_.find(id);
    if (it == voices_.end()) {
        return;
    }
    // Stored without the global gain, so that SetGlobalGain can work out the level afresh: volume
    // 0.8 under gain 0.5 gives 51 of 128.
    it->second.volume = volume;
    if (Owns(id, it->second)) {
        ApplyVolume(it->second);
    }
}

void SdlAudioBackend::SetGlobalGain(float gain) {
    gain_ = gain;
    for (const auto& [id, voice] : voices_) {
        if (Owns(id, voice)) {
            ApplyVolume(voice);
        }
    }
}

void SdlAudioBackend::Update(double /*realSeconds*/) {
    // The device plays on its own thread; here we only forget what has ended.
    DropFinishedVoices();
    DropUnusedChunks();
}

void SdlAudioBackend::DropFinishedVoices() {
    for (auto it = voices_.begin(); it != voices_.end();) {
        it = Owns(it->first, it->second) ? std::next(it) : voices_.erase(it);
    }
}

// Frees cached audio whose clip is gone, but not while it is still sounding, because freeing a
// chunk halts the channels that play it.
void SdlAudioBackend::DropUnusedChunks() {
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        bool inUse = !it->second.clip.expired();
        for (size_t c = 0; !inUse && c < channelOwner_.size(); ++c) {
            const int channel = static_cast<int>(c);
            // Mix_GetChunk still returns the last chunk after a channel has finished, so
            // Mix_Playing has to be asked as well.
            inUse = Mix_Playing(channel) != 0 && Mix_GetChunk(channel) == it->second.chunk.get();
        }
        it = inUse ? std::next(it) : chunks_.erase(it);
    }
    for (auto it = music_.begin(); it != music_.end();) {
        // Does not ask which music is playing: while the stream is busy all entries stay, and
        // those of dead clips go on the first Update after it ends.
        const bool playing = musicOwner_ != 0 && Mix_PlayingMusic() != 0;
        const bool inUse = !it->second.clip.expired() || playing;
        it = inUse ? std::next(it) : music_.erase(it);
    }
}

}  // namespace orbrace
