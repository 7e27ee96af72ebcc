// The play's song clock: starts the song on an exact DSP moment a lead time ahead, reports the song position
// from the DSP-matched timeline (not from the voice's own position), and pauses and resumes it, frozen while
// paused and through the resume's lead-in.
#pragma once
#include <optional>

namespace zv {

class SongVoice;
class AudioTouchTimelineMatcher;

class EnhancedAudioSource {
public:
    static constexpr float kInitialPauseTime = -1.5f;

    EnhancedAudioSource(SongVoice& voice, AudioTouchTimelineMatcher& matcher) : voice_(&voice), matcher_(&matcher) {}

    [[nodiscard]] float time() const;
    [[nodiscard]] float length() const;
    [[nodiscard]] bool isInternalSourcePlaying() const;
    // The song sounds: the voice plays and the scheduled moment has come.
    [[nodiscard]] bool isPlaying() const;
    [[nodiscard]] bool isLogicallyPlaying() const { return isLogicallyPlaying_; }
    [[nodiscard]] bool HasClip() const;

    void InitialPauseStateRemoval() { pausing_ = false; }
    // The song reads `audioTime` at the returned DSP moment, `bufferTime` seconds from now, and is silent until
    // then. A call during another's lead-in takes over the volume that one saved.
    double Play(float audioTime, double bufferTime);
    void Pause();
    double Unpause(double bufferTime) { return Play(timeOnPause_, bufferTime); }
    void Stop();

    // Once a frame: the end of a lead-in gives the volume back and lets the clock run.
    void Update();

private:
    struct PendingStart {
        double at;
        float volume;
    };

    SongVoice* voice_;
    AudioTouchTimelineMatcher* matcher_;
    bool isLogicallyPlaying_ = false;
    double schedule_ = 0.0;
    float scheduledAudioTime_ = 0.0f;
    float timeOnPause_ = kInitialPauseTime;
    bool pausing_ = true;
    std::optional<PendingStart> pending_;
};

}  // namespace zv
