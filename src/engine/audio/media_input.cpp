/*
 * Opens sound or video through FFmpeg, from a path or from shared bytes, and builds decoders for
 * single streams. Both constructors end in Open, which calls OpenFormat and closes everything
 * again if it throws. For bytes, FFmpeg pulls data through Memory::Read and Memory::Seek, which
 * share one position, so memory_ must outlive io_, and io_ must outlive format_. FFmpeg's negative
 * codes become MediaError, except in BestStream, which returns -1.
 */
#include "engine/audio/media_input.h"

#include "base/log.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

#include <fmt/format.h>

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <mutex>
#include <string_view>

namespace zv::audio {
namespace {

constexpr int kIoBufferSize = 32 * 1024;

// FFmpeg's own warnings (a file that ends early, a damaged packet) go to the game's log, not to standard error.
void ForwardLibraryLine(void* context, int level, const char* format, va_list args) {
    // Higher levels are less severe in FFmpeg, so info and debug lines stop here.
    if (level > AV_LOG_WARNING) return;
    char line[1024];
    int printPrefix = 1;
    av_log_format_line2(context, level, format, args, line, sizeof line, &printPrefix);
    std::string_view text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    if (!text.empty()) log::Write(log::Level::Warning, text, "ffmpeg");
}

// The callback is global to the process, so it is set once, before an input makes its first FFmpeg
// call.
void RouteLibraryLog() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_callback(&ForwardLibraryLine); });
}

}  // namespace

std::string AvErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

void CodecContextDeleter::operator()(AVCodecContext* context) const {
    avcodec_free_context(&context);
}

struct MediaInput::Memory {
    Bytes bytes;
    int64_t position = 0;

    static int Read(void* opaque, uint8_t* into, int size) {
        auto* self = static_cast<Memory*>(opaque);
        const auto total = static_cast<int64_t>(self->bytes->size());
        // Gives what is left when that is less than asked: at position 90 of 100, a request for 32
        // yields 10, and the next call reports the end.
        const int count = static_cast<int>(std::min<int64_t>(size, total - self->position));
        if (count <= 0) return AVERROR_EOF;
        std::memcpy(into, self->bytes->data() + self->position, static_cast<std::size_t>(count));
        self->position += count;
        return count;
    }

    static int64_t Seek(void* opaque, int64_t offset, int whence) {
        auto* self = static_cast<Memory*>(opaque);
        const auto total = static_cast<int64_t>(self->bytes->size());
        // AVSEEK_SIZE asks for the total size and must not move the position.
        if (whence & AVSEEK_SIZE) return total;
        int64_t target = 0;
        switch (whence & ~AVSEEK_FORCE) {
            case SEEK_SET: target = offset; break;
            case SEEK_CUR: target = self->position + offset; break;
            case SEEK_END: target = total + offset; break;
            default: return AVERROR(EINVAL);
        }
        // The end itself is a valid target, where the next Read reports the end; a refused seek
        // leaves the position as it was.
        if (target < 0 || target > total) return AVERROR(EINVAL);
        self->position = target;
        return target;
    }
};

MediaInput::MediaInput(Bytes bytes, std::string name) : name_(std::move(name)) {
    RouteLibraryLog();
    if (!bytes || bytes->empty()) throw MediaError(fmt::format("'{}' is empty", name_));
    memory_ = std::make_unique<Memory>(Memory{.bytes = std::move(bytes)});
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
    io_ = avio_alloc_context(buffer, kIoBufferSize, 0, memory_.get(), &Memory::Read, nullptr, &Memory::Seek);
    if (!io_) {
        // No context took the buffer over, so it must be freed by hand.
        av_free(buffer);
        throw MediaError(fmt::format("'{}': out of memory", name_));
    }
    format_ = avformat_alloc_context();
    if (!format_) {
        Close();
        throw MediaError(fmt::format("'{}': out of memory", name_));
    }
    format_->pb = io_;
    // Tells FFmpeg that pb belongs to the caller; Close frees it after the demuxer.
    format_->flags |= AVFMT_FLAG_CUSTOM_IO;
    Open(nullptr);
}

MediaInput::MediaInput(const std::filesystem::path& path) : name_(path.string()) {
    RouteLibraryLog();
    Open(name_.c_str());
}

// A null url means the data comes through format_->pb; with a path, format_ is still null and
// FFmpeg allocates it.
void MediaInput::Open(const char* url) {
    try {
        OpenFormat(url);
    } catch (...) {
        Close();  // a constructor that throws runs no destructor
        throw;
    }
}

void MediaInput::OpenFormat(const char* url) {
    // On failure avformat_open_input frees the context it was given.
    if (const int code = avformat_open_input(&format_, url, nullptr, nullptr); code < 0) {
        // Close must not touch the freed context, but still has io_ to free.
        format_ = nullptr;
        throw MediaError(fmt::format("'{}' cannot be read: {}", name_, AvErrorText(code)));
    }
    if (const int code = avformat_find_stream_info(format_, nullptr); code < 0) {
        throw MediaError(fmt::format("'{}' is damaged: {}", name_, AvErrorText(code)));
    }
}

MediaInput::~MediaInput() {
    Close();
}

// The demuxer goes first, as it may still use io_. The buffer is freed through io_ because FFmpeg
// may have replaced the one first allocated. For a path, io_ stays null.
void MediaInput::Close() {
    if (format_) avformat_close_input(&format_);
    if (io_) {
        av_freep(&io_->buffer);
        avio_context_free(&io_);
    }
}

int MediaInput::BestStream(int mediaType) const {
    const int stream = av_find_best_stream(format_, static_cast<AVMediaType>(mediaType), -1, -1, nullptr, 0);
    return stream < 0 ? -1 : stream;
}

// The stream must be a valid index, such as a result of BestStream other than -1. Parameters and
// thread count have to be set before avcodec_open2, and a throw on the way frees the context
// through its deleter.
CodecContextPtr MediaInput::OpenDecoder(int stream, int threads) const {
    const AVCodecParameters* parameters = format_->streams[stream]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    if (!codec) {
        throw MediaError(fmt::format("'{}': no decoder for {}", name_, avcodec_get_name(parameters->codec_id)));
    }
    CodecContextPtr context(avcodec_alloc_context3(codec));
    if (!context) throw MediaError(fmt::format("'{}': out of memory", name_));
    if (const int code = avcodec_parameters_to_context(context.get(), parameters); code < 0) {
        throw MediaError(fmt::format("'{}': {}", name_, AvErrorText(code)));
    }
    context->pkt_timebase = format_->streams[stream]->time_base;
    context->thread_count = threads;
    if (const int code = avcodec_open2(context.get(), codec, nullptr); code < 0) {
        throw MediaError(fmt::format("'{}': the {} decoder refused it: {}", name_, codec->name, AvErrorText(code)));
    }
    return context;
}

}  // namespace zv::audio
