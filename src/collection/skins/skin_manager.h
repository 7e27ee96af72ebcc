// The skin registry: every skin of the game for the whole run, found by id, with the current one read afresh from
// the save on every call. Only the current skin stays loaded across screens; screens that preloaded others call
// PurgeAll when they close.
#pragma once

#include <string>
#include <vector>

#include "collection/skins/skin.h"

namespace zv {

class DictStorage;
class SkinUnlockStorage;

class SkinManager {
public:
    // The first skin is the fallback of every failed lookup, so the list must not be empty (throws otherwise).
    // Equal ids are logged; lookups find the earlier one.
    explicit SkinManager(std::vector<Skin> skins);
    ~SkinManager();
    SkinManager(const SkinManager&) = delete;
    SkinManager& operator=(const SkinManager&) = delete;

    // The latest one made, or none.
    [[nodiscard]] static SkinManager* Instance();

    [[nodiscard]] Skin& GetSkin(const std::string& id);
    // The active skin of the current character.
    [[nodiscard]] Skin& Current(const DictStorage& dict);
    [[nodiscard]] std::vector<Skin*> SkinsOfCharacter(const std::string& character, bool includeLocked,
                                                      const SkinUnlockStorage& unlocks);
    // Unloads every skin but the current one.
    void PurgeAll(const DictStorage& dict);
    // After the current character or its active skin changed.
    void OnCurrentSkinChanged(const DictStorage& dict, SpriteSource& source);

    [[nodiscard]] std::vector<Skin>& Skins() { return skins_; }

private:
    std::vector<Skin> skins_;
};

}  // namespace zv
