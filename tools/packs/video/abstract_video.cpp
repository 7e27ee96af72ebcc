/*
 * Turns a recipe text into a looping VP8 video held in memory, and decodes such bytes again to
 * measure them. ParseVideoRecipe checks the ranges that the drawing and encoding rely on;
 * RenderVideo then draws each frame on one Cairo surface, converts it to YUV, and passes it
 * through encoder and muxer into a byte buffer. ProbeVideo runs the opposite way and counts the
 * frames that really decode. The drawing depends only on the recipe and a noise table filled from
 * its seed, and the encoder runs on one thread with bit-exact flags, so that output can be
 * repeated.
 */
#include "packs/video/abstract_video.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cairo.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>

#include "packs/media/ffmpeg_io.h"

namespace zv::packs {
namespace {

constexpr int kLargestWidth = 1920;
constexpr int kLargestHeight = 1080;
constexpr double kPi = 3.14159265358979323846;
// DrawFrame draws bars for whatever is not one of the other three, so a name added here needs its
// own branch there.
constexpr const char* kStyles[] = {"rings", "tunnel", "drift", "bars"};

using media::Check;
using media::CodecDeleter;
using media::FrameDeleter;
using media::InputDeleter;
using media::OutputDeleter;
using media::PacketDeleter;
using media::ScaleDeleter;
using Bytes = media::MemoryFile;

// The form is checked in full first because stoul would accept a sign or stop quietly at a bad
// digit. The exception carries no line; ParseVideoRecipe catches it and adds one. "#5F1AF5" gives
// 95/255, 26/255 and 245/255, about 0.37, 0.10 and 0.96.
std::array<double, 3> ParseColour(const std::string& word) {
    if (word.size() != 7 || word[0] != '#' ||
        !std::all_of(word.begin() + 1, word.end(), [](unsigned char c) { return std::isxdigit(c) != 0; })) {
        throw std::invalid_argument("a colour is #RRGGBB");
    }
    const unsigned long value = std::stoul(word.substr(1), nullptr, 16);
    return {((value >> 16) & 255) / 255.0, ((value >> 8) & 255) / 255.0, (value & 255) / 255.0};
}

// One light colour by index, cycling through the lights after the background.
const std::array<double, 3>& Light(const VideoRecipe& r, std::size_t i) {
    // With four colours, indices 0, 1, 2, 3 pick entries 1, 2, 3, 1. There must be at least two
    // colours, or the remainder would divide by zero.
    return r.colors[1 + i % (r.colors.size() - 1)];
}

// The colour stays the same from centre to rim and only the opacity falls to 0, so the disc has no
// visible edge.
void Glow(cairo_t* c, double x, double y, double radius, const std::array<double, 3>& colour, double alpha) {
    cairo_pattern_t* glow = cairo_pattern_create_radial(x, y, 0, x, y, radius);
    cairo_pattern_add_color_stop_rgba(glow, 0, colour[0], colour[1], colour[2], alpha);
    cairo_pattern_add_color_stop_rgba(glow, 1, colour[0], colour[1], colour[2], 0);
    cairo_set_source(c, glow);
    cairo_arc(c, x, y, radius, 0, 2 * kPi);
    cairo_fill(c);
    // The context holds its own reference to the pattern; this releases the one made above, which
    // would otherwise leak with every glow.
    cairo_pattern_destroy(glow);
}

// Every style loops: what it draws at the last frame runs on into the first.
void DrawFrame(cairo_t* c, const VideoRecipe& r, double t, const std::vector<double>& noise) {
    // `u`, the shorter side, scales radii and line widths so that they keep their proportions in
    // wide and tall pictures alike.
    const double w = r.width, h = r.height, u = std::min(w, h);
    const auto& bg = r.colors[0];
    cairo_set_source_rgb(c, bg[0], bg[1], bg[2]);
    cairo_paint(c);
    // Motion must complete whole cycles as this goes from 0 to 1, or the picture jumps where the
    // video repeats.
    const double phase = t / r.seconds;  // 0 to 1 over the video
    Glow(c, w * (0.5 + 0.25 * std::sin(2 * kPi * phase)), h * 0.45, u * 0.9, Light(r, 0), 0.28);
    if (r.style == "rings") {
        for (int k = 0; k < 10; ++k) {
            // Each ring grows out twice per video, the ten spaced evenly. Ring 3 at phase 0.25 has
            // 0.3 + 0.5 = 0.8: a radius of 0.65 u and an opacity of 0.18. The opacity nears 0 as
            // `grow` nears 1, which hides the jump back to the centre.
            const double grow = std::fmod(k / 10.0 + phase * 2, 1.0);
            const auto& col = Light(r, static_cast<std::size_t>(k));
            cairo_set_source_rgba(c, col[0], col[1], col[2], (1 - grow) * 0.9);
            cairo_set_line_width(c, u * (0.004 + 0.01 * (1 - grow)));
            // Neighbouring rings turn in opposite directions, one full turn each per video. Noise
            // 0 to 9 sets where they start, 10 to 19 how long the arcs are.
            const double start = noise[static_cast<std::size_t>(k)] * 2 * kPi + phase * 2 * kPi * (k % 2 ? 1 : -1);
            cairo_arc(c, w / 2, h / 2, u * (0.05 + grow * 0.75), start,
                      start + kPi * (1.2 + noise[static_cast<std::size_t>(k) + 10]));
            cairo_stroke(c);
        }
        Glow(c, w / 2, h / 2, u * 0.12, {1, 1, 1}, 0.9);
    } else if (r.style == "tunnel") {
        for (int k = 0; k < 14; ++k) {
            const double z = std::fmod(k / 14.0 + phase * 3, 1.0);  // 0 far, 1 near
            // The power makes frames speed up as they come near. The scale runs from 0.04 to 1.14
            // of the picture, so a frame has left the view before it starts again at the far end,
            // where it is transparent.
            const double s = 0.04 + std::pow(z, 2.2) * 1.1;
            const auto& col = Light(r, static_cast<std::size_t>(k));
            cairo_set_source_rgba(c, col[0], col[1], col[2], std::min(1.0, z * 1.6) * 0.85);
            cairo_set_line_width(c, 1 + z * u * 0.008);
            cairo_rectangle(c, w / 2 - w * s / 2, h / 2 - h * s / 2, w * s, h * s);
            cairo_stroke(c);
        }
        cairo_set_source_rgba(c, 1, 1, 1, 0.25);
        cairo_set_line_width(c, 1.5);
        for (int k = 0; k < 8; ++k) {
            // The eight spokes stand 45 degrees apart and turn by just 45 degrees over the video,
            // so each ends where the next one began.
            const double a = k * kPi / 4 + phase * 2 * kPi / 8;
            cairo_move_to(c, w / 2, h / 2);
            cairo_line_to(c, w / 2 + std::cos(a) * w, h / 2 + std::sin(a) * w);
        }
        // All spokes are one path and one stroke, so their overlap at the centre is not painted
        // several times over.
        cairo_stroke(c);
    } else if (r.style == "drift") {
        // Each dot reads four noise values, 60 apart: place across, laps, height and size. They
        // use entries 0 to 239 of 256, so more dots need a wider spacing and a larger table.
        for (std::size_t k = 0; k < 60; ++k) {
            const double laps = 1.0 + std::floor(noise[k + 60] * 2.0);  // whole laps, so the drift loops
            // With noise 0.5, a width of 960 and one lap, phase 0.75 gives 480 + 720 = 1200,
            // wrapped to 240.
            const double x = std::fmod(noise[k] * w + phase * w * laps, w);
            const double y = h * noise[k + 120] + std::sin(2 * kPi * (phase + noise[k])) * h * 0.04;
            const double size = u * (0.004 + 0.012 * noise[k + 180]);
            const auto& col = Light(r, k);
            Glow(c, x, y, size * 4, col, 0.35);
            cairo_set_source_rgba(c, col[0], col[1], col[2], 0.95);
            cairo_arc(c, x, y, size, 0, 2 * kPi);
            cairo_fill(c);
        }
    } else {  // bars: a spectrum that breathes
        const int bars = 48;
        const double barWidth = w / bars;
        for (int k = 0; k < bars; ++k) {
            double level = 0;
            // Three sines of 2, 4 and 6 cycles per video, each weaker than the last. Their weights
            // 1 + 1/2 + 1/3 sum to about 1.83, so dividing by 1.84 below keeps the result within
            // -1 to 1.
            for (int p = 1; p <= 3; ++p)
                level +=
                    std::sin(2 * kPi * (phase * p * 2 + noise[static_cast<std::size_t>(k + p * 7) % noise.size()])) / p;
            // The last factor tapers the spectrum from 1 at the middle bar to 0.5 at the left
            // edge. `level` stays between 0.15 and 0.5, and as a bar reaches that far both up and
            // down, the tallest just fills the height.
            level = 0.15 + 0.35 * (0.5 + 0.5 * level / 1.84) * (1 - std::abs(k - bars / 2.0) / bars);
            // Integer division gives each run of 12 bars one light.
            const auto& col = Light(r, static_cast<std::size_t>(k / 12));
            cairo_set_source_rgba(c, col[0], col[1], col[2], 0.9);
            cairo_rectangle(c, k * barWidth + barWidth * 0.15, h / 2 - h * level, barWidth * 0.7, h * level * 2);
            cairo_fill(c);
        }
    }
}

}  // namespace

int VideoRecipe::Frames() const {
    // Rounded to the nearest whole frame: 8 s at 30 fps is 240, 0.51 s at 12 fps is 6.
    return std::max(1, static_cast<int>(std::lround(seconds * fps)));
}

// Reads line by line and stops at the first fault. A repeated setting replaces the earlier one,
// and omitted settings keep their defaults, except colors, which has none and so must be given.
// Ranges are checked after the last line, when all values are known.
VideoRecipe ParseVideoRecipe(std::string_view text, const std::string& where) {
    VideoRecipe recipe;
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // A comment is a '#' standing alone before a space; "#5F1AF5" is a colour.
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '#' && (i == 0 || line[i - 1] == ' ') && (i + 1 == line.size() || line[i + 1] == ' ')) {
                line.erase(i);
                break;
            }
        }
        std::istringstream words(line);
        std::string key;
        if (!(words >> key)) continue;
        const auto fail = [&](std::string_view what) {
            throw std::runtime_error(where.empty() ? fmt::format("line {}: {}", number, what)
                                                   : fmt::format("{}:{}: {}", where, number, what));
        };
        // Only ParseColour's exception is meant to be caught. What `fail` throws is a
        // runtime_error, which passes this handler with its message unchanged.
        try {
            if (key == "size") {
                if (!(words >> recipe.width >> recipe.height)) fail("size takes a width and a height");
            } else if (key == "fps") {
                if (!(words >> recipe.fps)) fail("fps takes a number");
            } else if (key == "seconds") {
                if (!(words >> recipe.seconds)) fail("seconds takes a number");
            } else if (key == "style") {
                words >> recipe.style;
                if (std::none_of(std::begin(kStyles), std::end(kStyles),
                                 [&](const char* s) { return recipe.style == s; })) {
                    fail("style is rings, tunnel, drift or bars");
                }
            } else if (key == "seed") {
                if (!(words >> recipe.seed)) fail("seed takes a whole number");
            } else if (key == "colors") {
                // Without this a second colors line would add to the first.
                recipe.colors.clear();
                for (std::string word; words >> word;) recipe.colors.push_back(ParseColour(word));
            } else {
                fail(fmt::format("unknown setting '{}'", key));
            }
        } catch (const std::invalid_argument&) {
            fail("a colour is #RRGGBB");
        }
    }
    // The checks below concern the recipe as a whole, so this version names no line.
    const auto fail = [&](std::string_view what) {
        throw std::runtime_error(where.empty() ? std::string(what) : fmt::format("{}: {}", where, what));
    };
    // Even sides are needed because YUV 4:2:0 stores colour at half the width and half the height.
    if (recipe.width < 16 || recipe.height < 16 || recipe.width > kLargestWidth || recipe.height > kLargestHeight ||
        recipe.width % 2 != 0 || recipe.height % 2 != 0) {
        fail(fmt::format("the size must be even and within 16 x 16 to {} x {}", kLargestWidth, kLargestHeight));
    }
    if (recipe.fps < 12 || recipe.fps > 60) fail("fps must lie in 12 to 60");
    // Written as a negated range so that a NaN, which fails every comparison, is refused too.
    if (!(recipe.seconds >= 0.5 && recipe.seconds <= 120)) fail("seconds must lie in 0.5 to 120");
    if (recipe.colors.size() < 2 || recipe.colors.size() > 5) fail("colors needs a background and 1 to 4 lights");
    return recipe;
}

// Expects a recipe that ParseVideoRecipe has accepted. The locals are destroyed in reverse order,
// so the muxer goes before the io it writes through, and the io before the byte buffer.
std::string RenderVideo(const VideoRecipe& recipe, const std::string& where) {
    media::QuietFfmpeg();
    const AVCodec* codec = avcodec_find_encoder_by_name("libvpx");
    if (!codec) throw std::runtime_error(fmt::format("{}: this FFmpeg has no VP8 encoder", where));
    std::unique_ptr<AVCodecContext, CodecDeleter> encoder(avcodec_alloc_context3(codec));
    encoder->width = recipe.width;
    encoder->height = recipe.height;
    encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick is one frame, which lets the frame index serve as the timestamp.
    encoder->time_base = {1, recipe.fps};
    encoder->framerate = {recipe.fps, 1};
    // A key frame comes at least every two seconds.
    encoder->gop_size = recipe.fps * 2;
    // One bit for every 12 pixels: 960 x 540 at 30 fps gives 1,296,000 bits per second.
    encoder->bit_rate = static_cast<int64_t>(recipe.width) * recipe.height * recipe.fps / 12;
    encoder->thread_count = 1;  // one thread: the same frames give the same bytes
    encoder->flags |= AV_CODEC_FLAG_BITEXACT;
    av_opt_set(encoder->priv_data, "deadline", "good", 0);
    av_opt_set_int(encoder->priv_data, "cpu-used", 4, 0);
    av_opt_set_int(encoder->priv_data, "auto-alt-ref", 0, 0);

    Bytes bytes;
    auto io = media::MakeIo(bytes, true);
    AVFormatContext* rawOutput = nullptr;
    Check(avformat_alloc_output_context2(&rawOutput, nullptr, "webm", nullptr), "webm muxer");
    std::unique_ptr<AVFormatContext, OutputDeleter> output(rawOutput);
    // This must happen before avcodec_open2, since the encoder decides on opening where its
    // headers go.
    if (output->oformat->flags & AVFMT_GLOBALHEADER) encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    Check(avcodec_open2(encoder.get(), codec, nullptr), "opening the VP8 encoder");
    output->pb = io.get();
    output->flags |= AVFMT_FLAG_BITEXACT | AVFMT_FLAG_CUSTOM_IO;
    AVStream* stream = avformat_new_stream(output.get(), nullptr);
    Check(avcodec_parameters_from_context(stream->codecpar, encoder.get()), "stream parameters");
    // Only a suggestion: writing the header may replace it with the container's own unit, which is
    // why `drain` rescales every packet.
    stream->time_base = encoder->time_base;
    Check(avformat_write_header(output.get(), nullptr), "webm header");

    std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
    // Takes out every packet the encoder has ready. EAGAIN means it wants more frames and EOF that
    // it is fully flushed; both are normal ends.
    const auto drain = [&] {
        while (true) {
            const int code = avcodec_receive_packet(encoder.get(), packet.get());
            if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return;
            Check(code, "encoding");
            // WebM counts in milliseconds, so at 30 fps frame 30 moves from 30 to 1000.
            av_packet_rescale_ts(packet.get(), encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // The muxer takes over the packet's data and leaves the packet blank, ready for the
            // next round.
            Check(av_interleaved_write_frame(output.get(), packet.get()), "writing webm");
        }
    };

    std::mt19937 random(recipe.seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Drawn once and shared by all frames; fresh values per frame would make the shapes flicker.
    // DrawFrame uses fixed positions in this table, so its size and fill order are part of how a
    // seed looks.
    std::vector<double> noise(256);
    for (double& n : noise) n = unit(random);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, recipe.width, recipe.height);
    const auto releaseSurface =
        std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>(surface, cairo_surface_destroy);
    cairo_t* cairo = cairo_create(surface);
    const auto releaseCairo = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>(cairo, cairo_destroy);
    // Cairo's RGB24 keeps 32 bits per pixel with the top byte unused, which on a little-endian
    // machine lies in memory as blue, green, red, filler: the BGR0 named here.
    std::unique_ptr<SwsContext, ScaleDeleter> scale(
        sws_getContext(recipe.width, recipe.height, AV_PIX_FMT_BGR0, recipe.width, recipe.height, AV_PIX_FMT_YUV420P,
                       SWS_BILINEAR | SWS_BITEXACT, nullptr, nullptr, nullptr));
    if (!scale) throw std::runtime_error(fmt::format("{}: no colour conversion for this size", where));
    std::unique_ptr<AVFrame, FrameDeleter> frame(av_frame_alloc());
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = recipe.width;
    frame->height = recipe.height;
    // The buffer is sized from format, width and height, so those must be set first.
    Check(av_frame_get_buffer(frame.get(), 0), "frame buffer");
    for (int i = 0; i < recipe.Frames(); ++i) {
        DrawFrame(cairo, recipe, static_cast<double>(i) / recipe.fps, noise);
        // Cairo may still hold back drawing; flushing completes it before the pixels are read
        // directly.
        cairo_surface_flush(surface);
        const uint8_t* source[] = {cairo_image_surface_get_data(surface)};
        const int stride[] = {cairo_image_surface_get_stride(surface)};
        // The encoder may still refer to the previous picture's buffer. In that case the frame
        // gets a new one instead of being overwritten.
        Check(av_frame_make_writable(frame.get()), "frame buffer");
        sws_scale(scale.get(), source, stride, 0, recipe.height, frame->data, frame->linesize);
        frame->pts = i;
        Check(avcodec_send_frame(encoder.get(), frame.get()), "encoding");
        // Emptying the encoder after each frame keeps it ready to accept the next one.
        drain();
    }
    // A null frame marks the end. The encoder then gives up the packets it was holding, which the
    // last `drain` writes.
    Check(avcodec_send_frame(encoder.get(), nullptr), "flushing the encoder");
    drain();
    Check(av_write_trailer(output.get()), "webm trailer");
    // Pushes what the io layer still buffers into `bytes`; the move below must come after it, or
    // the end of the file could be missing.
    avio_flush(io.get());
    return std::move(bytes.data);
}

std::string VideoEncoderVersion() {
    // The muxer's library is named as well because it shapes the bytes too. Both names are macros,
    // fixed when this is compiled.
    return fmt::format("{} {}", LIBAVCODEC_IDENT, LIBAVFORMAT_IDENT);
}

// Counts frames by decoding them rather than trusting the container's figures. Works on its own
// copy of the data.
VideoProbe ProbeVideo(std::string_view data) {
    media::QuietFfmpeg();
    Bytes bytes{std::string(data)};
    auto io = media::MakeIo(bytes, false);
    AVFormatContext* rawInput = avformat_alloc_context();
    rawInput->pb = io.get();
    rawInput->flags |= AVFMT_FLAG_CUSTOM_IO;
    // On failure avformat_open_input frees the context itself, so the owning pointer is made only
    // after success; made earlier, it would free it twice.
    if (const int code = avformat_open_input(&rawInput, nullptr, nullptr, nullptr); code < 0) {
        throw std::runtime_error(fmt::format("not a video: {}", media::AvError(code)));
    }
    std::unique_ptr<AVFormatContext, InputDeleter> input(rawInput);
    Check(avformat_find_stream_info(input.get(), nullptr), "reading the stream");
    // The result is either a stream index or a negative error code, so it is checked before it is
    // used as an index.
    const int streamIndex = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    Check(streamIndex, "finding the video stream");
    const AVCodecParameters* parameters = input->streams[streamIndex]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    if (!codec) throw std::runtime_error("no decoder for this stream");
    std::unique_ptr<AVCodecContext, CodecDeleter> decoder(avcodec_alloc_context3(codec));
    Check(avcodec_parameters_to_context(decoder.get(), parameters), "decoder parameters");
    Check(avcodec_open2(decoder.get(), codec, nullptr), "opening the decoder");
    VideoProbe probe{.width = decoder->width, .height = decoder->height, .frames = 0, .codec = codec->name};
    std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameDeleter> frame(av_frame_alloc());
    const auto drain = [&] {
        while (avcodec_receive_frame(decoder.get(), frame.get()) >= 0) {
            ++probe.frames;
            av_frame_unref(frame.get());
        }
    };
    while (av_read_frame(input.get(), packet.get()) >= 0) {
        // Packets of other streams, such as sound, are skipped but must still be released below.
        if (packet->stream_index == streamIndex) Check(avcodec_send_packet(decoder.get(), packet.get()), "decoding");
        av_packet_unref(packet.get());
        drain();
    }
    // Decoders may hold frames back; without this flush and the last `drain` the count could come
    // out short.
    Check(avcodec_send_packet(decoder.get(), nullptr), "flushing the decoder");
    drain();
    return probe;
}

}  // namespace zv::packs
