// The song's voice on the game's mixer, as the song clock sees it.
#pragma once
#include "engine/audio/audio_source.h"
#include "play/audio/song_voice.h"

namespace zv {

namespace audio {
class Mixer;
}

// Forwards to a source made by the same mixer that DspNow reads, so a time worked out from DspNow
// fits PlayScheduled.
class MixerSongVoice final : public SongVoice {
public:
    explicit MixerSongVoice(audio::Mixer& mixer);

    // Gives access to what SongVoice leaves out, such as the filter that SongClock adds.
    [[nodiscard]] audio::AudioSource& Source() { return source_; }

    [[nodiscard]] bool HasClip() const override;
    [[nodiscard]] double Length() const override;
    [[nodiscard]] bool IsPlaying() const override { return source_.IsPlaying(); }
    [[nodiscard]] double Position() const override { return source_.PositionSeconds(); }
    void SetPosition(double seconds) override { source_.SetPositionSeconds(seconds); }
    // Takes a moment on the DSP clock, not a delay: 2 seconds ahead at 10 is passed as 12.
    void PlayScheduled(double dspSeconds) override { source_.PlayScheduled(dspSeconds); }
    void Stop() override { source_.Stop(); }
    [[nodiscard]] float Volume() const override { return source_.Volume(); }
    void SetVolume(float volume) override { source_.SetVolume(volume); }
    [[nodiscard]] double DspNow() const override;

private:
    // Not owned; it must outlive this voice.
    audio::Mixer* mixer_;
    audio::AudioSource source_;
};

}  // namespace zv
