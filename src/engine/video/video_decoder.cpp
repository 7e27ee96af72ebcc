/*
 * Pulls RGBA pictures out of a media file through FFmpeg. Next asks the decoder for a picture
 * first and feeds it packets from the file only when it wants more; Convert then turns the decoded
 * frame into RGBA with a time in seconds. At the end of the file the decoder is drained of what it
 * still holds. Seek moves the file position and resets the decoder and both end flags, so Next can
 * go on even after the end.
 */
#include "engine/video/video_decoder.h"

#include "engine/audio/media_input.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <fmt/format.h>

namespace zv::video {
namespace {

// Pictures larger than this on a side are refused: a damaged header must not ask for gigabytes.
constexpr int kMaxSide = 4096;
constexpr double kDefaultFrameDuration = 1.0 / 30.0;

using audio::AvErrorText;
using audio::MediaError;

}  // namespace

// Holds the FFmpeg objects between calls. The destructor body frees the raw pointers, then the
// members go in reverse order, the codec before the input it was opened from.
struct VideoDecoder::State {
    std::unique_ptr<audio::MediaInput> input;
    int stream = -1;
    audio::CodecContextPtr codec;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // Made by the first Convert and reused while the picture's size and format stay the same.
    SwsContext* scaler = nullptr;
    bool draining = false;  // the file is read out; the decoder gives what it still holds
    // Once set, Next returns nothing without touching the decoder, until Seek clears it.
    bool finished = false;

    ~State() {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
    }

    [[nodiscard]] const std::string& Name() const { return input->Name(); }
    [[nodiscard]] AVStream* Stream() const { return input->Format()->streams[stream]; }

    VideoFrame Convert() {
        // Size and format are read from the frame, not the codec, since they can change within a
        // stream.
        const int width = frame->width;
        const int height = frame->height;
        if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
            throw MediaError(fmt::format("'{}' has a picture of {} by {}", Name(), width, height));
        }
        scaler = sws_getCachedContext(scaler, width, height, static_cast<AVPixelFormat>(frame->format), width, height,
                                      AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler) throw MediaError(fmt::format("'{}': its pictures cannot be converted", Name()));
        VideoFrame out{.width = width, .height = height};
        // The cast comes first so that the product is made in size_t. The largest picture allowed,
        // 4096 by 4096, takes 64 MiB.
        out.rgba.resize(static_cast<std::size_t>(width) * height * 4);
        uint8_t* planes[1] = {out.rgba.data()};
        // Rows are packed with no padding, to match the buffer's size.
        const int strides[1] = {width * 4};
        sws_scale(scaler, frame->data, frame->linesize, 0, height, planes, strides);
        const int64_t stamp =
            frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : frame->pts;
        // Times count from the stream's own start: with a time base of 1/1000, a stamp of 1500 and
        // a start of 500 give 1.0 second. A frame without any stamp gets 0.
        const int64_t start = Stream()->start_time != AV_NOPTS_VALUE ? Stream()->start_time : 0;
        out.time = stamp == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(stamp - start) * av_q2d(Stream()->time_base);
        return out;
    }
};

VideoDecoder::VideoDecoder(std::unique_ptr<audio::MediaInput> input) : state_(std::make_unique<State>()) {
    state_->input = std::move(input);
    state_->stream = state_->input->BestStream(AVMEDIA_TYPE_VIDEO);
    if (state_->stream < 0) throw MediaError(fmt::format("'{}' has no pictures", state_->Name()));
    // One thread: the player's worker. FFmpeg's own frame threads hide their atomics from the thread sanitizer.
    state_->codec = state_->input->OpenDecoder(state_->stream);
}

// Defined here because State must be a complete type where the unique_ptr deletes it.
VideoDecoder::~VideoDecoder() = default;

std::optional<VideoFrame> VideoDecoder::Next() {
    State& s = *state_;
    while (!s.finished) {
        // One packet may yield no picture or several, so the decoder is emptied before more is
        // read.
        const int received = avcodec_receive_frame(s.codec.get(), s.frame);
        if (received == 0) {
            VideoFrame out = s.Convert();
            av_frame_unref(s.frame);
            return out;
        }
        if (received == AVERROR_EOF) {
            s.finished = true;
            break;
        }
        if (received != AVERROR(EAGAIN))
            throw MediaError(fmt::format("'{}' is damaged: {}", s.Name(), AvErrorText(received)));
        // The decoder asks for more but the file has none left, so this is the end.
        if (s.draining) {
            s.finished = true;
            break;
        }
        const int read = av_read_frame(s.input->Format(), s.packet);
        if (read == AVERROR_EOF) {
            s.draining = true;
            // A null packet tells the decoder that no more input comes, and makes it release the
            // pictures it held back for reordering or delay.
            avcodec_send_packet(s.codec.get(), nullptr);
            continue;
        }
        if (read < 0) throw MediaError(fmt::format("'{}' is damaged: {}", s.Name(), AvErrorText(read)));
        // Packets of other streams, such as sound, are dropped. Both branches unreference the
        // packet, as av_read_frame hands over a new reference each time.
        if (s.packet->stream_index == s.stream) {
            const int sent = avcodec_send_packet(s.codec.get(), s.packet);
            av_packet_unref(s.packet);
            if (sent < 0 && sent != AVERROR(EAGAIN)) {
                throw MediaError(fmt::format("'{}' is damaged: {}", s.Name(), AvErrorText(sent)));
            }
        } else {
            av_packet_unref(s.packet);
        }
    }
    return std::nullopt;
}

void VideoDecoder::Seek(double seconds) {
    State& s = *state_;
    const AVStream* stream = s.Stream();
    const int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    // Negative seconds count as 0. With a time base of 1/1000 and a start of 500, 2.5 seconds
    // becomes 3000.
    const auto target = start + static_cast<int64_t>(std::max(0.0, seconds) / av_q2d(stream->time_base));
    if (const int code = av_seek_frame(s.input->Format(), s.stream, target, AVSEEK_FLAG_BACKWARD); code < 0) {
        throw MediaError(fmt::format("'{}' cannot seek: {}", s.Name(), AvErrorText(code)));
    }
    // Drops pictures from the old position and lets a drained decoder take packets again. The next
    // pictures may be earlier than the time asked for, as decoding restarts at a key picture.
    avcodec_flush_buffers(s.codec.get());
    s.draining = s.finished = false;
}

int VideoDecoder::Width() const {
    return state_->codec->width;
}

int VideoDecoder::Height() const {
    return state_->codec->height;
}

// Prefers the stream's own length, in its time base, then the whole file's, which FFmpeg gives in
// units of 1/AV_TIME_BASE second.
double VideoDecoder::Duration() const {
    const AVStream* stream = state_->Stream();
    if (stream->duration != AV_NOPTS_VALUE) return static_cast<double>(stream->duration) * av_q2d(stream->time_base);
    const int64_t whole = state_->input->Format()->duration;
    return whole == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(whole) / AV_TIME_BASE;
}

double VideoDecoder::FrameDuration() const {
    const AVRational rate = state_->Stream()->avg_frame_rate;
    // The inverse of the average rate: 30000/1001 gives about 0.0334 seconds. An unknown rate has
    // a zero in it, so the default stands in rather than a division by zero.
    return rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : kDefaultFrameDuration;
}

}  // namespace zv::video
