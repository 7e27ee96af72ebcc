// Sprite and clip sources for tests: every load is recorded, and finishes when the test says so.
#pragma once

#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "collection/skins/characters_voice_manager.h"
#include "collection/skins/sprite_ref.h"
#include "engine/audio/audio_clip.h"

namespace zv::testing {

template <class T>
AssetHandle<T> MakeHandle(const std::string& key, LoadStatus status, T value = {}) {
    auto state = std::make_shared<assets_detail::State<T>>();
    state->key = key;
    state->status = status;
    state->value = std::move(value);
    if (status == LoadStatus::Failed) state->error = "no such asset";
    return AssetHandle<T>(state);
}

// Keys listed in `missing` fail; the rest are ready at once.
class FakeSprites final : public SpriteSource {
public:
    SpriteHandle LoadSprite(const std::string& key) override {
        loads.push_back(key);
        if (missing.contains(key)) return MakeHandle<SpritePtr>(key, LoadStatus::Failed);
        return MakeHandle<SpritePtr>(key, LoadStatus::Ready, std::make_shared<Sprite>());
    }
    std::vector<std::string> loads;
    std::set<std::string> missing;
};

// Clips stay loading until Complete or Fail is called with their address.
class FakeClips final : public VoiceClips {
public:
    ClipHandle LoadClip(const std::string& address) override {
        loads.push_back(address);
        auto state = std::make_shared<assets_detail::State<audio::ClipPtr>>();
        state->key = address;
        states[address] = state;
        return ClipHandle(state);
    }
    // A clip of `seconds` of silence.
    void Complete(const std::string& address, double seconds) {
        auto& state = states.at(address);
        state->value = std::make_shared<audio::AudioClip>(
            address, std::vector<float>(size_t(seconds * audio::kSampleRate) * audio::kChannels, 0.0f));
        state->status = LoadStatus::Ready;
    }
    void Fail(const std::string& address) {
        states.at(address)->status = LoadStatus::Failed;
        states.at(address)->error = "pack damaged";
    }
    std::vector<std::string> loads;
    std::map<std::string, std::shared_ptr<assets_detail::State<audio::ClipPtr>>> states;
};

class FakeVoiceOutput final : public VoiceOutput {
public:
    void Play(std::shared_ptr<const audio::AudioClip> clip) override {
        played.push_back(clip->Name());
        playing = true;
    }
    void Stop() override {
        playing = false;
        ++stops;
    }
    [[nodiscard]] bool IsPlaying() const override { return playing; }
    std::vector<std::string> played;
    bool playing = false;
    int stops = 0;
};

}  // namespace zv::testing
