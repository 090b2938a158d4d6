#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/render/Texture.h"
#include "platform/video/VideoBackend.h"

namespace orbrace {

// Plays a video file from the raw data folder into a texture. Playback runs on the real
// clock (unscaled), so a paused game does not hold the video.
//
//   player.SetUrl("Videos/QuiroLogo.mp4");
//   player.Prepare();             // IsPrepared() on a later frame; prepareCompleted fires
//   player.Play();                // IsPlaying() until the end; then loopPointReached fires
class VideoPlayer : public Component {
public:
    static void Reflect(TypeBuilder<VideoPlayer>& t);

    // The source path, relative to the raw data folder (see ResolveRawDataPath); a path
    // outside it is refused with a logged error and leaves no source.
    const std::string& Url() const { return url_; }
    void SetUrl(const std::string& url);

    // Opens the file; the player reads as prepared from the next frame. A missing or
    // unreadable file is logged and the player never becomes prepared.
    void Prepare();
    bool IsPrepared() const { return state_ == State::Prepared; }
    // The source could not be opened or decoded.
    bool PrepareFailed() const { return state_ == State::Failed; }
    // Plays from the current time (from the start once it has reached the end); prepares
    // first when needed.
    void Play();
    void Pause();
    // Stops and goes back to the start.
    void Stop();
    bool IsPlaying() const { return playing_; }

    // Playback time in seconds.
    double Time() const { return time_; }
    // Seconds; 0 until prepared.
    double Length() const { return stream_ ? stream_->Length() : 0.0; }
    int Width() const { return stream_ ? stream_->Width() : 0; }
    int Height() const { return stream_ ? stream_->Height() : 0; }
    // Where the frames go; made at the video's size when preparing without one.
    const TextureRef& TargetTexture() const { return targetTexture; }
    void SetTargetTexture(TextureRef texture) { targetTexture = std::move(texture); }

    bool isLooping = false;
    bool playOnAwake = false;
    TextureRef targetTexture;
    std::function<void(VideoPlayer&)> prepareCompleted;
    // At the end of the video, looping or not.
    std::function<void(VideoPlayer&)> loopPointReached;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    enum class State { Idle, Preparing, Prepared, Failed };

    void Advance(double seconds);
    void ShowFrame();

    std::string url_;
    State state_ = State::Idle;
    std::unique_ptr<VideoStream> stream_;
    double time_ = 0.0;
    bool playing_ = false;
    bool playWhenPrepared_ = false;
};

}  // namespace orbrace
