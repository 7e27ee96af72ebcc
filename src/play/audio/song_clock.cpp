/*
 * Builds the song's clock, voice, matcher and player when the component is created, and drives the
 * matcher and player each frame. Song and Voice dereference these objects, so they may be called
 * only after OnCreated.
 */
#include "play/audio/song_clock.h"

#include "engine/audio/audio_output.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/mixer.h"
#include "engine/scene/world.h"
#include "play/audio/audio_touch_timeline_matcher.h"
#include "play/audio/enhanced_audio_source.h"
#include "play/audio/mixer_song_voice.h"

namespace zv {

double WorldRealClock::Seconds() const { return world_->RealSeconds(); }

// Defined here because the unique_ptr members need the complete types that the header only
// declares.
SongClock::SongClock() = default;
SongClock::~SongClock() = default;

void SongClock::OnCreated() {
    World& world = GetWorld();
    clock_ = std::make_unique<WorldRealClock>(world);
    voice_ = std::make_unique<MixerSongVoice>(world.Service<AudioService>().Mixer());
    matcher_ = std::make_shared<AudioTouchTimelineMatcher>(*clock_, *clock_);
    voice_->Source().AddFilter(matcher_);
    // The song keeps plain pointers to the voice and the matcher, so both are made first.
    song_ = std::make_unique<EnhancedAudioSource>(*voice_, *matcher_);
}

void SongClock::Update() {
    audio::AudioOutput* output = GetWorld().Service<AudioService>().Output();
    // Without an output device the engine's own sample rate stands in.
    matcher_->Update(output != nullptr ? output->Info().sampleRate : audio::kSampleRate);
    song_->Update();
}

void SongClock::OnDestroyed() {
    if (voice_ && matcher_) voice_->Source().RemoveFilter(matcher_.get());
}

}  // namespace zv
