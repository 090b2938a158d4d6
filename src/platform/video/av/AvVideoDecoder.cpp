/*
 * Turns a video file into RGBA pictures chosen by time. Open sets up the container, the codec and
 * two reusable frames in State; Present then pulls frames through DecodeNext until the next one
 * lies ahead of the requested time, and has Convert write out the last one that was due. State is
 * what these steps share: the shown frame, the pending frame decoded ahead, and the flags that
 * tell how far the reader and the decoder have drained. Going back in time works through Rewind,
 * which restarts from the beginning. Probe stands apart and reads just the container's
 * description.
 */
#include "platform/video/av/AvVideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>

#include <fmt/format.h>

namespace orbrace {

namespace {

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof(text));
    return text;
}

// avformat_close_input closes the file and frees the context. It also nulls the pointer it is
// given, here the operator's own copy.
struct FormatCloser {
    void operator()(AVFormatContext* format) const { avformat_close_input(&format); }
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;

// libav's console messages while a file is opened: a failure to open is reported through our
// log, with libav's reason, so its own line would only say it twice. Decoding errors later
// still reach the console, where nothing else reports them.
class QuietWhileOpening {
public:
    QuietWhileOpening() { av_log_set_level(AV_LOG_QUIET); }
    ~QuietWhileOpening() { av_log_set_level(AV_LOG_ERROR); }
    QuietWhileOpening(const QuietWhileOpening&) = delete;
    QuietWhileOpening& operator=(const QuietWhileOpening&) = delete;
};

Result<FormatPtr> OpenContainer(const std::filesystem::path& file, int& streamIndex) {
    using R = Result<FormatPtr>;
    const QuietWhileOpening quiet;
    AVFormatContext* raw = nullptr;
    int rc = avformat_open_input(&raw, file.string().c_str(), nullptr, nullptr);
    if (rc < 0) {
        return R::Failure(fmt::format("{}: {}", file.string(), AvError(rc)));
    }
    // Owned from here on, so the failure returns below close the file. The earlier return needs no
    // cleanup, because avformat_open_input frees the context itself when it fails.
    FormatPtr format(raw);
    if ((rc = avformat_find_stream_info(format.get(), nullptr)) < 0) {
        return R::Failure(fmt::format("{}: {}", file.string(), AvError(rc)));
    }
    streamIndex = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (streamIndex < 0) {
        return R::Failure(fmt::format("{}: no video track", file.string()));
    }
    return format;
}

AvVideoDecoder::Info ReadInfo(const AVFormatContext& format, int streamIndex) {
    const AVStream& stream = *format.streams[streamIndex];
    AvVideoDecoder::Info info;
    // The track's own duration comes first, counted in its time base: 270000 units of 1/90000 s
    // are 3 s. The container's duration is the fallback and counts in AV_TIME_BASE units,
    // microseconds. With neither, length keeps its default.
    if (stream.duration != AV_NOPTS_VALUE) {
        info.length = static_cast<double>(stream.duration) * av_q2d(stream.time_base);
    } else if (format.duration != AV_NOPTS_VALUE) {
        info.length = static_cast<double>(format.duration) / AV_TIME_BASE;
    }
    info.width = stream.codecpar->width;
    info.height = stream.codecpar->height;
    // A zero numerator means libav could not work out an average rate. If the fallback has no
    // denominator either, frameRate is 0.0 for unknown, and the code that divides by it raises it
    // to at least 1.
    const AVRational rate =
        stream.avg_frame_rate.num != 0 ? stream.avg_frame_rate : stream.r_frame_rate;
    info.frameRate = rate.den != 0 ? av_q2d(rate) : 0.0;
    return info;
}

}  // namespace

struct AvVideoDecoder::State {
    FormatPtr format;
    int streamIndex = -1;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* shown = nullptr;    // the frame in the texture
    AVFrame* pending = nullptr;  // the next frame, decoded ahead
    SwsContext* scaler = nullptr;
    double timeBase = 0.0;  // seconds per timestamp unit
    int64_t startPts = 0;
    bool pendingValid = false;
    double pendingTime = 0.0;
    bool shownValid = false;
    double shownTime = -1.0;
    bool readerDone = false;   // every packet has been sent
    bool decoderDone = false;  // every frame has come out

    // Runs before the members are destroyed, so the codec goes first and the container is closed
    // last. Each of these calls accepts null, which lets a decoder be destroyed unopened or after
    // Open failed halfway.
    ~State() {
        sws_freeContext(scaler);
        av_frame_free(&shown);
        av_frame_free(&pending);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
    }
};

// Opens a container of its own and closes it on return, leaving state_ alone. No codec is looked
// up, so a file can be probed although its codec has no decoder here.
Result<AvVideoDecoder::Info> AvVideoDecoder::Probe(const std::filesystem::path& file) const {
    int streamIndex = -1;
    auto format = OpenContainer(file, streamIndex);
    if (!format) {
        return Result<Info>::Failure(format.ErrorMessage());
    }
    return ReadInfo(*format.Value(), streamIndex);
}

AvVideoDecoder::AvVideoDecoder() : state_(std::make_unique<State>()) {}
AvVideoDecoder::~AvVideoDecoder() = default;

Status AvVideoDecoder::Open(const std::filesystem::path& file) {
    State& s = *state_;
    auto format = OpenContainer(file, s.streamIndex);
    if (!format) {
        return Status::Failure(format.ErrorMessage());
    }
    s.format = std::move(format.Value());
    info_ = ReadInfo(*s.format, s.streamIndex);
    const AVStream& stream = *s.format->streams[s.streamIndex];
    const AVCodec* decoder = avcodec_find_decoder(stream.codecpar->codec_id);
    if (decoder == nullptr) {
        return Status::Failure(fmt::format("{}: no decoder for {}", file.string(),
                                           avcodec_get_name(stream.codecpar->codec_id)));
    }
    s.codec = avcodec_alloc_context3(decoder);
    // Copies what the container knows about the track, such as picture size and codec headers,
    // into the codec context. It has to come before avcodec_open2, since some decoders need those
    // headers to start.
    avcodec_parameters_to_context(s.codec, stream.codecpar);
    s.codec->thread_count = 0;  // as many as the decoder likes
    if (int rc = avcodec_open2(s.codec, decoder, nullptr); rc < 0) {
        return Status::Failure(fmt::format("{}: {}", file.string(), AvError(rc)));
    }
    s.timeBase = av_q2d(stream.time_base);
    // Subtracted from each timestamp, so that a track whose stamps begin at, say, 9000 still
    // starts at 0 s.
    s.startPts = stream.start_time != AV_NOPTS_VALUE ? stream.start_time : 0;
    s.packet = av_packet_alloc();
    s.shown = av_frame_alloc();
    s.pending = av_frame_alloc();
    if (info_.width <= 0 || info_.height <= 0) {
        return Status::Failure(fmt::format("{}: the video has no picture size", file.string()));
    }
    return {};
}

double AvVideoDecoder::ShownTime() const {
    return state_->shownValid ? state_->shownTime : -1.0;
}

// Fills pending with the next frame in presentation order and returns true, or returns false once
// the stream has ended. It asks the decoder for a frame first and reads a packet only on EAGAIN,
// because one packet may yield no frame or several.
bool AvVideoDecoder::DecodeNext() {
    State& s = *state_;
    while (!s.decoderDone) {
        const int received = avcodec_receive_frame(s.codec, s.pending);
        if (received == 0) {
            const int64_t pts = s.pending->best_effort_timestamp != AV_NOPTS_VALUE
                                    ? s.pending->best_effort_timestamp
                                    : s.pending->pts;
            // A frame without a timestamp is placed one frame interval after the shown one: at 25
            // frames a second, 2.00 s is followed by 2.04 s.
            s.pendingTime = pts == AV_NOPTS_VALUE
                                ? s.shownTime + 1.0 / std::max(info_.frameRate, 1.0)
                                : static_cast<double>(pts - s.startPts) * s.timeBase;
            s.pendingValid = true;
            return true;
        }
        if (received == AVERROR_EOF) {
            s.decoderDone = true;
            break;
        }
        if (received != AVERROR(EAGAIN)) {
            s.decoderDone = true;  // a broken stream ends where it breaks
            break;
        }
        if (s.readerDone) {
            // Drained already and still nothing: treat as the end.
            s.decoderDone = true;
            break;
        }
        // The decoder wants input: feed it the next packet of our track.
        const int read = av_read_frame(s.format.get(), s.packet);
        // The end of the file and a read error are handled alike: what the decoder still holds is
        // played out.
        if (read < 0) {
            avcodec_send_packet(s.codec, nullptr);  // flush the frames held back
            // avcodec_receive_frame now returns the held frames, then AVERROR_EOF.
            s.readerDone = true;
            continue;
        }
        if (s.packet->stream_index == s.streamIndex) {
            avcodec_send_packet(s.codec, s.packet);
        }
        // Releases the packet's data before the next read, also for packets of other tracks. The
        // decoder keeps its own reference to what it was sent.
        av_packet_unref(s.packet);
    }
    return false;
}

void AvVideoDecoder::Rewind() {
    State& s = *state_;
    av_seek_frame(s.format.get(), s.streamIndex, s.startPts, AVSEEK_FLAG_BACKWARD);
    // Drops frames from before the seek and takes the decoder out of draining; without it a video
    // that had reached its end would deliver nothing more.
    avcodec_flush_buffers(s.codec);
    s.readerDone = false;
    s.decoderDone = false;
    s.pendingValid = false;
    s.shownValid = false;
    s.shownTime = -1.0;
}

// Shows the latest frame due at the given time and returns whether the picture changed; if not,
// the output is left as it was. At 25 frames a second, 0.09 s gives a due time of 0.11 s: the
// frames at 0.00, 0.04 and 0.08 are taken in turn, the one at 0.12 stays pending, and only the one
// at 0.08 is converted.
bool AvVideoDecoder::Present(double seconds, VideoFrame& frame) {
    State& s = *state_;
    if (!s.codec) {
        return false;
    }
    // Half a frame of slack, so a clock that lands exactly on a frame's time shows it.
    const double due = seconds + 0.5 / std::max(info_.frameRate, 1.0);
    // Decoding runs forward only, so an earlier time means starting over and decoding up to it.
    // The tiny margin keeps rounding from causing a rewind.
    if (s.shownValid && due + 1e-6 < s.shownTime) {
        Rewind();
    }
    bool advanced = false;
    while (true) {
        if (!s.pendingValid && !DecodeNext()) {
            break;
        }
        // With nothing shown yet the first frame is taken whatever its time, so there is a picture
        // at once. Later, a frame ahead of the due time waits in pending for another call.
        if (s.shownValid && s.pendingTime > due) {
            break;
        }
        // Swapping the pointers avoids copying the picture; the old shown frame becomes the buffer
        // for the next decode.
        std::swap(s.shown, s.pending);
        s.shownTime = s.pendingTime;
        s.shownValid = true;
        s.pendingValid = false;
        advanced = true;
    }
    if (advanced) {
        Convert(frame);
    }
    return advanced;
}

void AvVideoDecoder::Convert(VideoFrame& out) {
    State& s = *state_;
    const AVFrame& frame = *s.shown;
    // Keeps the scaler while size and pixel format stay the same and replaces it when they change.
    // The sizes come from the frame itself, as a stream may change them midway.
    s.scaler = sws_getCachedContext(
        s.scaler, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), frame.width,
        frame.height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (s.scaler == nullptr) {
        return;
    }
    // Four bytes a pixel with no padding between rows: 1920 x 1080 takes 8,294,400 bytes. The
    // buffer must have its size before its address is taken below, since resizing can move it.
    out.rgba.resize(static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height) * 4);
    uint8_t* planes[1] = {out.rgba.data()};
    const int strides[1] = {frame.width * 4};
    sws_scale(s.scaler, frame.data, frame.linesize, 0, frame.height, planes, strides);
    out.width = frame.width;
    out.height = frame.height;
}

}  // namespace orbrace
