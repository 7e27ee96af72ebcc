/*
 * Lets FFmpeg read and write a MemoryFile through three callbacks that share its bytes and its one
 * position, and turns FFmpeg's error codes into texts and exceptions. MakeIo ties the callbacks to
 * a context that keeps only a pointer to the file, so the file must outlive the context and must
 * not move.
 */
#include "packs/media/ffmpeg_io.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

namespace zv::packs::media {
namespace {

constexpr int kIoBufferBytes = 1 << 16;

int WriteBytes(void* opaque, uint8_t* data, int size) {
    auto* file = static_cast<MemoryFile*>(opaque);
    const auto count = static_cast<std::size_t>(size);
    // Grows only when the write passes the end, so bytes rewritten after a seek back replace the
    // old ones: 4 bytes at position 10 of a 100-byte file leave its size at 100.
    if (file->at + count > file->data.size()) file->data.resize(file->at + count);
    std::memcpy(file->data.data() + file->at, data, count);
    file->at += count;
    return size;
}

int ReadBytes(void* opaque, uint8_t* data, int size) {
    auto* file = static_cast<MemoryFile*>(opaque);
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(size), file->data.size() - file->at);
    // FFmpeg expects this code at the end of the data, not a count of 0.
    if (count == 0) return AVERROR_EOF;
    std::memcpy(data, file->data.data() + file->at, count);
    file->at += count;
    return static_cast<int>(count);
}

int64_t SeekBytes(void* opaque, int64_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(opaque);
    const auto size = static_cast<int64_t>(file->data.size());
    int64_t target = 0;
    // AVSEEK_FORCE is a flag that can be combined with the mode, so it is masked off before the
    // comparison.
    switch (whence & ~AVSEEK_FORCE) {
        // A question about the length, answered without moving the position.
        case AVSEEK_SIZE: return size;
        case SEEK_SET: target = offset; break;
        case SEEK_CUR: target = static_cast<int64_t>(file->at) + offset; break;
        case SEEK_END: target = size + offset; break;
        default: return -1;
    }
    if (target < 0) return -1;
    file->at = static_cast<std::size_t>(target);
    return target;
}

}  // namespace

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

void Check(int code, std::string_view what) {
    if (code < 0) throw std::runtime_error(fmt::format("{}: {}", what, AvError(code)));
}

void QuietFfmpeg() {
    // A static local is initialised once, even when several threads arrive together, so later
    // calls do nothing.
    static const bool once = [] {
        av_log_set_level(AV_LOG_ERROR);
        return true;
    }();
    (void)once;
}

std::unique_ptr<AVIOContext, IoDeleter> MakeIo(MemoryFile& file, bool write, bool seekable) {
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferBytes));
    if (!buffer) throw std::bad_alloc();
    AVIOContext* io = avio_alloc_context(buffer, kIoBufferBytes, write ? 1 : 0, &file, write ? nullptr : ReadBytes,
                                         write ? WriteBytes : nullptr, seekable ? SeekBytes : nullptr);
    if (!io) {
        // Without a context nothing else owns the buffer yet; once there is one, IoDeleter frees
        // whichever buffer it then holds.
        av_free(buffer);
        throw std::bad_alloc();
    }
    return std::unique_ptr<AVIOContext, IoDeleter>(io);
}

}  // namespace zv::packs::media
