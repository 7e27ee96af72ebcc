// A story stage that keeps what it was told, for the player's tests.
#pragma once

#include "story/player/story_stage.h"

#include <map>
#include <set>

namespace zv::story {

// Setters overwrite one field, so a test sees the latest value, while the vectors keep calls in
// order with repeats. The few methods that return a value answer from the fields a test can fill
// beforehand: overlays, pictures and soundKeys.
class RecordingStage : public StoryStage {
public:
    std::string text;
    float textAlpha = 1;
    std::optional<std::string> speaker;
    bool hint = false;
    float backgroundAlpha = 1;
    std::optional<float> backgroundJitter;
    std::optional<float> dialogJitter;
    // Overlays 0 and 1 exist and start transparent. SetOverlayAlpha never inserts, so index 2 is
    // refused unless a test adds it here.
    std::map<int, float> overlays{{0, 0.0f}, {1, 0.0f}};
    // Holds the load state a test wants reported per address. An address without an entry counts
    // as Ready, so a player that waits for pictures moves on by default.
    std::map<std::string, PictureLoad> pictures;
    std::string shownBackground;
    std::vector<std::string> preloaded;
    // The sounds and songs that exist for this stage. Both PlaySound and PlayMusic look here, and
    // an unknown key returns false and leaves no record.
    std::set<std::string> soundKeys{"ding", "tide", "storm"};
    std::vector<std::string> sounds;
    std::optional<std::string> music;
    float musicVolume = 1;
    std::vector<std::string> portraits;
    // One entry per offer, each with the full list of options.
    std::vector<std::vector<std::string>> choices;
    std::vector<std::string> events;
    int ends = 0;

    void SetText(const std::string& value) override { text = value; }
    void SetTextAlpha(float alpha) override { textAlpha = alpha; }
    void SetSpeaker(const std::optional<std::string>& name) override { speaker = name; }
    void ShowNextHint(bool shown) override { hint = shown; }
    void SetBackgroundAlpha(float alpha) override { backgroundAlpha = alpha; }
    void SetBackgroundJitter(std::optional<float> strength) override { backgroundJitter = strength; }
    void SetDialogJitter(std::optional<float> strength) override { dialogJitter = strength; }
    bool SetOverlayAlpha(int index, float alpha) override {
        const auto found = overlays.find(index);
        if (found == overlays.end()) return false;
        found->second = alpha;
        return true;
    }
    void PreloadBackground(const std::string& address) override { preloaded.push_back(address); }
    PictureLoad BackgroundState(const std::string& address) override {
        const auto found = pictures.find(address);
        return found == pictures.end() ? PictureLoad::Ready : found->second;
    }
    void ShowBackground(const std::string& address) override { shownBackground = address; }
    // The volume is dropped, so a test can check which sounds played but not how loud they were.
    bool PlaySound(const std::string& key, float) override {
        if (!soundKeys.contains(key)) return false;
        sounds.push_back(key);
        return true;
    }
    bool PlayMusic(const std::string& key) override {
        if (!soundKeys.contains(key)) return false;
        music = key;
        return true;
    }
    // Forgets the song but leaves musicVolume as it was.
    void StopMusic() override { music.reset(); }
    void SetMusicVolume(float volume) override { musicVolume = volume; }
    float MusicVolume() const override { return musicVolume; }
    // Without the clear flag the character joins those already shown, so portraits mirrors who is
    // on stage rather than the history of calls.
    void ShowPortrait(const TachieOnClip& portrait) override {
        if (portrait.clear) portraits.clear();
        portraits.push_back(portrait.character);
    }
    // Replaces whatever was shown, without looking at a clear flag. The "log:" prefix keeps an
    // emote from being mistaken for a character name.
    void ShowLogPortrait(const LogTachieOnClip& portrait) override {
        portraits.clear();
        portraits.push_back("log:" + portrait.emote);
    }
    void ClearPortraits() override { portraits.clear(); }
    void OfferChoices(const std::vector<std::string>& options) override { choices.push_back(options); }
    void LogEvent(const std::string& name) override { events.push_back(name); }
    void EndOfStory() override { ++ends; }
};

}  // namespace zv::story
