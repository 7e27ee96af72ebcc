/*
 * Reads the skin table, splits it between the registry and the voice manager, then ties the voice
 * manager to scene loads and the frame update.
 */
#include "collection/skins/skin_services.h"

#include "collection/skins/characters_voice_manager.h"
#include "collection/skins/skin_catalogue.h"
#include "collection/skins/skin_manager.h"
#include "collection/skins/voice_ports.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_service.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"

namespace zv {

SkinServices::SkinServices(World& world) {
    Assets& assets = world.Service<Assets>();
    const std::optional<std::string> text = assets.ReadNow(kSkinTableKey);
    SkinCatalogue table = text ? ReadSkinCatalogue(*text) : SkinCatalogue{};
    // Moved out first, before the table is handed on for its skins.
    std::vector<VoiceEntry> voices = std::move(table.voices);
    skins_ = std::make_unique<SkinManager>(TakeSkinsOrFallback(table));
    clips_ = std::make_unique<AssetsVoiceClips>(assets);
    output_ = std::make_unique<MixerVoiceOutput>(world.Service<AudioService>().Mixer());
    voices_ = std::make_unique<CharactersVoiceManager>(*clips_, *output_);
    voices_->DialogueCharacterList = std::move(voices);
    // Both callbacks capture this; their connections are declared last in the class and so are
    // destroyed before voices_.
    sceneLoads_ = world.Scenes().loaded.Connect([this](Scene& scene, LoadMode) { voices_->OnSceneLoaded(scene.Name()); });
    poll_ = world.AddSystem(FramePhase::Update, 0, [this] { voices_->Poll(); });
}

// Defined here because the unique_ptr members need complete types, which the header only
// forward-declares.
SkinServices::~SkinServices() = default;

}  // namespace zv
