#include "host/sdl/video_ffmpeg.h"

#include <algorithm>
#include <string>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libswscale/swscale.h>
}

namespace host::sdl {
namespace {

struct FormatCloser {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecFreer {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFreer {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFreer {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct ScalerFreer {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecFreer>;
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;

// Time steps of the player add up in floating point; a frame due "now" must not slip a tick.
constexpr double kDueSlack = 1e-6;

// Twice the canvas each way: enough for a sharp picture in a window at double scale.
constexpr int kMostVideoWidth = 2 * 1280;
constexpr int kMostVideoHeight = 2 * 720;

FormatPtr open_container(const std::string& file) {
    // Only plain files: a clip name must never reach FFmpeg's network or pipe protocols.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext* raw = nullptr;
    const int opened = avformat_open_input(&raw, ("file:" + file).c_str(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0) return nullptr;
    FormatPtr format(raw);
    if (avformat_find_stream_info(format.get(), nullptr) < 0) return nullptr;
    return format;
}

CodecPtr open_codec(const AVStream& stream, const AVCodec& decoder) {
    CodecPtr codec(avcodec_alloc_context3(&decoder));
    if (!codec || avcodec_parameters_to_context(codec.get(), stream.codecpar) < 0) return nullptr;
    codec->thread_count = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    codec->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    if (avcodec_open2(codec.get(), &decoder, nullptr) < 0) return nullptr;
    return codec;
}

class FfmpegStream : public VideoStream {
public:
    static std::unique_ptr<FfmpegStream> open(const std::string& file);

    int width() const override { return codec_->width; }
    int height() const override { return codec_->height; }
    double duration() const override { return duration_; }
    bool frame_at(double t, Texture& out) override;

private:
    FfmpegStream(FormatPtr format, CodecPtr codec, int stream);
    bool decode_next();
    bool take_due(double t);
    double seconds(const AVFrame& frame) const;
    void rewind();
    void convert(const AVFrame& frame, Texture& out);

    FormatPtr format_;
    CodecPtr codec_;
    PacketPtr packet_{av_packet_alloc()};
    FramePtr pending_{av_frame_alloc()};  // decoded, not yet due
    FramePtr shown_{av_frame_alloc()};    // the newest frame that was due
    std::unique_ptr<SwsContext, ScalerFreer> scaler_;
    int stream_;
    std::int64_t start_pts_ = 0;
    double time_base_ = 0;
    double duration_ = 0;
    bool has_pending_ = false;
    bool draining_ = false;
    bool shown_any_ = false;  // since the start (or the last rewind)
    double last_t_ = 0;
    struct ScalerKey {
        int from_w, from_h, from_format, to_w, to_h, colourspace, range;
        bool operator==(const ScalerKey&) const = default;
    };
    ScalerKey scaler_key_{};
};

std::unique_ptr<FfmpegStream> FfmpegStream::open(const std::string& file) {
    FormatPtr format = open_container(file);
    if (!format) return nullptr;
    const AVCodec* decoder = nullptr;
    const int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (stream < 0 || !decoder) return nullptr;
    // Every frame is converted to RGBA at the clip's size: a clip far larger than the canvas
    // could ever show (8192 x 8192 is a quarter of a gigabyte a frame) is refused before decoding.
    const AVCodecParameters& size = *format->streams[stream]->codecpar;
    if (size.width > kMostVideoWidth || size.height > kMostVideoHeight) return nullptr;
    CodecPtr codec = open_codec(*format->streams[stream], *decoder);
    if (!codec || codec->width > kMostVideoWidth || codec->height > kMostVideoHeight) return nullptr;
    std::unique_ptr<FfmpegStream> opened(new FfmpegStream(std::move(format), std::move(codec), stream));
    // The first frame is decoded with the opening: the decoder's threads must all be fed before
    // it gives one, a few milliseconds, which a clip opened ahead (lazy_video.h) then spends on
    // the preparing thread instead of the frame that shows it.
    opened->decode_next();
    return opened;
}

FfmpegStream::FfmpegStream(FormatPtr format, CodecPtr codec, int stream)
    : format_(std::move(format)), codec_(std::move(codec)), stream_(stream) {
    const AVStream& s = *format_->streams[stream_];
    time_base_ = av_q2d(s.time_base);
    if (s.start_time != AV_NOPTS_VALUE) start_pts_ = s.start_time;
    if (format_->duration > 0) {
        duration_ = static_cast<double>(format_->duration) / AV_TIME_BASE;
    } else if (s.duration > 0) {
        duration_ = static_cast<double>(s.duration) * time_base_;
    }
}

bool FfmpegStream::frame_at(double t, Texture& out) {
    if (t < last_t_) rewind();
    last_t_ = t;
    if (!take_due(t)) return false;
    convert(*shown_, out);
    return true;
}

// Moves every decoded frame that is due at t into shown_; only the newest is converted later.
// The first frame after the start is due at once, whatever its time stamp.
bool FfmpegStream::take_due(double t) {
    bool took = false;
    while (has_pending_ || decode_next()) {
        const double when = seconds(*pending_);
        if (shown_any_ && when > t + kDueSlack) break;
        std::swap(shown_, pending_);
        av_frame_unref(pending_.get());
        has_pending_ = false;
        shown_any_ = took = true;
        if (when > t + kDueSlack) break;
    }
    return took;
}

bool FfmpegStream::decode_next() {
    for (;;) {
        const int received = avcodec_receive_frame(codec_.get(), pending_.get());
        if (received == 0) return has_pending_ = true;
        if (received != AVERROR(EAGAIN) || draining_) return false;
        if (av_read_frame(format_.get(), packet_.get()) < 0) {
            draining_ = true;
            avcodec_send_packet(codec_.get(), nullptr);
            continue;
        }
        // A packet the decoder refuses is skipped; the next key frame recovers the picture.
        if (packet_->stream_index == stream_) avcodec_send_packet(codec_.get(), packet_.get());
        av_packet_unref(packet_.get());
    }
}

double FfmpegStream::seconds(const AVFrame& frame) const {
    std::int64_t ts = frame.best_effort_timestamp;
    if (ts == AV_NOPTS_VALUE) ts = frame.pts;
    if (ts == AV_NOPTS_VALUE) return 0;
    return static_cast<double>(ts - start_pts_) * time_base_;
}

void FfmpegStream::rewind() {
    av_seek_frame(format_.get(), stream_, start_pts_, AVSEEK_FLAG_BACKWARD);
    avcodec_flush_buffers(codec_.get());
    av_frame_unref(pending_.get());
    has_pending_ = draining_ = shown_any_ = false;
}

void FfmpegStream::convert(const AVFrame& frame, Texture& out) {
    if (out.width <= 0 || out.height <= 0) {
        out.width = frame.width;
        out.height = frame.height;
    }
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    const ScalerKey key{frame.width, frame.height, frame.format, out.width, out.height, frame.colorspace,
                        frame.color_range == AVCOL_RANGE_JPEG ? 1 : 0};
    if (!scaler_ || !(key == scaler_key_)) {
        scaler_.reset(sws_getContext(key.from_w, key.from_h, static_cast<AVPixelFormat>(key.from_format), key.to_w,
                                     key.to_h, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!scaler_) return;
        // The clip's own matrix (unspecified reads as BT.601, as encoders write it), into full-range RGB.
        sws_setColorspaceDetails(scaler_.get(), sws_getCoefficients(key.colourspace), key.range,
                                 sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
        scaler_key_ = key;
    }
    std::uint8_t* planes[4] = {out.rgba.data(), nullptr, nullptr, nullptr};
    int strides[4] = {out.width * 4, 0, 0, 0};
    sws_scale(scaler_.get(), frame.data, frame.linesize, 0, frame.height, planes, strides);
}

class FfmpegDecoder : public VideoDecoder {
public:
    FfmpegDecoder() { av_log_set_level(AV_LOG_ERROR); }
    std::unique_ptr<VideoStream> open(const std::string& file) override { return FfmpegStream::open(file); }
};

}  // namespace

std::unique_ptr<host::VideoDecoder> make_ffmpeg_video_decoder() { return std::make_unique<FfmpegDecoder>(); }

}  // namespace host::sdl
