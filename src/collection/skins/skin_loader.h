// Draws a skin as a stack of image layers under its object: child 0 is an inactive image template, every drawn
// layer a copy of it placed after it. A layer whose picture is missing logs, stays hidden and the rest is drawn;
// pictures still loading fill in when they arrive. It also runs the tap-to-talk voice line.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "collection/skins/skin.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/routine/routine.h"

namespace zv {

class Object;
class Label;
class SkinManager;
class CharactersVoiceManager;

class DictStorage;

// The side event's status as its panel shows it: the stored values, and the round counted from 0 for a fresh
// event (the save keeps -1 then).
struct ShikaStatus {
    int hp = 0, speed = 0, core = 0, soothing = 0, mystery = 0, round = 0;
};
[[nodiscard]] ShikaStatus ReadShikaStatus(const DictStorage& dict);

// The menu music's target volume (0 to 1), a world service the game sets once: the screens of this folder duck
// and restore it through this.
struct MenuMusicControl {
    std::function<void(float)> setTarget;
};

class SkinLoader final : public ComponentOf<SkinLoader> {
public:
    // The loader object's scale is the skin's scale for the screen times kSkinLoaderScale; the screen's shape is
    // width over height of the main camera.
    static constexpr float kDefaultAspect = 16.0f / 9.0f;
    // At most one accepted tap in this long, in seconds.
    static constexpr double kTapCooldown = 1.0;

    bool autoLoadCurrentDefault = false;
    std::string loadedSkinId;
    bool VoiceLock = true;
    // Developer test load: set both to draw that skin under `testCondition` (a SkinCondition value) and make it
    // the current one; `test` clears itself.
    bool test = false;
    std::string testKey;
    int testCondition = 0;
    // The music under a line: the menu music's target volume and the result music's volume (0 to 1); unset on
    // screens without music.
    std::function<void(float)> menuMusicVolume, resultMusicVolume;
    // The dialogue box of a spoken line and the speaker's name plate, shown while a line runs; may be left unset.
    Ref<Object> dialogBoxText, dialogBoxName;
    Ref<Label> characterText, characterName;
    // The side event's status panel and its values; hidden until LoadShikaData.
    Ref<Object> shikaPanel;
    Ref<Label> shikaHpText, shikaSpeedText, shikaCoreText, shikaSoothingText, shikaMysteryText, shikaRound;

    // Where the pictures and skins come from; the world's assets and the registry's instance when not set.
    void UseSprites(SpriteSource* sprites) { sprites_ = sprites; }
    void UseSkins(SkinManager* skins) { skins_ = skins; }
    void UseVoices(CharactersVoiceManager* voices) { voices_ = voices; }
    void SetAspect(float aspect) { aspect_ = aspect; }
    void UseTexts(const SkinTexts* texts) { texts_ = texts; }

    void Load(Skin& skin, SpriteRef* overlay, bool useAlt, SpriteRef* altBase2, SkinCondition condition);
    void LoadCurrent(SpriteRef* overlay, bool useAlt, SpriteRef* altBase2, SkinCondition condition);
    void LoadCurrentDefault();
    // The current skin for a play's score: the grade's overlay, second-base override and condition.
    void LoadCurrentWithScore(int score, bool useAlt);
    // Removes every layer; the template stays.
    void Clear();
    // One layer on top.
    Object& AddLayer(SpriteRef& ref);
    // The template, child 0.
    [[nodiscard]] Object* Layer() const;
    // Drawn layers, bottom to top.
    [[nodiscard]] size_t LayerCount() const { return layers_.size(); }
    [[nodiscard]] Object* LayerAt(size_t i) const;

    // Fills and shows the side event's panel from the save.
    void LoadShikaData();

    // Tap on the picture: a random menu line of the drawn skin, at most once a second; a tap while a line runs
    // ends it.
    void SkinOnTrigger();
    // Opens the dialogue of a line unless one is open.
    void DialogAniStart(std::string lineId, float length, bool extraWait);
    void StopAndCloseDialog();
    [[nodiscard]] bool DialogueOpen() const { return activeDialogRoutine_.Running(); }
    // The result screen's lines: the line of the clear kind (`voiceType`, -1 none), after the new-best line when
    // `newScore`.
    Routine ResultVoiceEvent(bool newScore, int voiceType);

    [[nodiscard]] const char* TypeName() const override { return "SkinLoader"; }

protected:
    void Start() override;
    void Update() override;

private:
    SpriteSource& Sprites();
    SkinManager& Skins();
    Routine FillWhenLoaded(Ref<Object> layer, SpriteHandle handle, std::string skinId);
    Routine CooldownTap();
    // Moves the result music's volume from `from` to `to` over kDuckSeconds, frame by frame.
    Routine DuckResultMusic(float from, float to);
    Routine RunDialogAnimation(std::string lineId, float length, bool extraWait);
    // Plays one result line with its text in the box and waits its share of the line's length.
    Routine SpeakResultLine(int index, double holdShare);
    CharactersVoiceManager* Voices() const;
    std::string TextOf(const std::string& key) const;
    void ShowDialogue(bool shown);

    SpriteSource* sprites_ = nullptr;
    std::unique_ptr<SpriteSource> ownSprites_;
    SkinManager* skins_ = nullptr;
    CharactersVoiceManager* voices_ = nullptr;
    std::optional<float> aspect_;
    const SkinTexts* texts_ = nullptr;
    RoutineHandle activeDialogRoutine_;
    std::vector<Ref<Object>> layers_;
    std::minstd_rand random_{std::random_device{}()};
};

}  // namespace zv
