// An FFmpeg demuxer over a file or over bytes in memory, and the decoder of one of its streams; both closed by
// RAII. Failures throw MediaError with a sentence that names the input. Shared by sound and video decoding.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct AVIOContext;

namespace zv::audio {

class MediaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// FFmpeg's text for an error code.
[[nodiscard]] std::string AvErrorText(int code);

struct CodecContextDeleter {
    void operator()(AVCodecContext* context) const;
};
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextDeleter>;

class MediaInput {
public:
    using Bytes = std::shared_ptr<const std::vector<std::byte>>;

    MediaInput(Bytes bytes, std::string name);
    explicit MediaInput(const std::filesystem::path& path);
    ~MediaInput();
    MediaInput(const MediaInput&) = delete;
    MediaInput& operator=(const MediaInput&) = delete;

    [[nodiscard]] AVFormatContext* Format() const { return format_; }
    [[nodiscard]] const std::string& Name() const { return name_; }

    // The best stream of a kind (an AVMediaType), or -1.
    [[nodiscard]] int BestStream(int mediaType) const;

    // An opened decoder for one stream, decoding on `threads` threads of its own where the codec can.
    [[nodiscard]] CodecContextPtr OpenDecoder(int stream, int threads = 1) const;

private:
    struct Memory;
    void Open(const char* url);
    void OpenFormat(const char* url);
    void Close();

    std::string name_;
    std::unique_ptr<Memory> memory_;
    AVIOContext* io_ = nullptr;
    AVFormatContext* format_ = nullptr;
};

}  // namespace zv::audio
