/*
 * Encodes samples to an Ogg Opus file held in memory and decodes such a file back, both through
 * FFmpeg's send and receive calls. Each direction opens a codec and a container over a MemoryFile,
 * feeds the codec piece by piece, and after each piece runs a local `drain` that takes whatever
 * the codec has ready. A null frame or packet at the end flushes what the codec still holds back.
 * The two functions share no state.
 */
#include "packs/music/opus_codec.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "packs/media/ffmpeg_io.h"
#include "packs/music/render.h"

namespace zv::packs::music {
namespace {

constexpr int kCompressionLevel = 10;  // the encoder's slowest, best setting; encoding is a small part of a build

using media::Check;
using media::CodecDeleter;
using media::FrameDeleter;
using media::InputDeleter;
using media::MemoryFile;
using media::OutputDeleter;
using media::PacketDeleter;

}  // namespace

std::string EncodeOggOpus(const Pcm& pcm, int bitsPerSecond) {
    media::QuietFfmpeg();
    const AVCodec* codec = avcodec_find_encoder_by_name("libopus");
    if (!codec) throw std::runtime_error("this FFmpeg has no libopus encoder");
    std::unique_ptr<AVCodecContext, CodecDeleter> encoder(avcodec_alloc_context3(codec));
    encoder->sample_rate = kSampleRate;
    encoder->sample_fmt = AV_SAMPLE_FMT_FLT;
    encoder->bit_rate = bitsPerSecond;
    // One tick is one sample, so a frame's pts below is simply the index of its first sample.
    encoder->time_base = {1, kSampleRate};
    encoder->flags |= AV_CODEC_FLAG_BITEXACT;
    av_channel_layout_default(&encoder->ch_layout, 2);
    // The encoder reads its private options when it opens, so both have to be set before
    // avcodec_open2.
    av_opt_set(encoder->priv_data, "application", "audio", 0);
    av_opt_set_int(encoder->priv_data, "compression_level", kCompressionLevel, 0);
    Check(avcodec_open2(encoder.get(), codec, nullptr), "opening the Opus encoder");

    // Locals are destroyed in reverse order: the muxer first, then the io it writes through, then
    // the bytes behind that io.
    MemoryFile bytes;
    auto io = media::MakeIo(bytes, true, false);
    AVFormatContext* rawOutput = nullptr;
    Check(avformat_alloc_output_context2(&rawOutput, nullptr, "ogg", nullptr), "ogg muxer");
    std::unique_ptr<AVFormatContext, OutputDeleter> output(rawOutput);
    output->pb = io.get();
    // Without the bit-exact flag the ogg muxer draws a random stream serial, and equal samples
    // would give different files.
    output->flags |= AVFMT_FLAG_BITEXACT | AVFMT_FLAG_CUSTOM_IO;
    AVStream* stream = avformat_new_stream(output.get(), nullptr);
    Check(avcodec_parameters_from_context(stream->codecpar, encoder.get()), "stream parameters");
    stream->time_base = encoder->time_base;
    Check(avformat_write_header(output.get(), nullptr), "ogg header");

    std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
    // Runs after every send. EAGAIN means the encoder wants more input, EOF that the flush is
    // complete. Emptying the encoder each time keeps it ready to accept the next frame.
    const auto drain = [&] {
        while (true) {
            const int code = avcodec_receive_packet(encoder.get(), packet.get());
            if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return;
            Check(code, "encoding");
            // Writing the header may change the stream's time base, so timestamps are converted
            // rather than passed on as they are.
            av_packet_rescale_ts(packet.get(), encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // This call takes over the packet's reference and leaves the packet blank, so it can
            // be reused without an unref.
            Check(av_interleaved_write_frame(output.get(), packet.get()), "writing ogg");
        }
    };
    // Known only once avcodec_open2 has run.
    const int frameSize = encoder->frame_size;
    std::unique_ptr<AVFrame, FrameDeleter> frame(av_frame_alloc());
    const std::size_t frames = pcm.Frames();
    for (std::size_t start = 0; start < frames; start += static_cast<std::size_t>(frameSize)) {
        // The av_frame_unref at the end of each round clears these fields along with the buffer,
        // so they are set anew each time.
        frame->nb_samples = frameSize;
        frame->format = AV_SAMPLE_FMT_FLT;
        frame->sample_rate = kSampleRate;
        Check(av_channel_layout_copy(&frame->ch_layout, &encoder->ch_layout), "layout");
        Check(av_frame_get_buffer(frame.get(), 0), "frame buffer");
        auto* out = reinterpret_cast<float*>(frame->data[0]);
        // The last frame is filled up with silence: with a frame size of 960, 2500 input frames
        // become three encoder frames, the third holding 580 real frames and 380 of zeros.
        const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(frameSize), frames - start);
        std::memcpy(out, pcm.samples.data() + start * 2, count * 2 * sizeof(float));
        std::fill(out + count * 2, out + static_cast<std::size_t>(frameSize) * 2, 0.0f);
        frame->pts = static_cast<int64_t>(start);
        Check(avcodec_send_frame(encoder.get(), frame.get()), "encoding");
        av_frame_unref(frame.get());
        drain();
    }
    Check(avcodec_send_frame(encoder.get(), nullptr), "flushing the encoder");
    drain();
    Check(av_write_trailer(output.get()), "ogg trailer");
    // Pushes what the io still buffers into `bytes` before its data is moved out.
    avio_flush(io.get());
    return std::move(bytes.data);
}

Pcm DecodeAudio(std::string_view bytes) {
    media::QuietFfmpeg();
    MemoryFile file{std::string(bytes)};
    auto io = media::MakeIo(file, false);
    AVFormatContext* rawInput = avformat_alloc_context();
    rawInput->pb = io.get();
    rawInput->flags |= AVFMT_FLAG_CUSTOM_IO;
    // On failure avformat_open_input frees the context itself, so the owning pointer takes it only
    // after success.
    if (const int code = avformat_open_input(&rawInput, nullptr, nullptr, nullptr); code < 0) {
        throw std::runtime_error(fmt::format("not an audio file: {}", media::AvError(code)));
    }
    std::unique_ptr<AVFormatContext, InputDeleter> input(rawInput);
    Check(avformat_find_stream_info(input.get(), nullptr), "reading the stream");
    const int streamIndex = av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    Check(streamIndex, "finding the audio stream");
    const AVCodecParameters* parameters = input->streams[streamIndex]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    if (!codec) throw std::runtime_error("no decoder for this stream");
    std::unique_ptr<AVCodecContext, CodecDeleter> decoder(avcodec_alloc_context3(codec));
    Check(avcodec_parameters_to_context(decoder.get(), parameters), "decoder parameters");
    Check(avcodec_open2(decoder.get(), codec, nullptr), "opening the decoder");
    // Pcm carries no rate or channel count, and the loop below reads exactly two channels, so
    // other audio is refused instead of converted.
    if (decoder->sample_rate != kSampleRate || decoder->ch_layout.nb_channels != 2) {
        throw std::runtime_error("expected 48 kHz stereo");
    }

    Pcm pcm;
    std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameDeleter> frame(av_frame_alloc());
    const auto drain = [&] {
        while (true) {
            const int code = avcodec_receive_frame(decoder.get(), frame.get());
            if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return;
            Check(code, "decoding");
            const auto format = static_cast<AVSampleFormat>(frame->format);
            for (int i = 0; i < frame->nb_samples; ++i) {
                for (int c = 0; c < 2; ++c) {
                    float value = 0;
                    // Planar audio has one array per channel, the packed formats alternate left
                    // and right in data[0]. 16-bit samples are scaled so that -32768 becomes -1.0.
                    if (format == AV_SAMPLE_FMT_FLTP)
                        value = reinterpret_cast<const float*>(frame->data[c])[i];
                    else if (format == AV_SAMPLE_FMT_FLT)
                        value = reinterpret_cast<const float*>(frame->data[0])[i * 2 + c];
                    else if (format == AV_SAMPLE_FMT_S16)
                        value = reinterpret_cast<const int16_t*>(frame->data[0])[i * 2 + c] / 32768.0f;
                    else
                        throw std::runtime_error("unexpected sample format");
                    pcm.samples.push_back(value);
                }
            }
            av_frame_unref(frame.get());
        }
    };
    while (true) {
        const int code = av_read_frame(input.get(), packet.get());
        if (code == AVERROR_EOF) break;
        Check(code, "reading a packet");
        // Packets of other streams, such as cover art, are read and dropped.
        if (packet->stream_index == streamIndex) Check(avcodec_send_packet(decoder.get(), packet.get()), "decoding");
        av_packet_unref(packet.get());
        drain();
    }
    Check(avcodec_send_packet(decoder.get(), nullptr), "flushing the decoder");
    drain();
    return pcm;
}

}  // namespace zv::packs::music
