// Reads the pictures of a video file (VP8 or VP9 in WebM, or whatever else FFmpeg reads) one after another as
// RGBA frames. Slow and synchronous: the player runs it off the game thread. Failures throw audio::MediaError.
#pragma once

#include <memory>
#include <optional>

#include "engine/video/video_frame.h"

namespace zv::audio {
class MediaInput;
}

namespace zv::video {

class VideoDecoder {
public:
    explicit VideoDecoder(std::unique_ptr<audio::MediaInput> input);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // The next picture, or nothing at the end.
    [[nodiscard]] std::optional<VideoFrame> Next();

    // Goes back to the key picture at or before `seconds`; the frames that follow run from there.
    void Seek(double seconds);

    [[nodiscard]] int Width() const;
    [[nodiscard]] int Height() const;
    [[nodiscard]] double Duration() const;       // seconds; 0 when the file does not tell
    [[nodiscard]] double FrameDuration() const;  // seconds of one picture

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace zv::video
