// What the song's clock needs of the voice that plays the song: the engine's audio source in a play, a fake in
// tests. Times are seconds; the DSP clock is the mixer's.
#pragma once

namespace zv {

class SongVoice {
public:
    virtual ~SongVoice() = default;
    [[nodiscard]] virtual bool HasClip() const = 0;
    [[nodiscard]] virtual double Length() const = 0;
    // From a play request, also while its start is still scheduled, until the clip ends or the voice stops.
    [[nodiscard]] virtual bool IsPlaying() const = 0;
    [[nodiscard]] virtual double Position() const = 0;
    virtual void SetPosition(double seconds) = 0;
    virtual void PlayScheduled(double dspSeconds) = 0;
    virtual void Stop() = 0;
    [[nodiscard]] virtual float Volume() const = 0;
    virtual void SetVolume(float volume) = 0;
    [[nodiscard]] virtual double DspNow() const = 0;
};

}  // namespace zv
