// Relics: keepsakes of the story. Most stand for a side story of four sections and fill as they open; a few are
// earned by one story event. Ownership is read afresh from the save on every check.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <string>
#include <vector>

namespace zv {

struct SaveState;

enum class RelicRarity { White = 0, Blue = 1, Purple = 2, Gold = 3 };

struct RelicMeta {
    std::string id;
    RelicRarity rarity = RelicRarity::White;
    std::string sprite;
    std::string enterChapterId;  // a chapter key, or "carnival"

    [[nodiscard]] std::string NameKey() const { return "relic_name_" + id; }
    [[nodiscard]] std::string MainDescriptionKey() const { return "relic_main_desc_" + id; }
    [[nodiscard]] std::string SubDescriptionKey() const { return "relic_sub_desc_" + id; }
};

struct RelicCheck {
    bool owned = false;
    std::string progressText;  // "", or "00%" to "75%" for a side story still open
    float progress = 1.0f;
};

struct RelicTable {
    std::vector<RelicMeta> relics;
    std::array<std::string, 4> backFrames, frontFrames;
    // Records with an unknown id or rarity are left out and logged.
    [[nodiscard]] static RelicTable FromJson(const nlohmann::ordered_json& table);
};

// Whether the checker table knows the id.
[[nodiscard]] bool HasRelicChecker(const std::string& id);
// Throws std::out_of_range for an id without a checker.
[[nodiscard]] RelicCheck CheckRelic(SaveState& save, const std::string& id);

// What the story button does for the carnival: the entrance, or the body key of the hint that explains the lock.
struct CarnivalGate {
    bool enter = false;
    std::string hintBodyKey;
};
[[nodiscard]] CarnivalGate CarnivalEntrance(SaveState& save);

}  // namespace zv
