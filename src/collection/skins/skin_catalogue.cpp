/*
 * Turns the JSON skin table into skins, voice entries and a list of faults. Small readers each
 * take one field: a missing field gives a default, a field of the wrong type throws RecordFault.
 * ReadSkin combines them for one record, and ReadSkinCatalogue catches the throw per record, so
 * one bad record does not cost the others. TakeSkinsOrFallback then moves the skins out and makes
 * sure that there is at least one.
 */
#include "collection/skins/skin_catalogue.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <algorithm>
#include <stdexcept>

#include "base/log.h"

namespace zv {
namespace {

using Json = nlohmann::ordered_json;

// A fault in one record; the record is left out.
struct RecordFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The order must follow SkinCondition, because Enums takes the value from the position: index
// minus 1. "All" at 0 gives -1 and "INF+" at 2 gives 1. A new enum value needs its name at the
// matching place.
const char* const kConditionNames[] = {"All", "Default", "INF+", "INF", "AAA+", "AAA", "AA+",
                                       "AA",  "A+",      "A",    "B",   "C",    "D"};
// Bound to the order of ShikaEnum in the same way: "Burn" at index 3 gives 2.
const char* const kShikaNames[] = {"All", "Default", "GCB", "Burn", "VelKor", "Milk", "Heartpoint", "CV",
                                   "Sakura", "SummerMemories", "Grin", "Conflict", "AD", "FC", "ZeroScore",
                                   "Mystery", "Soothing", "HardCore", "Random"};

std::string Text(const Json& record, const char* field) {
    // A missing field reads as empty text, but a field present as JSON null is not a string and so
    // is a fault.
    if (!record.contains(field)) return {};
    if (!record[field].is_string()) throw RecordFault(fmt::format("'{}' must be text", field));
    return record[field].get<std::string>();
}

float Number(const Json& record, const char* field, float fallback) {
    if (!record.contains(field)) return fallback;
    if (!record[field].is_number()) throw RecordFault(fmt::format("'{}' must be a number", field));
    return record[field].get<float>();
}

bool Flag(const Json& record, const char* field) {
    if (!record.contains(field)) return false;
    if (!record[field].is_boolean()) throw RecordFault(fmt::format("'{}' must be true or false", field));
    return record[field].get<bool>();
}

glm::vec2 Vector(const Json& record, const char* field) {
    if (!record.contains(field)) return glm::vec2(0.0f);
    const Json& value = record[field];
    // The size is tested before the elements are read, so a list of one or three numbers is a
    // fault and not a partly filled vector.
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
        throw RecordFault(fmt::format("'{}' must be two numbers", field));
    }
    return {value[0].get<float>(), value[1].get<float>()};
}

std::vector<std::string> Texts(const Json& record, const char* field) {
    std::vector<std::string> texts;
    if (!record.contains(field)) return texts;
    if (!record[field].is_array()) throw RecordFault(fmt::format("'{}' must be a list of texts", field));
    for (const Json& item : record[field]) {
        if (!item.is_string()) throw RecordFault(fmt::format("'{}' must be a list of texts", field));
        texts.push_back(item.get<std::string>());
    }
    return texts;
}

std::vector<SpriteRef> Refs(const Json& record, const char* field) {
    std::vector<SpriteRef> refs;
    // Empty keys are kept as entries without a picture, so the list keeps the length and order of
    // the table.
    for (std::string& key : Texts(record, field)) refs.push_back(SpriteRef{std::move(key), {}});
    return refs;
}

// Fills the slots in order; more keys than slots is a fault.
void Slots(const Json& record, const char* field, std::initializer_list<SpriteRef*> slots) {
    std::vector<std::string> keys = Texts(record, field);
    // This test must come before the loop, which advances through the slots without a bound of its
    // own. Fewer keys leave the last slots unset, and "" skips one: ["", KEY] fills just the
    // second.
    if (keys.size() > slots.size()) throw RecordFault(fmt::format("'{}' holds at most {} keys", field, slots.size()));
    auto slot = slots.begin();
    for (std::string& key : keys) (*slot++)->key = std::move(key);
}

template <class Enum, size_t N>
std::vector<Enum> Enums(const Json& record, const char* field, const char* const (&names)[N]) {
    std::vector<Enum> values;
    for (const std::string& name : Texts(record, field)) {
        const auto found = std::find(std::begin(names), std::end(names), name);
        if (found == std::end(names)) throw RecordFault(fmt::format("'{}': unknown value '{}'", field, name));
        // The name tables start at -1 (All), hence the minus 1.
        values.push_back(Enum(int(found - std::begin(names)) - 1));
    }
    return values;
}

// "default" and the grade names.
void GradeKeys(const Json& record, const char* field, std::array<SpriteRef, kGradeCount>& grades, SpriteRef* fallback) {
    if (!record.contains(field)) return;
    if (!record[field].is_object()) throw RecordFault(fmt::format("'{}' must be an object", field));
    for (const auto& [grade, key] : record[field].items()) {
        if (!key.is_string()) throw RecordFault(fmt::format("'{}.{}' must be text", field, grade));
        // "default" is accepted just where the caller has a slot for it. ReadSkin passes none for
        // altBaseOverrides, so "default" there falls through to the grade lookup.
        if (fallback && grade == "default") { fallback->key = key.get<std::string>(); continue; }
        const auto found = std::find(GradeNames.begin(), GradeNames.end(), grade);
        if (found == GradeNames.end()) throw RecordFault(fmt::format("'{}': unknown grade '{}'", field, grade));
        // The position in GradeNames is the slot index, so the order of the keys in the JSON
        // object does not matter.
        grades[size_t(found - GradeNames.begin())].key = key.get<std::string>();
    }
}

Skin ReadSkin(const Json& record) {
    Skin skin;
    skin.name = Text(record, "id");
    skin.isAwaken = Flag(record, "isAwaken");
    skin.avatar = Text(record, "avatar");
    skin.scale43 = Number(record, "scale43", 1.0f);
    skin.scale169 = Number(record, "scale169", 1.0f);
    skin.positionDelta = Vector(record, "positionDelta");
    skin.battlePositionOffset = Vector(record, "battlePositionOffset");
    Slots(record, "baseLayers", {&skin.baseLayer1, &skin.baseLayer2, &skin.baseLayer3});
    Slots(record, "altBaseLayers", {&skin.altBaseLayer1, &skin.altBaseLayer2});
    GradeKeys(record, "overlays", skin.overlays, &skin.ovDefault);
    GradeKeys(record, "altBaseOverrides", skin.altBaseOverrides.byGrade, nullptr);
    if (record.contains("bestSkin")) {
        if (!record["bestSkin"].is_array()) throw RecordFault("'bestSkin' must be a list of layers");
        // The presence of the field switches the mode: even an empty list makes the skin draw from
        // its layer list, which then holds nothing, and its fixed layers are ignored.
        skin.useBestSkin = true;
        for (const Json& layer : record["bestSkin"]) {
            if (!layer.is_object()) throw RecordFault("'bestSkin' must be a list of layers");
            skin.bestSkin.layers.push_back({Text(layer, "comment"),
                                            Enums<SkinCondition>(layer, "onConditions", kConditionNames),
                                            Refs(layer, "applySprites")});
        }
    }
    if (record.contains("shikaLayers")) {
        if (!record["shikaLayers"].is_array()) throw RecordFault("'shikaLayers' must be a list of layers");
        for (const Json& layer : record["shikaLayers"]) {
            if (!layer.is_object()) throw RecordFault("'shikaLayers' must be a list of layers");
            skin.shikaLayers.push_back(
                {Text(layer, "comment"), Enums<ShikaEnum>(layer, "shikaEnums", kShikaNames), Refs(layer, "applySprites")});
        }
    }
    skin.overrideIllustrator = Text(record, "overrideIllustrator");
    return skin;
}

}  // namespace

SkinCatalogue ReadSkinCatalogue(const Json& table) {
    SkinCatalogue catalogue;
    if (!table.is_array()) {
        catalogue.faults.push_back("the skin table must be a JSON list");
        return catalogue;
    }
    int index = 0;
    for (const Json& record : table) {
        // Counted before the checks, so a fault names the record's place from 1, rejected records
        // included.
        ++index;
        if (!record.is_object() || !record.contains("id") || !record["id"].is_string() ||
            record["id"].get<std::string>().empty()) {
            catalogue.faults.push_back(fmt::format("skin {}: needs an 'id'", index));
            continue;
        }
        // Copied out before the try block, so that the handler can name the record.
        const std::string id = record["id"].get<std::string>();
        try {
            Skin skin = ReadSkin(record);
            if (record.contains("voices")) {
                const Json& voices = record["voices"];
                if (!voices.is_object()) throw RecordFault("'voices' must be an object");
                // Both lists are read before the entry is added, and the skin itself is added
                // last. A fault in either the skin or its voices therefore leaves neither in the
                // catalogue. Two records with the same id are both kept, in table order.
                catalogue.voices.push_back({id, Texts(voices, "menu"), Texts(voices, "result")});
            }
            catalogue.skins.push_back(std::move(skin));
        } catch (const RecordFault& fault) {
            catalogue.faults.push_back(fmt::format("skin '{}': {}", id, fault.what()));
        }
    }
    return catalogue;
}

SkinCatalogue ReadSkinCatalogue(const std::string& text) {
    // The last argument turns exceptions off: bad text comes back as a discarded value, tested
    // next.
    const Json table = Json::parse(text, nullptr, false);
    if (table.is_discarded()) return {{}, {}, {"the skin table is not valid JSON"}};
    return ReadSkinCatalogue(table);
}

std::vector<Skin> TakeSkinsOrFallback(SkinCatalogue& catalogue) {
    for (const std::string& fault : catalogue.faults) log::Error("Skin table: {}", fault);
    std::vector<Skin> skins = std::move(catalogue.skins);
    // A moved-from vector has no promised content, so it is emptied explicitly. The voices and
    // faults stay in the catalogue for the caller.
    catalogue.skins.clear();
    if (skins.empty()) {
        // Every reference of this skin is without a key, so it draws nothing, but it has a valid
        // id and scales of 1.
        skins.emplace_back();
        skins.back().name = kFallbackSkinId;
    }
    return skins;
}

}  // namespace zv
