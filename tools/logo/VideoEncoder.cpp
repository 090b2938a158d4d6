/*
 * Turns RGB24 pictures of one fixed size into an MP4 through the FFmpeg libraries. Open sets up
 * muxer, encoder and colour converter, Write converts and submits one picture per call, and Finish
 * flushes the encoder and writes the trailer, so the calls must come in that order. Write and
 * Finish both pass through Drain, which moves finished packets from the encoder to the muxer.
 * Errors come back as text, and what was allocated stays in State until the encoder object is
 * destroyed.
 */
#include "logo/VideoEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <fmt/format.h>

namespace orbrace::tools {

namespace {

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof(text));
    return text;
}

}  // namespace

struct VideoEncoder::State {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    int64_t nextPts = 0;
    int width = 0;
    int height = 0;

    // Also runs after an Open that stopped half way: the free functions accept null for what was
    // never made. The output is closed before the format context that holds its handle. The stream
    // belongs to that context, so it is not freed separately.
    ~State() {
        sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        if (format != nullptr) {
            if ((format->oformat->flags & AVFMT_NOFILE) == 0) {
                avio_closep(&format->pb);
            }
            avformat_free_context(format);
        }
    }
};

VideoEncoder::VideoEncoder() : state_(std::make_unique<State>()) {}
VideoEncoder::~VideoEncoder() = default;

std::string VideoEncoder::Open(const std::string& file, int width, int height, int fps) {
    State& s = *state_;
    s.width = width;
    s.height = height;
    int rc = avformat_alloc_output_context2(&s.format, nullptr, "mp4", file.c_str());
    if (rc < 0) {
        return "mp4 muxer: " + AvError(rc);
    }
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (codec == nullptr) {
        codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    }
    if (codec == nullptr) {
        return "no H.264 or MPEG-4 encoder in libavcodec";
    }
    codecName_ = codec->name;
    s.stream = avformat_new_stream(s.format, nullptr);
    s.codec = avcodec_alloc_context3(codec);
    s.codec->width = width;
    s.codec->height = height;
    // One tick is one frame, so timestamps are plain frame numbers: at 30 fps, pts 45 is 1.5 s.
    s.codec->time_base = AVRational{1, fps};
    s.codec->framerate = AVRational{fps, 1};
    s.codec->pix_fmt = AV_PIX_FMT_YUV420P;
    s.codec->gop_size = fps;
    s.codec->max_b_frames = 2;
    if (codecName_ == "libx264") {
        av_opt_set(s.codec->priv_data, "preset", "slow", 0);
        av_opt_set(s.codec->priv_data, "crf", "20", 0);
        av_opt_set(s.codec->priv_data, "profile", "high", 0);
    } else {
        s.codec->bit_rate = 2'000'000;  // bits per second: about 1.1 MB for 4.5 s
    }
    // MP4 keeps the codec headers once in the file header, not before keyframes. The flag must be
    // set before the encoder opens.
    if ((s.format->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
        s.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    if ((rc = avcodec_open2(s.codec, codec, nullptr)) < 0) {
        return "encoder: " + AvError(rc);
    }
    avcodec_parameters_from_context(s.stream->codecpar, s.codec);
    s.stream->time_base = s.codec->time_base;
    if ((rc = avio_open(&s.format->pb, file.c_str(), AVIO_FLAG_WRITE)) < 0) {
        return fmt::format("{}: {}", file, AvError(rc));
    }
    AVDictionary* options = nullptr;
    av_dict_set(&options, "movflags", "+faststart", 0);
    rc = avformat_write_header(s.format, &options);
    av_dict_free(&options);
    if (rc < 0) {
        return "mp4 header: " + AvError(rc);
    }
    s.frame = av_frame_alloc();
    s.frame->format = s.codec->pix_fmt;
    s.frame->width = width;
    s.frame->height = height;
    av_frame_get_buffer(s.frame, 0);
    s.packet = av_packet_alloc();
    s.scaler = sws_getContext(width, height, AV_PIX_FMT_RGB24, width, height, AV_PIX_FMT_YUV420P,
                              SWS_BICUBIC, nullptr, nullptr, nullptr);
    return {};
}

std::string VideoEncoder::Write(const std::vector<uint8_t>& rgb) {
    State& s = *state_;
    // The encoder may still hold the previous picture's buffer, since B-frames make it wait for
    // later ones. This gives the frame a buffer of its own, so the conversion does not overwrite
    // that picture.
    av_frame_make_writable(s.frame);
    const uint8_t* source[1] = {rgb.data()};
    // Rows are packed without padding, so `rgb` must hold width * height * 3 bytes.
    const int stride[1] = {s.width * 3};
    sws_scale(s.scaler, source, stride, 0, s.height, s.frame->data, s.frame->linesize);
    s.frame->pts = s.nextPts++;
    const int rc = avcodec_send_frame(s.codec, s.frame);
    if (rc < 0) {
        return "encode: " + AvError(rc);
    }
    return Drain(false);
}

std::string VideoEncoder::Drain(bool flushing) {
    State& s = *state_;
    while (true) {
        const int rc = avcodec_receive_packet(s.codec, s.packet);
        // EAGAIN only means the encoder wants more pictures first. End of stream is normal only
        // once Finish has started the flush.
        if (rc == AVERROR(EAGAIN) || (flushing && rc == AVERROR_EOF)) {
            return {};
        }
        if (rc < 0) {
            return "encode: " + AvError(rc);
        }
        // Every frame lasts one tick of the codec's clock; without it the muxer cannot know
        // how long the last frame shows, and the file reads one frame short.
        if (s.packet->duration == 0) {
            s.packet->duration = 1;
        }
        // The muxer may have replaced the stream's time base when it wrote the header. From 1/30
        // to 1/15360, for example, pts 3 becomes 1536 and a duration of 1 becomes 512.
        av_packet_rescale_ts(s.packet, s.codec->time_base, s.stream->time_base);
        s.packet->stream_index = s.stream->index;
        const int written = av_interleaved_write_frame(s.format, s.packet);
        if (written < 0) {
            return "mux: " + AvError(written);
        }
    }
}

std::string VideoEncoder::Finish() {
    State& s = *state_;
    // A null frame ends the input and releases the pictures held back for B-frames; no Write may
    // follow.
    avcodec_send_frame(s.codec, nullptr);
    if (std::string error = Drain(true); !error.empty()) {
        return error;
    }
    const int rc = av_write_trailer(s.format);
    return rc < 0 ? "mp4 trailer: " + AvError(rc) : std::string();
}

}  // namespace orbrace::tools
