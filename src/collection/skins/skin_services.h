// The skin registry and the voice manager for a whole run, made once at start-up: the registry from the shipped
// skin table ("meta/skins"), the voices on one source of the world's mixer, told of every scene load and polled
// once a frame. A missing or damaged table leaves one fallback skin, so that every screen still opens.
#pragma once

#include <memory>

#include "base/signal.h"

namespace zv {

class World;
class SkinManager;
class CharactersVoiceManager;
class VoiceClips;
class VoiceOutput;

class SkinServices {
public:
    static constexpr const char* kSkinTableKey = "meta/skins";

    explicit SkinServices(World& world);
    ~SkinServices();
    SkinServices(const SkinServices&) = delete;
    SkinServices& operator=(const SkinServices&) = delete;

    [[nodiscard]] SkinManager& Skins() { return *skins_; }
    [[nodiscard]] CharactersVoiceManager& Voices() { return *voices_; }

private:
    std::unique_ptr<VoiceClips> clips_;
    std::unique_ptr<VoiceOutput> output_;
    std::unique_ptr<SkinManager> skins_;
    std::unique_ptr<CharactersVoiceManager> voices_;
    Connection sceneLoads_;
    Connection poll_;
};

}  // namespace zv
