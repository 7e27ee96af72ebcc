// A picture by asset key on an image of the interface, filled in when its load finishes, and a preview player:
// one voice of the mixer that plays track previews by key. Both do nothing where the world has no assets or
// no mixer (headless tests), so every screen still opens.
#pragma once

#include <string>

#include "engine/assets/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/render/color.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"

namespace zv {

class Image;

class AssetPicture final : public ComponentOf<AssetPicture> {
public:
    // Shows the picture of the key on this object's image (none: the image keeps its colour only).
    void Show(const std::string& key);
    [[nodiscard]] const std::string& Key() const { return key_; }
    // The colour the image takes once its picture has arrived.
    Color loadedColor{1.0f, 1.0f, 1.0f, 1.0f};

    [[nodiscard]] const char* TypeName() const override { return "AssetPicture"; }

protected:
    void OnEnabled() override;

private:
    Routine Fill(SpriteHandle handle);
    std::string key_;
    SpriteHandle handle_;
};

class PreviewPlayer {
public:
    explicit PreviewPlayer(World& world) : world_(&world) {}
    // Plays the clip of the key from its start; `owner` marks who plays it.
    void Play(const std::string& key, bool loop, const void* owner);
    void Stop();
    [[nodiscard]] const void* Owner() const { return owner_; }
    [[nodiscard]] bool HoldsClip() const;
    [[nodiscard]] bool IsPlaying() const { return source_ && source_.IsPlaying(); }
    // Share of the clip played, 0 without clip.
    [[nodiscard]] float Progress() const;
    // Called once a frame: starts a clip whose load has finished.
    void Step();

private:
    World* world_;
    audio::AudioSource source_;
    ClipHandle pending_;
    bool loop_ = false;
    const void* owner_ = nullptr;
    std::string key_;
};

}  // namespace zv
