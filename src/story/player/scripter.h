// The story scene's player component: reads the handed-over script, plays it on the scene's widgets, the mixer
// and the asset system, and calls the end of story when the last clip is done.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/assets/assets.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "story/player/story_player.h"
#include "story/player/story_stage.h"

#include <glm/vec2.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zv {
class Image;
class Label;
class Object;
class RectTransform;
}  // namespace zv

namespace zv::story {

struct SoundInfo {
    std::string key;
    audio::ClipPtr clip;
};

class StoryPortraits;

class Scripter : public ComponentOf<Scripter>, private StoryStage {
public:
    Scripter();
    ~Scripter() override;

    PlayerTuning tuning;
    Ref<Label> mainText;
    Ref<Label> nameText;
    Ref<Label> storyTitleText;
    Ref<Object> character;  // the name box
    Ref<Object> nextHint;
    Ref<Image> background;
    Ref<RectTransform> backgroundRect;
    Ref<RectTransform> dialogTransform;
    std::vector<Ref<Image>> overlays;
    std::vector<SoundInfo> sounds;
    // Where the scene's sounds come from: key -> content address. Only those a script names are loaded, before
    // it starts, and join `sounds`.
    std::map<std::string, std::string> soundAddresses;
    ParseOptions parseOptions;

    // Shows the portraits from the story character table; without it the portrait hooks below are called.
    std::unique_ptr<StoryPortraits> portraits;
    // Connected by the scene: the choice dialog, the portraits, the behaviour log, the transition state and the
    // end of story. Unconnected ones do nothing.
    std::function<void(const std::vector<std::string>&)> offerChoices;
    std::function<void(const TachieOnClip&)> showPortrait;
    std::function<void(const LogTachieOnClip&)> showLogPortrait;
    std::function<void()> clearPortraits;
    std::function<void(const std::string&)> logEvent;
    std::function<bool()> transitionRunning;
    std::function<void()> onEnd;
    // A script that cannot be read: the scene leaves without marking the story viewed.
    std::function<void(const std::string& error)> onScriptError;
    // A uniform point in [0, 1) for the jitter; injected so that tests can fix it.
    std::function<float()> random01;

    // Reads and starts a story; the title line shows key and title.
    void Play(const std::string& script, const std::string& key, const std::string& title);
    // Bound to the full-screen tap area.
    void Click();
    void SetAutoMode(bool on);
    [[nodiscard]] bool AutoMode() const { return autoMode_; }
    // None before a story is read or when it could not be.
    [[nodiscard]] const StoryPlayer* Player() const { return player_.get(); }

    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnDestroyed() override;

private:
    void SetText(const std::string& text) override;
    void SetTextAlpha(float alpha) override;
    void SetSpeaker(const std::optional<std::string>& name) override;
    void ShowNextHint(bool shown) override;
    void SetBackgroundAlpha(float alpha) override;
    void SetBackgroundJitter(std::optional<float> strength) override;
    void SetDialogJitter(std::optional<float> strength) override;
    bool SetOverlayAlpha(int index, float alpha) override;
    void PreloadBackground(const std::string& address) override;
    PictureLoad BackgroundState(const std::string& address) override;
    void ShowBackground(const std::string& address) override;
    bool PlaySound(const std::string& key, float volume) override;
    bool PlayMusic(const std::string& key) override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;
    [[nodiscard]] float MusicVolume() const override;
    void ShowPortrait(const TachieOnClip& portrait) override;
    void ShowLogPortrait(const LogTachieOnClip& portrait) override;
    void ClearPortraits() override;
    void OfferChoices(const std::vector<std::string>& options) override;
    void LogEvent(const std::string& name) override;
    void EndOfStory() override;

    struct Jitter {
        std::optional<float> strength;
        std::optional<glm::vec2> rest;
    };
    void ApplyJitter(Ref<RectTransform>& rect, Jitter& jitter);
    void LoadSounds();
    // False while a sound the script names is still loading.
    [[nodiscard]] bool SoundsSettled();
    [[nodiscard]] bool Transition() const { return transitionRunning && transitionRunning(); }
    [[nodiscard]] audio::ClipPtr FindSound(const std::string& key) const;

    enum class Phase { Idle, WaitingForTransition, Playing };

    std::unique_ptr<StoryPlayer> player_;
    Phase phase_ = Phase::Idle;
    bool autoMode_ = false;
    std::map<std::string, SpriteHandle> pictures_;
    std::map<std::string, ClipHandle> soundLoads_;
    SpriteHandle currentBackground_;
    std::optional<std::string> initialBackground_;
    audio::AudioSource music_;
    float musicVolume_ = 1;
    bool blockingMenuMusic_ = false;  // the story's own music is on: the menu music keeps quiet until the scene goes
    Jitter backgroundJitter_;
    Jitter dialogJitter_;
};

}  // namespace zv::story
