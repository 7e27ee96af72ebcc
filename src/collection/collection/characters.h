// The characters' metadata (the shipped table "meta/characters") and the rules of the characters page: which
// characters are listed, which skin each opens on, which one is shown when its choice is gone.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/color.h"

namespace zv {

struct SaveState;
class SkinManager;
struct Skin;
class SpriteSource;

struct CharacterMeta {
    std::string id;
    Color impressionColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::string overrideDefaultSkinId;
    std::string illustrator;
    std::string cvInfo;

    [[nodiscard]] std::string NameKey() const { return "character_name_" + id; }
    [[nodiscard]] std::string IntroductionKey() const { return "character_intro_" + id; }
};

class CharacterTable {
public:
    static constexpr const char* kTableKey = "meta/characters";
    explicit CharacterTable(std::vector<CharacterMeta> metas);
    // A record without an id is left out and logged.
    [[nodiscard]] static CharacterTable FromJson(const nlohmann::ordered_json& table);

    [[nodiscard]] const std::vector<CharacterMeta>& All() const { return metas_; }
    [[nodiscard]] const CharacterMeta* Find(const std::string& id) const;

private:
    std::vector<CharacterMeta> metas_;
    std::map<std::string, size_t> byId_;
};

// The save-store key of the last skin picked per character (no leading '/').
[[nodiscard]] std::string LastSelectedSkinKey(const std::string& characterId);

// The owned characters the page lists: those with metadata, in the order their skins were first unlocked. One
// without metadata is logged and left out.
[[nodiscard]] std::vector<std::string> ListedCharacters(SaveState& save, const CharacterTable& table);

// The skin the page opens on for a character: its stored pick when that is unlocked and the character names no
// default of its own, else its first unlocked skin, else the stored id.
[[nodiscard]] std::string GetLastSelectedSkinId(SaveState& save, SkinManager& skins, const CharacterMeta* meta,
                                                const std::string& characterId);
void SetLastSelectedSkinId(SaveState& save, const std::string& characterId, const std::string& skinId);

// The skin to show for a character: the page's pick (or, with `activeOnly`, the skin in use), falling back to an
// unlocked skin of its character.
[[nodiscard]] Skin& ActiveSkinWithFallback(SaveState& save, SkinManager& skins, const CharacterMeta* meta,
                                           const std::string& characterId, bool activeOnly);

// Makes the skin the one in use, its character the current one.
void UseSkin(SaveState& save, SkinManager& skins, SpriteSource* sprites, const std::string& skinId);

}  // namespace zv
