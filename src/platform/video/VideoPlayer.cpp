/*
 * Drives one video stream through a small state machine and keeps the playback clock. Prepare
 * opens the file at once but leaves the player in Preparing; the next Update turns that into
 * Prepared, shows the first frame and carries out a Play requested meanwhile. From then on, each
 * Update while playing moves time_ forward and has the stream draw the frame due into the texture.
 * SetUrl drops the stream and returns to Idle, whatever the state was.
 */
#include "platform/video/VideoPlayer.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/video/RawDataPath.h"
#include "platform/video/VideoSystem.h"

namespace orbrace {

void VideoPlayer::Reflect(TypeBuilder<VideoPlayer>& t) {
    // Bound to the member itself, so a value written through the field bypasses SetUrl; the check
    // that covers it is the one in Prepare.
    t.Field("url", &VideoPlayer::url_)
        .Field("isLooping", &VideoPlayer::isLooping)
        .Field("playOnAwake", &VideoPlayer::playOnAwake)
        .Field("targetTexture", &VideoPlayer::targetTexture)
        .Method("Prepare", &VideoPlayer::Prepare)
        .Method("Play", &VideoPlayer::Play)
        .Method("Pause", &VideoPlayer::Pause)
        .Method("Stop", &VideoPlayer::Stop);
}

void VideoPlayer::SetUrl(const std::string& url) {
    stream_.reset();
    state_ = State::Idle;
    playing_ = false;
    playWhenPrepared_ = false;
    time_ = 0.0;
    if (!url.empty() && !ResolveRawDataPath(url)) {
        Log::Error("Video path \"{}\" refused: it must lie inside the raw data folder {}", url,
                   RawDataPath().string());
        url_.clear();
        return;
    }
    url_ = url;
}

void VideoPlayer::Prepare() {
    if (state_ == State::Preparing || state_ == State::Prepared) {
        return;
    }
    // Set first, so that every early return below leaves the player Failed; Play does not retry
    // from there, but another Prepare does.
    state_ = State::Failed;
    const auto file = ResolveRawDataPath(url_);
    if (url_.empty() || !file) {
        Log::Error("Video player on \"{}\" has no valid source path (\"{}\")",
                   GetGameObject().Name(), url_);
        return;
    }
    VideoSystem* video = VideoSystem::Find();
    if (video == nullptr) {
        Log::Error("Video \"{}\" cannot be prepared: the engine has no video service", url_);
        return;
    }
    auto opened = video->Backend().Open(*file);
    if (!opened) {
        Log::Error("Video \"{}\" cannot be prepared: {}", url_, opened.ErrorMessage());
        return;
    }
    stream_ = std::move(opened.Value());
    state_ = State::Preparing;
}

void VideoPlayer::Play() {
    if (state_ == State::Idle) {
        Prepare();
    }
    if (state_ == State::Preparing) {
        playWhenPrepared_ = true;
    } else if (state_ == State::Prepared) {
        // A video that ended holds time_ at its length, say 10 of 10 s, and would end again at
        // once.
        if (!isLooping && time_ >= Length()) {
            time_ = 0.0;
        }
        playing_ = true;
    }
}

void VideoPlayer::Pause() {
    playing_ = false;
    playWhenPrepared_ = false;
}

void VideoPlayer::Stop() {
    Pause();
    time_ = 0.0;
    if (state_ == State::Prepared) {
        ShowFrame();
    }
}

void VideoPlayer::Start() {
    if (playOnAwake && !url_.empty()) {
        Play();
    }
}

void VideoPlayer::Update() {
    if (state_ == State::Preparing) {
        state_ = State::Prepared;
        if (!targetTexture) {
            const size_t bytes = static_cast<size_t>(Width()) * static_cast<size_t>(Height()) * 4;
            targetTexture =
                std::make_shared<Texture>(Width(), Height(), std::vector<uint8_t>(bytes, 0), url_);
        }
        ShowFrame();
        // The callback sees Prepared, and a Pause made in it cancels the waiting Play below.
        if (prepareCompleted) {
            prepareCompleted(*this);
        }
        // The clock starts on the next frame, as if the first frame had just been shown.
        if (playWhenPrepared_) {
            playWhenPrepared_ = false;
            playing_ = true;
        }
        return;
    }
    if (playing_) {
        Advance(::orbrace::Time::unscaledDeltaTime());
    }
}

void VideoPlayer::Advance(double seconds) {
    time_ += seconds;
    const double length = Length();
    if (time_ >= length) {
        // With a length of 10, 10.25 wraps to 0.25. A length of 0 ends instead, as fmod by zero is
        // NaN.
        if (isLooping && length > 0.0) {
            time_ = std::fmod(time_, length);
        } else {
            time_ = length;
            playing_ = false;
        }
        ShowFrame();
        // Called last, once time_ and playing_ are settled, so a Play or Stop made in it holds.
        if (loopPointReached) {
            loopPointReached(*this);
        }
        return;
    }
    ShowFrame();
}

void VideoPlayer::ShowFrame() {
    if (stream_ && targetTexture) {
        stream_->Present(time_, *targetTexture);
    }
}

void VideoPlayer::OnDestroy() {
    playing_ = false;
    stream_.reset();
}

}  // namespace orbrace
