// What the story player drives: the text box, speaker, background, overlays, portraits, sounds and choices.
// The story scene implements it on widgets and the mixer; tests record the calls.
#pragma once

#include "story/player/story_clips.h"

#include <optional>
#include <string>
#include <vector>

namespace zv::story {

enum class PictureLoad { Loading, Ready, Failed };

class StoryStage {
public:
    virtual ~StoryStage() = default;

    virtual void SetText(const std::string& text) = 0;
    virtual void SetTextAlpha(float alpha) = 0;
    // None hides the name box.
    virtual void SetSpeaker(const std::optional<std::string>& name) = 0;
    virtual void ShowNextHint(bool shown) = 0;

    virtual void SetBackgroundAlpha(float alpha) = 0;
    // None: jitter off, the object back at rest. Strength scales the jitter's base offset.
    virtual void SetBackgroundJitter(std::optional<float> strength) = 0;
    virtual void SetDialogJitter(std::optional<float> strength) = 0;
    // False when the scene has no overlay of that index.
    virtual bool SetOverlayAlpha(int index, float alpha) = 0;

    // Pictures start loading when the script is read, so they are ready when their clip comes.
    virtual void PreloadBackground(const std::string& address) = 0;
    virtual PictureLoad BackgroundState(const std::string& address) = 0;
    // Shows a loaded picture and releases the one it replaces.
    virtual void ShowBackground(const std::string& address) = 0;

    // False when the key is not among the scene's sounds.
    virtual bool PlaySound(const std::string& key, float volume) = 0;
    virtual bool PlayMusic(const std::string& key) = 0;  // looping
    virtual void StopMusic() = 0;
    virtual void SetMusicVolume(float volume) = 0;
    [[nodiscard]] virtual float MusicVolume() const = 0;

    virtual void ShowPortrait(const TachieOnClip& portrait) = 0;
    virtual void ShowLogPortrait(const LogTachieOnClip& portrait) = 0;
    // Every portrait, the masked layer's too.
    virtual void ClearPortraits() = 0;

    // The choice dialog; its answer changes nothing in the story.
    virtual void OfferChoices(const std::vector<std::string>& options) = 0;
    // Behaviour log.
    virtual void LogEvent(const std::string& name) = 0;
    // The end clip finished: the end-of-story rules run and the scene changes.
    virtual void EndOfStory() = 0;
};

}  // namespace zv::story
