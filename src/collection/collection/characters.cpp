/*
 * Reads character records into a table searchable by id and decides which skin stands for a
 * character. The skin rules share state in the save: a stored pick per character, the skin in use
 * and the unlocks. ActiveSkinWithFallback takes an id from one of the first two, turns it into a
 * Skin and swaps it for an unlocked one when that id is locked. UseSkin writes the skin in use,
 * while SetLastSelectedSkinId writes only the page's pick.
 */
#include "collection/collection/characters.h"

#include <nlohmann/json.hpp>

#include "base/log.h"
#include "collection/skins/skin_manager.h"
#include "core/save/dict_storage.h"
#include "core/save/kvdb.h"
#include "core/save/save_state.h"
#include "core/save/unlock_storages.h"

namespace zv {

CharacterTable::CharacterTable(std::vector<CharacterMeta> metas) : metas_(std::move(metas)) {
    // Positions are indexed, not pointers, so the index still holds when a table is moved or
    // copied. emplace keeps the first of two equal ids: the later record stays in All(), but Find
    // never returns it.
    for (size_t i = 0; i < metas_.size(); ++i) byId_.emplace(metas_[i].id, i);
}

CharacterTable CharacterTable::FromJson(const nlohmann::ordered_json& table) {
    std::vector<CharacterMeta> metas;
    if (!table.is_array()) {
        log::Error("Character table is not a list");
        return CharacterTable({});
    }
    for (const auto& record : table) {
        if (!record.is_object() || !record.contains("id") || !record["id"].is_string()) {
            log::Error("Character record without an id is left out");
            continue;
        }
        CharacterMeta meta;
        meta.id = record["id"].get<std::string>();
        // A missing or non-string field reads as empty and costs only itself, not the record. An
        // empty colour leaves the white default in place.
        auto text = [&](const char* key) {
            return record.contains(key) && record[key].is_string() ? record[key].get<std::string>() : std::string();
        };
        if (auto colour = text("impressionColor"); !colour.empty()) meta.impressionColor = Color::Hex(colour);
        meta.overrideDefaultSkinId = text("overrideDefaultSkinId");
        meta.illustrator = text("illustrator");
        meta.cvInfo = text("cvInfo");
        metas.push_back(std::move(meta));
    }
    return CharacterTable(std::move(metas));
}

const CharacterMeta* CharacterTable::Find(const std::string& id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : &metas_[it->second];
}

std::string LastSelectedSkinKey(const std::string& characterId) { return "character_default_skin_id/" + characterId; }

std::vector<std::string> ListedCharacters(SaveState& save, const CharacterTable& table) {
    std::vector<std::string> out;
    for (const auto& id : SkinUnlockStorage(save).GetUnlockedCharacters()) {
        if (!table.Find(id)) {
            log::Error("Character '{}' has no metadata and is not listed", id);
            continue;
        }
        out.push_back(id);
    }
    return out;
}

std::string GetLastSelectedSkinId(SaveState& save, SkinManager& skins, const CharacterMeta* meta,
                                  const std::string& characterId) {
    const bool hasOverride = meta && !meta->overrideDefaultSkinId.empty();
    const std::string fallback = hasOverride ? meta->overrideDefaultSkinId : characterId + "/default";
    const std::string stored =
        save.kvdb.Query<SaveString>(LastSelectedSkinKey(characterId), SaveString(fallback)).value_or(fallback);
    SkinUnlockStorage unlocks(save);
    // An override also sets aside an unlocked stored pick and goes straight to the first owned
    // skin. The stored id comes back locked when nothing is owned.
    if (!hasOverride && unlocks.IsUnlocked(stored)) return stored;
    const auto owned = skins.SkinsOfCharacter(characterId, false, unlocks);
    return owned.empty() ? stored : owned.front()->name;
}

void SetLastSelectedSkinId(SaveState& save, const std::string& characterId, const std::string& skinId) {
    save.kvdb.Upsert(LastSelectedSkinKey(characterId), SaveValue(skinId));
}

Skin& ActiveSkinWithFallback(SaveState& save, SkinManager& skins, const CharacterMeta* meta,
                             const std::string& characterId, bool activeOnly) {
    const std::string id = activeOnly
                               ? DictStorage(save).GetActiveSkin(characterId).value_or(characterId + "/default")
                               : GetLastSelectedSkinId(save, skins, meta, characterId);
    SkinUnlockStorage unlocks(save);
    Skin* skin = nullptr;
    try {
        skin = &skins.GetSkin(id);
    } catch (const std::exception& e) {
        log::Error("Active skin does not exist, falling back to first known: {}", e.what());
        auto all = skins.SkinsOfCharacter(characterId, true, unlocks);
        // The last resort is the first skin of any character, so at least one skin must be loaded.
        skin = all.empty() ? &skins.Skins().front() : all.front();
    }
    // The test is on the wanted id, not on the skin found. After a failed lookup the search may go
    // on with the substitute's character, which can differ from characterId.
    if (unlocks.IsUnlocked(id)) return *skin;
    auto owned = skins.SkinsOfCharacter(skin->CharacterID(), false, unlocks);
    return owned.empty() ? *skin : *owned.front();
}

void UseSkin(SaveState& save, SkinManager& skins, SpriteSource* sprites, const std::string& skinId) {
    DictStorage dict(save);
    // "abc/default" gives "abc". Without a slash, find returns npos and the whole id is taken.
    const std::string character = skinId.substr(0, skinId.find('/'));
    dict.SetCurrentCharacter(character);
    log::Info("UseSkin {}", character);
    dict.SetActiveSkin(character, skinId);
    // Runs after both writes, because the skin manager is handed the same dict.
    if (sprites) skins.OnCurrentSkinChanged(dict, *sprites);
    else skins.PurgeAll(dict);
}

}  // namespace zv
