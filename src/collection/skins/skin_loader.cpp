#include "collection/skins/skin_loader.h"

#include <glm/vec3.hpp>

#include "base/log.h"
#include "collection/skins/characters_voice_manager.h"
#include "collection/skins/skin_layers.h"
#include "collection/skins/skin_manager.h"
#include "core/handover/global_static_info.h"
#include "core/save/db_lifetime.h"
#include "engine/scene/object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/image.h"

namespace zv {

SpriteSource& SkinLoader::Sprites() {
    if (sprites_) return *sprites_;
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
    layer.SetActive(false);
    layers_.emplace_back(&layer);
    ref.Load(Sprites());
    // Runs at once to its first wait: a picture already loaded is in place before this returns.
    StartRoutine(FillWhenLoaded(Ref<Object>(&layer), ref.handle, loadedSkinId));
    return layer;
}

Routine SkinLoader::FillWhenLoaded(Ref<Object> layer, SpriteHandle handle, std::string skinId) {
    if (!handle.Done()) co_await handle;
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
    loadedSkinId = skin.name;
    Clear();
    const SkinPicture picture = PlanSkinPicture(skin, overlay, useAlt, altBase2, condition);
    for (SpriteRef* ref : picture.layers) AddLayer(*ref);
    const Scene* active = GetWorld().Scenes().Active();
    const glm::vec2 offset =
        SkinLayerOffset(skin, active ? std::string_view(active->Name()) : std::string_view(), GlobalStaticInfo::IsBattleScene);
    const glm::vec3 start = Layer()->GetTransform().LocalPosition();
    for (Ref<Object>& layer : layers_) {
        layer->GetTransform().SetLocalPosition(start + glm::vec3(offset, 0.0f));
    }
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
    Load(skin, &skin.GetOverlayByScore(score), useAlt, skin.altBaseOverrides.GetOverlayByScore(score),
         ConditionOfScore(score));
}

void SkinLoader::Start() {
    if (autoLoadCurrentDefault) LoadCurrentDefault();
}

void SkinLoader::SkinOnTrigger() {
    if (!VoiceLock) return;
    VoiceLock = false;
    StartRoutine(CooldownTap());
    CharactersVoiceManager* voices = voices_ ? voices_ : CharactersVoiceManager::Instance();
    if (!voices || !voices->UnlockVoice) return;
    const VoiceEntry* entry = voices->TryGetCharacterBySkinID(loadedSkinId);
    if (!entry || entry->VoiceAddrIDMenu.empty()) return;
    if (!voices->DialogTextSwitch) {
        // A second tap while a line sounds ends it.
        log::Info("打断并停止语音");
        voices->StopLine();
        voices->DialogTextSwitch = true;
        return;
    }
    log::Info("正常播放语音");
    const int index = std::uniform_int_distribution<int>(0, int(entry->VoiceAddrIDMenu.size()) - 1)(random_);
    Ref<SkinLoader> self(this);
    voices->PlayVoice(int(VoiceType::Menu), entry->SkinID, index, [self](std::optional<std::string> id, float length) {
        if (self && id && !id->empty() && length >= 0.0f) self->StartRoutine(self->HoldLine(length));
    });
}

Routine SkinLoader::CooldownTap() {
    co_await Seconds{kTapCooldown};
    VoiceLock = true;
}

Routine SkinLoader::HoldLine(double seconds) {
    co_await Seconds{seconds};
    CharactersVoiceManager* voices = voices_ ? voices_ : CharactersVoiceManager::Instance();
    if (voices) voices->DialogTextSwitch = true;
}

}  // namespace zv
