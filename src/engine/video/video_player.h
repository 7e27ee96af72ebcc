// Plays a video into RGBA frames for a texture, with its sound through the mixer. Its time comes from its sound
// while that plays, else from the injected clock, or, once FollowTime is called, from the time the game gives it
// every frame (the song's clock, say); then its sound stays silent. Decoding runs on a worker thread, or inside
// Update for the headless host, where every frame must come out the same on every run.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/video/video_frame.h"

namespace zv {
class Clock;
}

namespace zv::audio {
class Mixer;
}

namespace zv::video {

enum class VideoState { Empty, Loading, Ready, Playing, Paused, Ended, Failed };
enum class VideoDecoding { Worker, Inline };

class VideoPlayer {
public:
    // Without a mixer the video plays without sound.
    explicit VideoPlayer(const Clock& clock, audio::Mixer* mixer = nullptr,
                         VideoDecoding decoding = VideoDecoding::Worker);
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    // Replaces what was open. The player is Loading until Update finds it Ready or Failed.
    void Open(std::shared_ptr<const std::vector<std::byte>> bytes, std::string name);
    void OpenFile(const std::filesystem::path& path);

    void Play();  // from the pause, from the start when ready or ended; asked while loading, it starts once ready
    void Pause();
    void Stop();  // back to the start
    void SetLoop(bool loop);
    void SetVolume(float volume);  // of its sound

    // The video shows the picture due at `seconds` from now on; call it every frame.
    void FollowTime(double seconds);
    void StopFollowing();

    // Game thread, once a frame: takes the picture due now, notices the end and failures, calls onEnd and onError.
    void Update();

    // True once for each new picture since the last call: time to upload Frame().
    [[nodiscard]] bool TakeNewFrame();
    [[nodiscard]] const VideoFrame* Frame() const;

    [[nodiscard]] VideoState State() const { return state_; }
    [[nodiscard]] const std::string& Error() const { return error_; }
    [[nodiscard]] double Time() const { return time_; }
    [[nodiscard]] double Duration() const;

    std::function<void()> onEnd;  // at every end, each turn of a loop too
    std::function<void(const std::string&)> onError;

private:
    struct Pipeline;
    void StartPipeline(std::shared_ptr<Pipeline> pipeline);
    void Begin(double at);
    void Fail(const std::string& message);
    double Now();

    const Clock& clock_;
    audio::Mixer* mixer_;
    VideoDecoding decoding_;
    std::shared_ptr<Pipeline> pipeline_;

    VideoState state_ = VideoState::Empty;
    std::string error_;
    bool wantPlay_ = false;
    bool loop_ = false;
    float volume_ = 1.0f;
    std::optional<double> followed_;
    double clockOrigin_ = 0.0;  // clock reading at video time 0 while playing on the clock
    double time_ = 0.0;
    std::optional<VideoFrame> frame_;
    bool newFrame_ = false;
    struct Sound;
    std::unique_ptr<Sound> sound_;
};

}  // namespace zv::video
