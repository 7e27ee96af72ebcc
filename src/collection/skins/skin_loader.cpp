/*
 * Draws a skin as a stack of cloned image layers and runs its spoken lines. Load plans the layers,
 * clones child 0 for each and starts a routine that shows the layer once its sprite has arrived. A
 * tap goes through SkinOnTrigger to the voice manager, whose callback starts the typewriter
 * dialogue; ResultVoiceEvent speaks on the result screen without typing. Both paths lower the
 * music, and both must end by raising it, hiding the boxes and setting DialogTextSwitch again.
 * Collaborators set on the loader take precedence over the shared ones.
 */
#include "collection/skins/skin_loader.h"

#include <glm/vec3.hpp>

#include <algorithm>

#include "base/log.h"
#include "collection/skins/characters_voice_manager.h"
#include "collection/skins/dialogue_text.h"
#include "collection/skins/skin_layers.h"
#include "collection/skins/skin_manager.h"
#include "core/handover/global_static_info.h"
#include "core/save/db_lifetime.h"
#include "core/save/dict_storage.h"
#include "engine/scene/object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"

namespace zv {
namespace {

// Shares of a line's length: typing it, then holding it.
constexpr double kTypeShare = 0.5;
// A line of a new best score is held a little longer before the next one.
constexpr double kRecordLineShare = 1.15;
// Seconds a closing line stays up when asked to wait.
constexpr double kExtraHold = 5.0;
// Given as the voice type, this makes ResultVoiceEvent end at once.
constexpr int kNoResultVoice = -1;
constexpr int kNewBestLine = 0;
// The result screen settles for these frames, then waits these seconds before speaking.
constexpr int kResultVoiceFrames = 5;
constexpr double kResultVoiceDelay = 1.8;
constexpr double kRecordVoiceDelay = 1.6;
// Music under a line drops to this share of its volume.
constexpr float kDuckedVolume = 0.5f;
// The result music's drop and rise take this long; the ramp's own length is kDuckRamp.
constexpr double kDuckSeconds = 0.2;
constexpr double kDuckRamp = 0.3;

}  // namespace

SpriteSource& SkinLoader::Sprites() {
    if (sprites_) return *sprites_;
    // Made on first use and kept, so later loads go through the same source.
    if (!ownSprites_) ownSprites_ = std::make_unique<AssetsSpriteSource>(GetWorld().Service<Assets>());
    return *ownSprites_;
}

SkinManager& SkinLoader::Skins() {
    SkinManager* skins = skins_ ? skins_ : SkinManager::Instance();
    if (!skins) throw std::logic_error("no skin registry has been made");
    return *skins;
}

Object* SkinLoader::Layer() const { return GetObject().Child(0); }

Object* SkinLoader::LayerAt(size_t i) const { return i < layers_.size() && layers_[i] ? layers_[i].TryGet() : nullptr; }

void SkinLoader::Clear() {
    // A layer that is already gone tests false and is skipped.
    for (Ref<Object>& layer : layers_) {
        if (!layer) continue;
        // Out of the child list now, so that a new picture's layers take children 1, 2, ... at once.
        layer->SetActive(false);
        layer->SetParent(nullptr);
        GetWorld().Destroy(*layer);
    }
    layers_.clear();
}

Object& SkinLoader::AddLayer(SpriteRef& ref) {
    Object* templateObject = Layer();
    if (!templateObject) throw std::logic_error("a skin loader needs its layer template as child 0");
    Object& layer = CloneObject(*templateObject, &GetObject());
    // Hidden until its picture is set, so the template's own image does not show. A layer whose
    // picture fails stays hidden but keeps its place, so the stacking order does not depend on
    // which load finishes first.
    layer.SetActive(false);
    layers_.emplace_back(&layer);
    ref.Load(Sprites());
    // Runs at once to its first wait: a picture already loaded is in place before this returns.
    StartRoutine(FillWhenLoaded(Ref<Object>(&layer), ref.handle, loadedSkinId));
    return layer;
}

// The parameters are taken by value because the routine can outlive the AddLayer call that started
// it.
Routine SkinLoader::FillWhenLoaded(Ref<Object> layer, SpriteHandle handle, std::string skinId) {
    if (!handle.Done()) co_await handle;
    // A newer Load may have destroyed the layer during the wait, so it is tested again before use.
    if (!layer) co_return;
    if (!handle.Ready() || !handle.Get()) {
        // An unused slot is no fault; a named picture that is not there is.
        if (!handle.Key().empty()) log::Warning("Skin {}: layer '{}' has no picture and is left out", skinId, handle.Key());
        co_return;
    }
    if (Image* image = layer->GetComponent<Image>()) image->SetSprite(handle.Get());
    layer->SetActive(true);
}

void SkinLoader::Load(Skin& skin, SpriteRef* overlay, bool useAlt, SpriteRef* altBase2, SkinCondition condition) {
    // Set before the layers are made, since AddLayer passes it on for the warning text. The voice
    // and dialogue lookups use it later too.
    loadedSkinId = skin.name;
    Clear();
    const SkinPicture picture = PlanSkinPicture(skin, overlay, useAlt, altBase2, condition);
    for (SpriteRef* ref : picture.layers) AddLayer(*ref);
    const Scene* active = GetWorld().Scenes().Active();
    const glm::vec2 offset =
        SkinLayerOffset(skin, active ? std::string_view(active->Name()) : std::string_view(), GlobalStaticInfo::IsBattleScene);
    // Each layer is placed from the untouched template, not from its own last position, so
    // repeated loads do not add up the offset.
    const glm::vec3 start = Layer()->GetTransform().LocalPosition();
    for (Ref<Object>& layer : layers_) {
        layer->GetTransform().SetLocalPosition(start + glm::vec3(offset, 0.0f));
    }
    // Without a set aspect the default one is used. A skin scale of 1.1 gives an object scale of
    // about 1.909.
    const float scale = skin.GetScale(aspect_.value_or(kDefaultAspect)) * kSkinLoaderScale;
    GetTransform().SetLocalScale(glm::vec3(scale));
}

void SkinLoader::LoadCurrent(SpriteRef* overlay, bool useAlt, SpriteRef* altBase2, SkinCondition condition) {
    Load(Skins().Current(DbLifetime::Service().Dict()), overlay, useAlt, altBase2, condition);
}

void SkinLoader::LoadCurrentDefault() {
    Skin& skin = Skins().Current(DbLifetime::Service().Dict());
    Load(skin, &skin.ovDefault, false, nullptr, SkinCondition::Default);
}

void SkinLoader::LoadCurrentWithScore(int score, bool useAlt) {
    Skin& skin = Skins().Current(DbLifetime::Service().Dict());
    // The base override is passed whether or not useAlt is set; it is null when no grade has one,
    // and the plan then uses the next choice.
    Load(skin, &skin.GetOverlayByScore(score), useAlt, skin.altBaseOverrides.GetOverlayByScore(score),
         ConditionOfScore(score));
}

void SkinLoader::Start() {
    // A volume function set before Start is kept. If there is no music service either, it stays
    // empty and the menu music is left alone.
    if (!menuMusicVolume)
        if (auto* music = GetWorld().TryService<MenuMusicControl>(); music && music->setTarget) menuMusicVolume = music->setTarget;
    if (autoLoadCurrentDefault) LoadCurrentDefault();
    ShowDialogue(false);
    if (shikaPanel) shikaPanel->SetActive(false);
}

ShikaStatus ReadShikaStatus(const DictStorage& dict) {
    return {dict.shikaHp(),      dict.shikaSpeed(),   dict.shikaCore(),
            dict.shikaSoothing(), dict.shikaMystery(), dict.shikaRound() + 1};
}

void SkinLoader::LoadShikaData() {
    const ShikaStatus status = ReadShikaStatus(DbLifetime::Service().Dict());
    if (shikaPanel) shikaPanel->SetActive(true);
    const std::pair<Ref<Label>*, int> values[] = {{&shikaHpText, status.hp},         {&shikaSpeedText, status.speed},
                                                  {&shikaCoreText, status.core},     {&shikaSoothingText, status.soothing},
                                                  {&shikaMysteryText, status.mystery}, {&shikaRound, status.round}};
    for (const auto& [label, value] : values) {
        if (*label) (*label)->SetText(std::to_string(value));
    }
}

CharactersVoiceManager* SkinLoader::Voices() const {
    return voices_ ? voices_ : CharactersVoiceManager::Instance();
}

std::string SkinLoader::TextOf(const std::string& key) const { return texts_ ? texts_->Item(key) : std::string(); }

void SkinLoader::ShowDialogue(bool shown) {
    for (Ref<Object>* box : {&dialogBoxText, &dialogBoxName}) {
        if (*box) (*box)->SetActive(shown);
    }
    // The texts are emptied too, so that an old line does not flash up when the boxes are next
    // shown.
    if (!shown) {
        if (characterText) characterText->SetText("");
        if (characterName) characterName->SetText("");
    }
}

void SkinLoader::SkinOnTrigger() {
    // True here means that a tap is allowed. It is cleared before the other checks, so even a tap
    // that plays nothing starts the cooldown.
    if (!VoiceLock) return;
    VoiceLock = false;
    StartRoutine(CooldownTap());
    CharactersVoiceManager* voices = Voices();
    if (!voices || !voices->UnlockVoice) return;
    const VoiceEntry* entry = voices->TryGetCharacterBySkinID(loadedSkinId);
    if (!entry) return;
    // A tap during a running line stops that line instead of starting another.
    if (!voices->DialogTextSwitch && activeDialogRoutine_.Running()) {
        log::Info("打断并停止语音");
        activeDialogRoutine_.Stop();
        activeDialogRoutine_ = {};
        voices->StopLine();
        // The stopped routine does not reach its own closing step, so it is done here; without it
        // the boxes would stay up and the music low.
        StopAndCloseDialog();
        return;
    }
    log::Info("正常播放语音");
    // An entry without menu lines draws index 0, which the voice manager refuses and reports as no line.
    const int count = std::max(int(entry->VoiceAddrIDMenu.size()), 1);
    const int index = std::uniform_int_distribution<int>(0, count - 1)(random_);
    // The callback may come from a later Poll, when this loader could be gone; the reference is
    // tested before use.
    Ref<SkinLoader> self(this);
    voices->PlayVoice(int(VoiceType::Menu), entry->SkinID, index, [self](std::optional<std::string> id, float length) {
        if (self && id && !id->empty() && length >= 0.0f) self->DialogAniStart(*id, length, false);
    });
}

Routine SkinLoader::DuckResultMusic(float from, float to) {
    // The loop lasts 0.2 s but the share is taken over 0.3 s. Going from 1.0 to 0.5, the volume is
    // 0.75 at 0.15 s, and the line after the loop sets the exact target.
    for (double elapsed = 0.0; elapsed < kDuckSeconds; elapsed += GetWorld().Time().deltaTime) {
        const float share = float(std::min(elapsed / kDuckRamp, 1.0));
        if (resultMusicVolume) resultMusicVolume(from + (to - from) * share);
        co_await NextFrame{};
    }
    if (resultMusicVolume) resultMusicVolume(to);
}

void SkinLoader::Update() {
    // A test load runs once for each time the flag is set; without a key the flag stays set and
    // waits.
    if (!test || testKey.empty()) return;
    Clear();
    DictStorage dict = DbLifetime::Service().Dict();
    const std::string character = testKey.substr(0, testKey.find('/'));
    // The test also changes the current character and that character's active skin, so that
    // Current gives the tested one.
    dict.SetCurrentCharacter(character);
    dict.SetActiveSkin(character, testKey);
    Skin& current = Skins().Current(dict);
    current.Preload(Sprites());
    Load(current, &Skins().GetSkin(testKey).ovDefault, false, nullptr, SkinCondition(testCondition));
    test = false;
    log::Info("Skin Test Load{}", testKey);
}

Routine SkinLoader::CooldownTap() {
    // The wait suspends the routine, so SkinOnTrigger goes on at once while taps stay refused.
    co_await Seconds{kTapCooldown};
    VoiceLock = true;
}

void SkinLoader::DialogAniStart(std::string lineId, float length, bool extraWait) {
    // A line that arrives while another is shown is dropped, before the volume is touched.
    if (activeDialogRoutine_.Running()) return;
    if (menuMusicVolume) menuMusicVolume(kDuckedVolume);
    activeDialogRoutine_ = StartRoutine(RunDialogAnimation(std::move(lineId), length, extraWait));
}

Routine SkinLoader::RunDialogAnimation(std::string lineId, float length, bool extraWait) {
    const std::string line = TextOf(DialogueKey(loadedSkinId, lineId));
    const std::string character = loadedSkinId.substr(0, loadedSkinId.find('/'));
    ShowDialogue(true);
    if (characterName) characterName->SetText(TextOf("character_name_" + character));
    if (characterText) characterText->SetText("");
    // Half the line's length types it, the other half holds it.
    const int visible = VisibleCharacterCount(line);
    // A line of 4 s with 20 visible characters takes 2 s / 20 = 0.1 s a step. With nothing
    // visible, such as a missing text, the interval is 0, which avoids a division by zero.
    const double interval = visible > 0 ? double(length) * kTypeShare / visible : 0.0;
    const int steps = TypewriterSteps(line);
    // Starts at 0 typed characters, with the whole line hidden; the complete line, without the
    // hiding tags, is set after the loop.
    for (int i = 0; i < steps; ++i) {
        if (characterText) characterText->SetText(TypewriterText(line, i));
        co_await Seconds{interval};
    }
    if (characterText) characterText->SetText(line);
    co_await Seconds{double(length) * kTypeShare};
    if (extraWait) co_await Seconds{kExtraHold};
    StopAndCloseDialog();
}

void SkinLoader::StopAndCloseDialog() {
    ShowDialogue(false);
    if (menuMusicVolume) menuMusicVolume(1.0f);
    if (CharactersVoiceManager* voices = Voices()) voices->DialogTextSwitch = true;
}

Routine SkinLoader::SpeakResultLine(int index, double holdShare) {
    // Used without a test: ResultVoiceEvent has already made sure that there is a manager.
    CharactersVoiceManager* voices = Voices();
    // Shared with the callback, so the answer has a place to go even if this routine has ended by
    // then.
    auto heard = std::make_shared<std::optional<std::pair<std::string, float>>>();
    voices->PlayVoice(int(VoiceType::Result), loadedSkinId, index, [heard](std::optional<std::string> id, float length) {
        *heard = std::make_pair(id.value_or(std::string()), length);
    });
    auto answered = [heard] { return heard->has_value(); };
    // PlayVoice may answer before it returns, and then no wait is needed. A missing id is stored
    // as empty text, so the wait also ends when no line plays.
    if (!heard->has_value()) co_await Until(answered);
    const auto [id, length] = **heard;
    if (id.empty()) co_return;
    ShowDialogue(true);
    if (characterName) characterName->SetText(TextOf("character_name_" + loadedSkinId.substr(0, loadedSkinId.find('/'))));
    if (characterText) characterText->SetText(TextOf(DialogueKey(loadedSkinId, id)));
    // A line of 4 s is held 4 s at a share of 1.0, or 4.6 s at 1.15.
    co_await Seconds{double(length) * holdShare};
}

Routine SkinLoader::ResultVoiceEvent(bool newScore, int voiceType) {
    if (voiceType == kNoResultVoice) co_return;
    for (int i = 0; i < kResultVoiceFrames; ++i) co_await NextFrame{};
    CharactersVoiceManager* voices = Voices();
    // Tested after the frames have passed, so a skin loaded in the meantime is the one looked up.
    if (!voices || !voices->UnlockVoice || !voices->TryGetCharacterBySkinID(loadedSkinId)) co_return;
    if (!newScore) {
        co_await Seconds{kResultVoiceDelay};
        co_await DuckResultMusic(1.0f, kDuckedVolume);
        co_await SpeakResultLine(voiceType, 1.0);
    } else {
        // The new-best line, then the line of the clear kind.
        co_await Seconds{kRecordVoiceDelay};
        co_await DuckResultMusic(1.0f, kDuckedVolume);
        co_await SpeakResultLine(kNewBestLine, kRecordLineShare);
        // SpeakResultLine does not give the lock back itself, so it must be released here before
        // the second line can take it.
        voices->DialogTextSwitch = true;
        co_await SpeakResultLine(voiceType, 1.0);
    }
    // The music rises first, while the last line stays readable for the extra hold.
    co_await DuckResultMusic(kDuckedVolume, 1.0f);
    co_await Seconds{kExtraHold};
    ShowDialogue(false);
    // Gives back the lock of the last line; until then no further line can play.
    voices->DialogTextSwitch = true;
}

}  // namespace zv
