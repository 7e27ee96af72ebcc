/*
 * Turns a media input into one clip of interleaved stereo floats at the mixer's rate. DecodeAudio
 * and DecodeAudioFile differ only in how they open the input; both run through Decode, which turns
 * exceptions into a DecodeError, while DecodeSoundTrack lets them pass to its caller.
 * SoundTrackReader does the work: packets go from the container to the codec, decoded frames go to
 * the resampler, and what comes out is appended to one growing vector that becomes the clip.
 */
#include "engine/audio/audio_decoder.h"

#include "base/log.h"
#include "engine/audio/audio_format.h"
#include "engine/audio/media_input.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <fmt/format.h>

namespace zv::audio {
namespace {

// Longer sounds are refused rather than filling memory: a song is minutes, not hours.
constexpr Frames kMaxClipFrames = Frames{30} * 60 * kSampleRate;

// FFmpeg's free functions take a pointer's address to null it; in these deleters that is only
// their own copy.
struct PacketDeleter {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct ResamplerDeleter {
    void operator()(SwrContext* swr) const { swr_free(&swr); }
};

// Good for one ReadAll, which uses up the input and moves the samples out. It keeps a reference to
// the input, which must outlive it.
class SoundTrackReader {
public:
    SoundTrackReader(MediaInput& input, int stream)
        : input_(input), stream_(stream), codec_(input.OpenDecoder(stream)) {
        AVChannelLayout inLayout{};
        // A stream may state a channel count without an order, or no count at all. The resampler
        // needs a definite layout, so the default one for that count stands in, with at least one
        // channel.
        if (codec_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || codec_->ch_layout.nb_channels == 0) {
            av_channel_layout_default(&inLayout, std::max(1, codec_->ch_layout.nb_channels));
        } else {
            av_channel_layout_copy(&inLayout, &codec_->ch_layout);
        }
        AVChannelLayout outLayout{};
        av_channel_layout_default(&outLayout, kChannels);
        SwrContext* swr = nullptr;
        const int code = swr_alloc_set_opts2(&swr, &outLayout, AV_SAMPLE_FMT_FLT, kSampleRate, &inLayout,
                                             codec_->sample_fmt, codec_->sample_rate, 0, nullptr);
        // Read before the uninit below, which resets the channel count to 0.
        const bool mono = inLayout.nb_channels == 1;
        av_channel_layout_uninit(&inLayout);
        av_channel_layout_uninit(&outLayout);
        // Owned from here on, so the throw below frees it.
        resampler_.reset(swr);
        // A mono sound is the same sound on both sides, not a centre channel lowered by 3 dB.
        static constexpr double kMonoToStereo[kChannels] = {1.0, 1.0};
        // The matrix has to be set before swr_init. With it a mono sample of 0.5 becomes 0.5 left
        // and 0.5 right.
        if (code >= 0 && mono) swr_set_matrix(swr, kMonoToStereo, 1);
        if (code < 0 || swr_init(swr) < 0) {
            throw MediaError(fmt::format("'{}': its sound ({} Hz, {} channels) cannot be converted", input.Name(),
                                         codec_->sample_rate, codec_->ch_layout.nb_channels));
        }
    }

    std::vector<float> ReadAll() {
        std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
        while (true) {
            const int code = av_read_frame(input_.Format(), packet.get());
            if (code == AVERROR_EOF) break;
            if (code < 0) throw MediaError(fmt::format("'{}' is damaged: {}", input_.Name(), AvErrorText(code)));
            if (packet->stream_index == stream_) Send(packet.get());
            // The one packet is reused for every read, so its data is let go even when it belonged
            // to another stream.
            av_packet_unref(packet.get());
        }
        // A null packet tells the codec that no more input comes, so it hands out the frames it
        // held back. This must precede the resampler's flush, which would otherwise miss them.
        Send(nullptr);
        Convert(nullptr, 0);  // what the resampler still holds
        if (samples_.empty()) throw MediaError(fmt::format("'{}' holds no sound", input_.Name()));
        return std::move(samples_);
    }

private:
    // Takes every frame the codec has ready before returning, so the next send finds room. A send
    // refused with EAGAIN would be reported as damage here.
    void Send(const AVPacket* packet) {
        if (const int code = avcodec_send_packet(codec_.get(), packet); code < 0 && code != AVERROR_EOF) {
            throw MediaError(fmt::format("'{}' is damaged: {}", input_.Name(), AvErrorText(code)));
        }
        while (true) {
            const int code = avcodec_receive_frame(codec_.get(), frame_.get());
            if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return;
            if (code < 0) throw MediaError(fmt::format("'{}' is damaged: {}", input_.Name(), AvErrorText(code)));
            // extended_data has one pointer per channel for planar sound, also beyond the eight
            // that the frame's data array holds.
            Convert(const_cast<const uint8_t**>(frame_->extended_data), frame_->nb_samples);
            av_frame_unref(frame_.get());
        }
    }

    // Appends in place: the vector grows by the most frames the resampler may give, then shrinks
    // to what it gave. With 2000 floats held, room for 500 frames and 480 made, it goes to 3000
    // and back to 2960.
    void Convert(const uint8_t** in, int inFrames) {
        const int room = swr_get_out_samples(resampler_.get(), inFrames);
        if (room <= 0) return;
        const std::size_t start = samples_.size();
        // Tested before the memory is taken, and against the upper bound, so the vector never
        // holds more than 86,400,000 frames, about 691 MB.
        if (static_cast<Frames>(start / kChannels) + room > kMaxClipFrames) {
            throw MediaError(
                fmt::format("'{}' is longer than {} minutes", input_.Name(), kMaxClipFrames / kSampleRate / 60));
        }
        samples_.resize(start + static_cast<std::size_t>(room) * kChannels);
        auto* out = reinterpret_cast<uint8_t*>(samples_.data() + start);
        const int made = swr_convert(resampler_.get(), &out, room, in, inFrames);
        if (made < 0) throw MediaError(fmt::format("'{}': {}", input_.Name(), AvErrorText(made)));
        samples_.resize(start + static_cast<std::size_t>(made) * kChannels);
    }

    MediaInput& input_;
    int stream_;
    CodecContextPtr codec_;
    std::unique_ptr<SwrContext, ResamplerDeleter> resampler_;
    std::unique_ptr<AVFrame, FrameDeleter> frame_{av_frame_alloc()};
    std::vector<float> samples_;
};

// `open` runs inside the try, so a file that cannot be opened ends as a DecodeError too.
DecodeResult Decode(const std::string& name, const auto& open) {
    try {
        auto input = open();
        return DecodeSoundTrack(*input);
    } catch (const MediaError& error) {
        log::Error("Sound not loaded: {}", error.what());
        return DecodeError{error.what()};
    } catch (const std::exception&) {  // out of memory, in all likelihood
        log::Error("Sound not loaded: '{}' does not fit in memory", name);
        return DecodeError{fmt::format("'{}' does not fit in memory", name)};
    }
}

}  // namespace

// Reads the input through to its end, dropping packets of other streams on the way.
ClipPtr DecodeSoundTrack(MediaInput& input) {
    const int stream = input.BestStream(AVMEDIA_TYPE_AUDIO);
    if (stream < 0) throw MediaError(fmt::format("'{}' has no sound stream", input.Name()));
    SoundTrackReader reader(input, stream);
    return std::make_shared<const AudioClip>(input.Name(), reader.ReadAll());
}

DecodeResult DecodeAudio(std::shared_ptr<const std::vector<std::byte>> bytes, std::string name) {
    // `name` is passed on without a move because Decode still reads it for its messages.
    return Decode(name, [&] { return std::make_unique<MediaInput>(std::move(bytes), name); });
}

DecodeResult DecodeAudioFile(const std::filesystem::path& path) {
    return Decode(path.string(), [&] { return std::make_unique<MediaInput>(path); });
}

}  // namespace zv::audio
