// What the music and video encoders share of FFmpeg: error texts, owners of its objects, and files in memory
// that its muxers write to and its demuxers read from.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace zv::packs::media {

[[nodiscard]] std::string AvError(int code);
// Throws "WHAT: the error" for a negative FFmpeg result.
void Check(int code, std::string_view what);
// FFmpeg's notes on stream time stamps are no faults here; real faults come back as error codes.
void QuietFfmpeg();

struct CodecDeleter {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct ScaleDeleter {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};
struct OutputDeleter {
    void operator()(AVFormatContext* f) const { avformat_free_context(f); }
};
struct InputDeleter {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct IoDeleter {
    void operator()(AVIOContext* io) const {
        if (!io) return;
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
};

// A file in memory, read or written from `at`.
struct MemoryFile {
    std::string data;
    std::size_t at = 0;
};

// An I/O context over `file`: written to (`write`) or read from. A seekable one lets a muxer go back and fill in
// lengths and cue points; an unseekable one makes it write straight through, as to a pipe.
[[nodiscard]] std::unique_ptr<AVIOContext, IoDeleter> MakeIo(MemoryFile& file, bool write, bool seekable = true);

}  // namespace zv::packs::media
