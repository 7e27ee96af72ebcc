// The voice manager's ports in the game: clips from the world's assets, lines on one source of the mixer.
#pragma once

#include "collection/skins/characters_voice_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"

namespace zv {

class AssetsVoiceClips final : public VoiceClips {
public:
    explicit AssetsVoiceClips(Assets& assets) : assets_(&assets) {}
    ClipHandle LoadClip(const std::string& address) override { return assets_->LoadClip(address); }

private:
    Assets* assets_;
};

class MixerVoiceOutput final : public VoiceOutput {
public:
    explicit MixerVoiceOutput(audio::Mixer& mixer) : source_(mixer.CreateSource()) {}
    void Play(std::shared_ptr<const audio::AudioClip> clip) override {
        source_.SetClip(std::move(clip));
        source_.Play();
    }
    void Stop() override { source_.Stop(); }
    [[nodiscard]] bool IsPlaying() const override { return source_.IsPlaying(); }

private:
    audio::AudioSource source_;
};

}  // namespace zv
