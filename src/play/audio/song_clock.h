// The scene component of the song: its voice on the mixer, the DSP-matched timelines fed by the voice's filter,
// and the song clock over both. The play controller and the judge read time from here.
#pragma once
#include "base/clock.h"
#include "engine/scene/component.h"

#include <memory>

namespace zv {

class AudioTouchTimelineMatcher;
class EnhancedAudioSource;
class MixerSongVoice;
class World;

// The world's real clock as a Clock: the stopwatch of the timelines and the stamp clock of touches.
class WorldRealClock final : public Clock {
public:
    explicit WorldRealClock(const World& world) : world_(&world) {}
    [[nodiscard]] double Seconds() const override;

private:
    const World* world_;
};

class SongClock final : public Component {
public:
    SongClock();
    ~SongClock() override;

    [[nodiscard]] EnhancedAudioSource& Song() { return *song_; }
    [[nodiscard]] MixerSongVoice& Voice() { return *voice_; }
    [[nodiscard]] const char* TypeName() const override { return "SongClock"; }

protected:
    void OnCreated() override;
    void Update() override;
    void OnDestroyed() override;

private:
    std::unique_ptr<WorldRealClock> clock_;
    std::unique_ptr<MixerSongVoice> voice_;
    std::shared_ptr<AudioTouchTimelineMatcher> matcher_;
    std::unique_ptr<EnhancedAudioSource> song_;
};

}  // namespace zv
