// The skin table as the content ships it (the catalogue record "meta/skins", a JSON list) read into skins. Each
// record names its layers by asset key:
//   {"id": "vuderi/default", "avatar": KEY, "scale43": 1.0, "scale169": 1.0, "positionDelta": [x, y],
//    "battlePositionOffset": [x, y], "baseLayers": [KEY, KEY, KEY], "altBaseLayers": [KEY, KEY],
//    "overlays": {"default": KEY, "INF+": KEY, ... "D": KEY}, "altBaseOverrides": {"AAA": KEY, ...},
//    "bestSkin": [{"comment": "", "onConditions": ["All", "A"], "applySprites": [KEY]}],
//    "shikaLayers": [{"comment": "", "shikaEnums": ["Burn"], "applySprites": [KEY]}],
//    "isAwaken": false, "overrideIllustrator": "", "voices": {"menu": [ID], "result": [ID]}}
// Every field but "id" may be left out; "" marks an unused slot. A record with a fault is left out and the fault
// reported; the rest are read.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "collection/skins/skin.h"

namespace zv {

// The voice lines of one skin: ids for taps in menus, and for the result screen (0 the new-best line; 1 a full
// score, 2 all perfect, 3 full combo, 4 any other clear).
struct VoiceEntry {
    std::string SkinID;
    std::vector<std::string> VoiceAddrIDMenu;
    std::vector<std::string> VoiceAddrIDResult;
};

struct SkinCatalogue {
    std::vector<Skin> skins;
    std::vector<VoiceEntry> voices;  // skins with a "voices" field, in table order
    std::vector<std::string> faults;  // "skin 'ID': what is wrong"
};

[[nodiscard]] SkinCatalogue ReadSkinCatalogue(const nlohmann::ordered_json& table);
// The same from text; unreadable JSON is one fault and no skins.
[[nodiscard]] SkinCatalogue ReadSkinCatalogue(const std::string& text);

// The skins for the registry: the table's own, its faults logged. With no readable skin (a missing or damaged
// table) the list holds one fallback without pictures, so that every screen still opens.
[[nodiscard]] std::vector<Skin> TakeSkinsOrFallback(SkinCatalogue& catalogue);

// The id of the fallback skin, which every player owns.
inline constexpr const char* kFallbackSkinId = "vuderi/default";

}  // namespace zv
