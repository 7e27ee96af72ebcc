/*
 * Decodes a video a few pictures ahead and shows the one due at the current time. The decoding
 * side opens the input, serves seeks and fills a short queue one step at a time, on its own thread
 * or in a loop inside Update. One mutex guards the queue, the pending seek and the results both
 * sides share. Update reads the time once, asks for a seek when the queue cannot serve it, then
 * takes the due pictures and checks for the end. Callbacks run last and unlocked, since they may
 * call back into the player.
 */
#include "engine/video/video_player.h"

#include "base/clock.h"
#include "base/log.h"
#include "engine/audio/audio_decoder.h"
#include "engine/audio/media_input.h"
#include "engine/audio/mixer.h"
#include "engine/video/video_decoder.h"

extern "C" {
#include <libavutil/avutil.h>
}

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace zv::video {
namespace {

constexpr std::size_t kQueuedFrames = 4;  // decoded ahead of the one shown
// A time this far past the queued pictures is reached by seeking rather than decoding every picture between.
constexpr double kSeekAhead = 1.0;
constexpr double kTimeSlack = 1e-6;  // seconds: a picture due within this of now is due

}  // namespace

// The decoding side. Its worker (or Update, inline) does the work; the game thread reads what it left under `lock`.
struct VideoPlayer::Pipeline {
    std::shared_ptr<const std::vector<std::byte>> bytes;
    std::string name;
    std::filesystem::path path;

    // worker side
    std::unique_ptr<VideoDecoder> decoder;
    double skipUntil = 0.0;

    // shared
    std::mutex lock;
    std::condition_variable wake;
    bool opened = false;
    std::optional<std::string> error;
    double duration = 0.0;
    double frameDuration = 0.0;
    audio::ClipPtr sound;
    std::deque<VideoFrame> frames;
    bool endOfStream = false;
    std::optional<double> seekTo;
    uint64_t generation = 0;
    bool stop = false;
    std::thread worker;

    // The flag is set under the lock so that the worker cannot miss it between testing its
    // condition and going to sleep. The join has to come before the members go, as the worker uses
    // them, and a std::thread destroyed while joinable ends the program.
    ~Pipeline() {
        {
            std::lock_guard guard(lock);
            stop = true;
        }
        wake.notify_all();
        if (worker.joinable()) worker.join();
    }

    [[nodiscard]] std::unique_ptr<audio::MediaInput> MakeInput() const {
        return bytes ? std::make_unique<audio::MediaInput>(bytes, name) : std::make_unique<audio::MediaInput>(path);
    }

    // Call with the lock held. It has to agree with the early returns of Step, or the worker would
    // spin on work that Step refuses. After an error only stop wakes it.
    [[nodiscard]] bool HasWork() const {
        if (stop) return true;
        if (error) return false;
        return !opened || seekTo || (frames.size() < kQueuedFrames && !endOfStream);
    }

    // Opening and decoding run unlocked, so the game thread is not held up; the results are then
    // published together. If the sound fails, its clip stays null and the video still opens.
    void OpenAll() {
        try {
            auto made = std::make_unique<VideoDecoder>(MakeInput());
            audio::ClipPtr clip;
            try {
                auto soundInput = MakeInput();
                if (soundInput->BestStream(AVMEDIA_TYPE_AUDIO) >= 0) clip = audio::DecodeSoundTrack(*soundInput);
            } catch (const std::exception& soundError) {
                log::Warning("Video plays without its sound: {}", soundError.what());
            }
            std::lock_guard guard(lock);
            duration = made->Duration();
            frameDuration = made->FrameDuration();
            sound = std::move(clip);
            opened = true;
            decoder = std::move(made);
        } catch (const std::exception& failure) {  // a damaged file, or one too big for memory
            std::lock_guard guard(lock);
            error = failure.what();
        }
    }

    // One piece of work; false when there is none.
    bool Step() {
        std::optional<double> seek;
        uint64_t started = 0;
        {
            std::lock_guard guard(lock);
            if (stop || error) return false;
            if (opened) {
                seek = std::exchange(seekTo, std::nullopt);
                // Read under the same lock as the seek, so that a later RequestSeek shows up as a
                // different generation once the decoding is done.
                started = generation;
                if (!seek && (frames.size() >= kQueuedFrames || endOfStream)) return false;
            }
        }
        if (!decoder) {
            OpenAll();
            return true;
        }
        try {
            if (seek) {
                decoder->Seek(*seek);
                skipUntil = *seek;
                return true;
            }
            std::optional<VideoFrame> frame = decoder->Next();
            std::lock_guard guard(lock);
            // The same test drops a stale end of stream, which would otherwise undo the reset in
            // RequestSeek.
            if (started != generation) return true;  // a seek was asked meanwhile: this picture is stale
            if (!frame) {
                endOfStream = true;
            } else if (frame->time + frameDuration > skipUntil) {
                // After a seek, pictures that end before the target are decoded but dropped. For a
                // seek to 2.01 with a frameDuration of 0.04, the picture at 1.96 ends at 2.00 and
                // is dropped; the one at 2.00 ends at 2.04 and is kept.
                frames.push_back(std::move(*frame));
            }
        } catch (const std::exception& failure) {
            std::lock_guard guard(lock);
            error = failure.what();
        }
        return true;
    }

    void RunWorker() {
        while (true) {
            {
                std::unique_lock guard(lock);
                wake.wait(guard, [this] { return HasWork(); });
                if (stop) return;
            }
            Step();
        }
    }

    // Game thread.
    void RequestSeek(double seconds) {
        {
            std::lock_guard guard(lock);
            // Only the latest target is kept, so two requests made before the worker gets to them
            // cost one seek.
            seekTo = seconds;
            ++generation;
            frames.clear();
            endOfStream = false;
        }
        wake.notify_all();
    }
};

struct VideoPlayer::Sound {
    audio::AudioSource source;
};

VideoPlayer::VideoPlayer(const Clock& clock, audio::Mixer* mixer, VideoDecoding decoding)
    : clock_(clock), mixer_(mixer), decoding_(decoding) {}

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Open(std::shared_ptr<const std::vector<std::byte>> bytes, std::string name) {
    auto pipeline = std::make_shared<Pipeline>();
    pipeline->bytes = std::move(bytes);
    pipeline->name = std::move(name);
    StartPipeline(std::move(pipeline));
}

void VideoPlayer::OpenFile(const std::filesystem::path& path) {
    auto pipeline = std::make_shared<Pipeline>();
    pipeline->path = path;
    StartPipeline(std::move(pipeline));
}

void VideoPlayer::StartPipeline(std::shared_ptr<Pipeline> pipeline) {
    pipeline_.reset();  // joins the old worker
    sound_.reset();
    state_ = VideoState::Loading;
    error_.clear();
    wantPlay_ = false;
    time_ = 0.0;
    frame_.reset();
    newFrame_ = false;
    pipeline_ = std::move(pipeline);
    if (decoding_ == VideoDecoding::Worker) {
        // A raw pointer, because a shared one held by the thread would keep the pipeline alive,
        // and its destructor, which stops the thread, would never run.
        Pipeline* raw = pipeline_.get();
        pipeline_->worker = std::thread([raw] { raw->RunWorker(); });
    }
}

void VideoPlayer::Play() {
    switch (state_) {
        case VideoState::Loading: wantPlay_ = true; break;
        case VideoState::Ready:
        case VideoState::Paused: Begin(time_); break;
        case VideoState::Ended:
            // The decoder stands at the end of the stream, so it has to go back as well as the
            // clock.
            pipeline_->RequestSeek(0.0);
            Begin(0.0);
            break;
        default: break;
    }
}

void VideoPlayer::Pause() {
    if (state_ != VideoState::Playing) return;
    // Read before the state changes, because Now returns the old time_ once the player is not
    // Playing.
    time_ = Now();
    state_ = VideoState::Paused;
    if (sound_) sound_->source.Pause();
}

void VideoPlayer::Stop() {
    wantPlay_ = false;
    if (state_ != VideoState::Playing && state_ != VideoState::Paused && state_ != VideoState::Ended) return;
    if (sound_) sound_->source.Stop();
    state_ = VideoState::Ready;
    time_ = 0.0;
    pipeline_->RequestSeek(0.0);
}

void VideoPlayer::SetLoop(bool loop) {
    loop_ = loop;
}

void VideoPlayer::SetVolume(float volume) {
    volume_ = volume;
    if (sound_) sound_->source.SetVolume(volume);
}

void VideoPlayer::FollowTime(double seconds) {
    if (!followed_ && sound_) sound_->source.Stop();
    followed_ = seconds;
}

void VideoPlayer::StopFollowing() {
    if (!followed_) return;
    followed_.reset();
    // Restarts clock and sound from the last followed time that Update saw, so the picture does
    // not jump.
    if (state_ == VideoState::Playing) Begin(time_);
}

void VideoPlayer::Begin(double at) {
    // Begun at 3.0 with the clock at 50.0, the origin is 47.0; when the clock reads 51.5, Now
    // gives 4.5.
    clockOrigin_ = clock_.Seconds() - at;
    time_ = at;
    state_ = VideoState::Playing;
    if (sound_ && !followed_) {
        sound_->source.SetPositionSeconds(at);
        sound_->source.Play();
    }
}

void VideoPlayer::Fail(const std::string& message) {
    state_ = VideoState::Failed;
    error_ = message;
    sound_.reset();
    log::Error("Video failed: {}", message);
    if (onError) onError(message);
}

double VideoPlayer::Now() {
    if (followed_) return *followed_;
    if (state_ != VideoState::Playing) return time_;
    if (sound_ && sound_->source.IsPlaying()) {
        const double at = sound_->source.PositionSeconds();
        clockOrigin_ = clock_.Seconds() - at;  // should the sound end first, the clock goes on from here
        return at;
    }
    return clock_.Seconds() - clockOrigin_;
}

void VideoPlayer::Update() {
    if (!pipeline_) return;
    Pipeline& p = *pipeline_;
    const bool inline_ = decoding_ == VideoDecoding::Inline;
    if (inline_) {
        // Runs until the queue is full, the stream has ended or an error is set.
        while (p.Step()) {
        }
    }
    if (state_ == VideoState::Loading) {
        std::unique_lock guard(p.lock);
        if (p.error) {
            // Copied and unlocked before Fail, since onError may call Duration, which takes this
            // lock, or open another video, which destroys the pipeline.
            const std::string message = *p.error;
            guard.unlock();
            Fail(message);
            return;
        }
        if (!p.opened) return;
        if (p.sound && mixer_) {
            sound_ = std::make_unique<Sound>();
            sound_->source = mixer_->CreateSource();
            sound_->source.SetClip(p.sound);
            sound_->source.SetVolume(volume_);
        }
        guard.unlock();
        state_ = VideoState::Ready;
        if (std::exchange(wantPlay_, false)) Begin(0.0);
    }
    // Ready, Paused and Ended go on too, so that the first picture, or the one after a seek,
    // appears without playing.
    if (state_ == VideoState::Failed || state_ == VideoState::Empty) return;

    const double now = Now();
    time_ = now;
    bool ended = false;
    while (true) {
        std::unique_lock guard(p.lock);
        if (p.error) {
            const std::string message = *p.error;
            guard.unlock();
            Fail(message);
            return;
        }
        // With the shown picture at 5.0, a now of 4.0 is behind. With the last queued picture at
        // 2.0, a now of 3.5 is far ahead, being more than kSeekAhead past it.
        const bool behind = frame_ && now < frame_->time - kTimeSlack;
        const bool farAhead = !p.frames.empty() && now > p.frames.back().time + kSeekAhead;
        if ((behind || farAhead) && !p.seekTo) {
            guard.unlock();
            p.RequestSeek(now);
            // With no shown picture, the next pass cannot find it behind again and ask for the
            // same seek.
            frame_.reset();
            if (inline_) {
                while (p.Step()) {
                }
            }
            continue;
        }
        bool took = false;
        // Late pictures are passed over: with 0.00, 0.04, 0.08 and 0.12 queued and now at 0.09,
        // three are popped and 0.08 is shown.
        while (!p.frames.empty() && p.frames.front().time <= now + kTimeSlack) {
            frame_ = std::move(p.frames.front());
            p.frames.pop_front();
            newFrame_ = took = true;
        }
        // The last picture may outlast the stated duration: at 10.00 with a frameDuration of 0.04
        // it moves an end of 10.00 to 10.04.
        const double end = std::max(p.duration, frame_ ? frame_->time + p.frameDuration : 0.0);
        ended =
            state_ == VideoState::Playing && p.endOfStream && p.frames.empty() && !p.seekTo && now >= end - kTimeSlack;
        guard.unlock();
        if (took) p.wake.notify_all();
        // The worker refills the queue by itself for the next Update. Inline, another pass must
        // follow, as one full queue may not reach now, and the end may only show after more
        // decoding.
        if (!inline_ || !took) break;
        if (!p.Step()) break;  // inline: decode on while pictures are due
        while (p.Step()) {
        }
    }
    if (!ended) return;
    if (loop_ && !followed_) {
        p.RequestSeek(0.0);
        Begin(0.0);
    } else {
        state_ = VideoState::Ended;
        if (sound_) sound_->source.Stop();
    }
    if (onEnd) onEnd();
}

bool VideoPlayer::TakeNewFrame() {
    // A seek can drop frame_ while newFrame_ is still set, hence the second test.
    return std::exchange(newFrame_, false) && frame_.has_value();
}

const VideoFrame* VideoPlayer::Frame() const {
    return frame_ ? &*frame_ : nullptr;
}

double VideoPlayer::Duration() const {
    if (!pipeline_) return 0.0;
    // The worker writes duration while opening; until then it is 0.
    std::lock_guard guard(pipeline_->lock);
    return pipeline_->duration;
}

}  // namespace zv::video
