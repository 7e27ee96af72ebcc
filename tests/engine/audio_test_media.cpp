/*
 * Turns generated samples and flat grey pictures into real media files by running them through
 * FFmpeg's encoders and a muxer. WriteMedia drives it: each wanted track is created, configured
 * and opened, then the header is written, the frames are encoded and the trailer closes the file.
 * That order is fixed, since the header is built from the parameters of the opened encoders. Both
 * writers hand frames to Drain, which moves finished packets into the container. An FFmpeg call
 * that fails inside Check ends the work with an exception.
 */
#include "engine/audio_test_media.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <random>
#include <stdexcept>

namespace zv::testing {
namespace {

void Check(int code, const char* what) {
    // FFmpeg reports errors as negative codes. Zero and positive values both mean success, so a
    // test for non-zero would reject good calls.
    if (code < 0) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(code, text, sizeof text);
        throw std::runtime_error(std::string(what) + ": " + text);
    }
}

struct Track {
    AVStream* stream = nullptr;
    AVCodecContext* codec = nullptr;
};

// Sends one frame and writes whatever packets are ready, which may be none or several because
// encoders hold frames back. A null frame starts the flush that brings out the held ones, and
// after it the encoder takes no more frames.
void Drain(AVFormatContext* format, Track& track, const AVFrame* frame) {
    Check(avcodec_send_frame(track.codec, frame), "send frame");
    AVPacket* packet = av_packet_alloc();
    while (avcodec_receive_packet(track.codec, packet) == 0) {
        // The muxer may choose its own time base when the header is written. With 1/10 in the
        // encoder and 1/1000 in the stream, picture 3 moves from 3 to 300.
        av_packet_rescale_ts(packet, track.codec->time_base, track.stream->time_base);
        packet->stream_index = track.stream->index;
        // This call takes over the packet's data and leaves the packet blank, so the same one can
        // be received into again.
        Check(av_interleaved_write_frame(format, packet), "write packet");
    }
    av_packet_free(&packet);
}

// Only creates the stream and the encoder context. The caller must set format, rate and time base
// before Open, because they are fixed once the encoder is opened.
Track OpenTrack(AVFormatContext* format, const std::string& name) {
    const AVCodec* codec = avcodec_find_encoder_by_name(name.c_str());
    if (!codec) throw std::runtime_error("no encoder " + name);
    Track track{avformat_new_stream(format, nullptr), avcodec_alloc_context3(codec)};
    return track;
}

void Open(AVFormatContext* format, Track& track) {
    // Has to be set before opening: it makes the encoder put its headers in the context's extra
    // data, from where they are copied into the stream's parameters for containers that store them
    // up front.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) track.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    Check(avcodec_open2(track.codec, track.codec->codec, nullptr), "open encoder");
    Check(avcodec_parameters_from_context(track.stream->codecpar, track.codec), "parameters");
    track.stream->time_base = track.codec->time_base;
}

void WriteSound(AVFormatContext* format, Track& track, const SoundSpec& sound) {
    // PCM encoders report a frame size of 0, meaning any length will do, so 1024 is used. 3000
    // frames then go out as 1024, 1024 and 952.
    const int frameSize = track.codec->frame_size > 0 ? track.codec->frame_size : 1024;
    const int total = static_cast<int>(sound.samples.size()) / sound.channels;
    AVFrame* frame = av_frame_alloc();
    for (int start = 0; start < total; start += frameSize) {
        const int count = std::min(frameSize, total - start);
        // These fields determine how much av_frame_get_buffer allocates, and av_frame_unref clears
        // them, so they are set again on each round.
        frame->nb_samples = count;
        frame->format = track.codec->sample_fmt;
        av_channel_layout_copy(&frame->ch_layout, &track.codec->ch_layout);
        frame->sample_rate = sound.sampleRate;
        Check(av_frame_get_buffer(frame, 0), "sound buffer");
        const float* in = sound.samples.data() + static_cast<std::size_t>(start) * sound.channels;
        // Samples are written interleaved into the first plane, so the encoder's format must be a
        // packed one; whatever isn't 16-bit is written as float.
        for (int i = 0; i < count * sound.channels; ++i) {
            // Without the clamp, a sample above 1 would not fit in 16 bits after scaling by 32767.
            const float v = std::clamp(in[i], -1.0f, 1.0f);
            if (track.codec->sample_fmt == AV_SAMPLE_FMT_S16) {
                reinterpret_cast<int16_t*>(frame->data[0])[i] = static_cast<int16_t>(std::lrint(v * 32767.0f));
            } else {
                reinterpret_cast<float*>(frame->data[0])[i] = v;
            }
        }
        // The time base is one sample, so the start index is itself the timestamp.
        frame->pts = start;
        Drain(format, track, frame);
        av_frame_unref(frame);
    }
    av_frame_free(&frame);
    Drain(format, track, nullptr);
}

void WritePicture(AVFormatContext* format, Track& track, const PictureSpec& picture) {
    AVFrame* frame = av_frame_alloc();
    for (int index = 0; index < picture.frameCount; ++index) {
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = picture.width;
        frame->height = picture.height;
        Check(av_frame_get_buffer(frame, 0), "picture buffer");
        for (int y = 0; y < picture.height; ++y) {
            // Rows are filled one by one because `linesize` can be larger than the width through
            // alignment padding.
            std::fill_n(frame->data[0] + y * frame->linesize[0], picture.width, static_cast<uint8_t>(GreyOfFrame(index)));
        }
        for (int plane = 1; plane < 3; ++plane) {
            for (int y = 0; y < picture.height / 2; ++y) {
                // In 4:2:0 each colour plane has half the width and height, 32 x 24 for a 64 x 48
                // picture, and 128 is the neutral value that leaves only grey.
                std::fill_n(frame->data[plane] + y * frame->linesize[plane], picture.width / 2, uint8_t{128});
            }
        }
        frame->pts = index;
        Drain(format, track, frame);
        av_frame_unref(frame);
    }
    av_frame_free(&frame);
    Drain(format, track, nullptr);
}

}  // namespace

// Gives 40, 77, 114, 151, 188, then 45, as 185 wraps to 5. Neighbours are at least 37 apart, so
// they stay distinguishable after lossy coding, and no level repeats within 180 frames.
int GreyOfFrame(int index) { return 40 + (index * 37) % 180; }

void WriteMedia(const std::filesystem::path& path, const std::string& container, const std::optional<SoundSpec>& sound,
                const std::optional<PictureSpec>& picture) {
    av_log_set_level(AV_LOG_ERROR);
    AVFormatContext* format = nullptr;
    Check(avformat_alloc_output_context2(&format, nullptr, container.c_str(), path.c_str()), "muxer");
    // A track that isn't wanted keeps its null codec, which avcodec_free_context accepts at the
    // end.
    Track video, audio;
    if (picture) {
        video = OpenTrack(format, picture->codec);
        video.codec->width = picture->width;
        video.codec->height = picture->height;
        video.codec->pix_fmt = AV_PIX_FMT_YUV420P;
        video.codec->time_base = AVRational{1, picture->fps};
        video.codec->framerate = AVRational{picture->fps, 1};
        video.codec->bit_rate = 400'000;
        // Asks for a key frame at least every four pictures, so even a ten-picture file has
        // several.
        video.codec->gop_size = 4;
        // An encoder without this option returns an error, which is deliberately not passed to
        // Check.
        av_opt_set(video.codec->priv_data, "deadline", "realtime", 0);
        Open(format, video);
    }
    if (sound) {
        audio = OpenTrack(format, sound->codec);
        audio.codec->sample_rate = sound->sampleRate;
        av_channel_layout_default(&audio.codec->ch_layout, sound->channels);
        // Takes the first format the encoder lists, or 16-bit if it lists none; WriteSound fills
        // its frames to match.
        audio.codec->sample_fmt = audio.codec->codec->sample_fmts ? audio.codec->codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
        audio.codec->time_base = AVRational{1, sound->sampleRate};
        audio.codec->bit_rate = 96'000;
        Open(format, audio);
    }
    Check(avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE), "open file");
    Check(avformat_write_header(format, nullptr), "header");
    // The pictures are all encoded before the sound. The interleaving writer queues packets and
    // orders them by time, and the trailer flushes what is still queued, so it must come before
    // the file is closed.
    if (picture) WritePicture(format, video, *picture);
    if (sound) WriteSound(format, audio, *sound);
    Check(av_write_trailer(format), "trailer");
    avio_closep(&format->pb);
    avcodec_free_context(&video.codec);
    avcodec_free_context(&audio.codec);
    avformat_free_context(format);
}

std::vector<float> Sine(int frames, int channels, float hz, float amplitude, int sampleRate) {
    std::vector<float> samples(static_cast<std::size_t>(frames) * channels);
    for (int f = 0; f < frames; ++f) {
        const float v = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * f / sampleRate));
        for (int c = 0; c < channels; ++c) samples[static_cast<std::size_t>(f) * channels + c] = v;
    }
    return samples;
}

std::vector<std::byte> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration. A file that
    // can't be opened gives an empty vector.
    std::vector<char> chars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::byte> bytes(chars.size());
    std::transform(chars.begin(), chars.end(), bytes.begin(), [](char c) { return static_cast<std::byte>(c); });
    return bytes;
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::byte>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TempFolder::TempFolder() {
    std::random_device random;
    // Two random numbers make it unlikely that test processes running side by side get the same
    // folder.
    path_ = std::filesystem::temp_directory_path() / ("zv-test-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The overload with an error code doesn't throw on a file system error, which matters in a
    // destructor.
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace zv::testing
