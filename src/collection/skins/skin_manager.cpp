/*
 * Keeps the skins in one list and answers each lookup by a linear search through it. Current turns
 * the save into an id and hands it to GetSkin; PurgeAll and OnCurrentSkinChanged build on Current,
 * so what stays loaded follows the save. The references and pointers handed out point into the
 * list, so it must not change size while they are in use.
 */
#include "collection/skins/skin_manager.h"

#include <stdexcept>

#include "base/log.h"
#include "core/save/dict_storage.h"
#include "core/save/unlock_storages.h"

namespace zv {
namespace {
SkinManager* gInstance = nullptr;
}

SkinManager::SkinManager(std::vector<Skin> skins) : skins_(std::move(skins)) {
    if (skins_.empty()) throw std::invalid_argument("the skin list is empty: it needs a fallback skin first");
    for (size_t i = 0; i < skins_.size(); ++i) {
        for (size_t j = i + 1; j < skins_.size(); ++j) {
            if (skins_[i].name == skins_[j].name) log::Error("Duplicate skin ID: {}", skins_[i].name);
        }
    }
    gInstance = this;
}

SkinManager::~SkinManager() {
    // A newer registry may have taken the place already; it stays registered when an older one
    // goes.
    if (gInstance == this) gInstance = nullptr;
}

SkinManager* SkinManager::Instance() { return gInstance; }

Skin& SkinManager::GetSkin(const std::string& id) {
    for (Skin& skin : skins_) {
        if (skin.name == id) return skin;
    }
    // The message is kept as the log readers know it.
    log::Error("Skin not found: {}, retrun default skin", id);
    return skins_.front();
}

Skin& SkinManager::Current(const DictStorage& dict) {
    // With nothing saved this asks for "vuderi/default"; an id missing from the list ends in
    // GetSkin's fallback.
    const std::string character = dict.CurrentCharacter().value_or("vuderi");
    return GetSkin(dict.GetActiveSkin(character).value_or(character + "/default"));
}

std::vector<Skin*> SkinManager::SkinsOfCharacter(const std::string& character, bool includeLocked,
                                                 const SkinUnlockStorage& unlocks) {
    std::vector<Skin*> found;
    for (Skin& skin : skins_) {
        if (skin.CharacterID() != character) continue;
        if (includeLocked || unlocks.IsUnlocked(skin.name)) found.push_back(&skin);
    }
    return found;
}

void SkinManager::PurgeAll(const DictStorage& dict) {
    for (Skin& skin : skins_) {
        // Looked up afresh each time: the save may name another skin after a pick.
        if (&skin != &Current(dict)) skin.Unload();
    }
}

void SkinManager::OnCurrentSkinChanged(const DictStorage& dict, SpriteSource& source) {
    // The purge spares the skin the save names now, so whatever it has loaded stays for Preload.
    PurgeAll(dict);
    Current(dict).Preload(source);
}

}  // namespace zv
