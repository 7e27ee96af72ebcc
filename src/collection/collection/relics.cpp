/*
 * Decides from the save which relics are owned and how complete they are, loads the relic table
 * from JSON and judges the carnival entrance. Checkers maps a relic id to a function over the
 * save; CheckRelic runs it, and FromJson tests ids against the same map, so loaded relics can be
 * passed to CheckRelic without a throw. A new relic therefore needs both a checker and a JSON
 * record.
 */
#include "collection/collection/relics.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <functional>
#include <map>
#include <stdexcept>

#include "base/log.h"
#include "core/save/dict_storage.h"
#include "core/save/save_state.h"
#include "core/save/story_storages.h"

namespace zv {

namespace {

using Checker = std::function<RelicCheck(SaveState&)>;

// Builds a checker for sections 1 to 4 of one side story; "R2-{}" asks for R2-1 to R2-4. The relic
// counts as owned even with none open: zero sections give "00%" and 0.0, three give "75%" and
// 0.75, and four give empty text and 1.0.
Checker SideStory(std::string format) {
    return [format](SaveState& save) {
        StoryUnlockStorage story(save);
        int k = 0;
        // The pattern is known only at run time, so fmt::runtime is needed to get past the
        // compile-time format check.
        for (int i = 1; i <= 4; ++i) k += story.IsUnlocked(fmt::format(fmt::runtime(format), i)) ? 1 : 0;
        if (k == 4) return RelicCheck{true, "", 1.0f};
        return RelicCheck{true, fmt::format("{:02d}%", k * 25), k * 0.25f};
    };
}

const std::map<std::string, Checker>& Checkers() {
    // Built once, on the first call; the checkers hold no save and receive it on each call.
    static const std::map<std::string, Checker> checkers = {
        {"old_sensor_parts", SideStory("R2-{}")},
        {"dim_earrings", SideStory("R1-{}")},
        {"yellowed_diary", SideStory("R3-{}")},
        {"timeworn_amulet", SideStory("R7-{}")},
        {"damaged_device", SideStory("R4-{}")},
        {"music_box",
         [](SaveState& save) { return RelicCheck{StoryUnlockStorage(save).HasViewed("1-7"), "", 1.0f}; }},
        {"weilan_device", [](SaveState& save) { return RelicCheck{DictStorage(save).IsFirstCarnivalDone(), "", 1.0f}; }},
        {"black_disc", SideStory("R5-{}")},
        {"scarlet_fruit", SideStory("R6-{}")},
        {"dezoz_fairweather", SideStory("R8-{}")},
        {"research_journal", SideStory("R9-{}")},
        {"butterfly",
         [](SaveState& save) {
             StoryUnlockStorage story(save);
             // Both sections must have been viewed. One alone leaves the relic unowned, with no
             // partial progress shown.
             return RelicCheck{story.HasViewed("P-4") && story.HasViewed("P-5"), "", 1.0f};
         }},
        {"starbound", SideStory("R10-{}")},
        {"media_player", SideStory("R11-{}")},
        {"stereoscopic_projector", SideStory("R12-{}")},
        {"ledger_memory", SideStory("R13-{}")},
        {"spring_memories", SideStory("R14-{}")},
        {"wedding_bouquet", SideStory("R15-{}")},
    };
    return checkers;
}

// Names match by exact case; anything else gives nullopt, which makes FromJson drop the record.
std::optional<RelicRarity> RarityOf(const std::string& name) {
    static const std::map<std::string, RelicRarity> names = {
        {"White", RelicRarity::White}, {"Blue", RelicRarity::Blue}, {"Purple", RelicRarity::Purple},
        {"Gold", RelicRarity::Gold}};
    auto it = names.find(name);
    return it == names.end() ? std::nullopt : std::optional(it->second);
}

}  // namespace

bool HasRelicChecker(const std::string& id) { return Checkers().contains(id); }

RelicCheck CheckRelic(SaveState& save, const std::string& id) { return Checkers().at(id)(save); }

RelicTable RelicTable::FromJson(const nlohmann::ordered_json& table) {
    RelicTable out;
    if (!table.is_object()) {
        log::Error("Relic table is not an object");
        return out;
    }
    for (const char* name : {"backFrames", "frontFrames"}) {
        auto& frames = std::string_view(name) == "backFrames" ? out.backFrames : out.frontFrames;
        // Entries past the fourth are ignored, and a non-string entry leaves its slot empty
        // without shifting the others, so positions keep matching the rarity values.
        if (table.contains(name) && table[name].is_array())
            for (size_t i = 0; i < frames.size() && i < table[name].size(); ++i)
                if (table[name][i].is_string()) frames[i] = table[name][i].get<std::string>();
    }
    // Frames read so far are still returned when the relic list is absent.
    if (!table.contains("relics") || !table["relics"].is_array()) return out;
    for (const auto& record : table["relics"]) {
        if (!record.is_object()) continue;
        RelicMeta meta;
        meta.id = record.value("id", "");
        // A record without a rarity counts as White, while one with an unknown name is rejected
        // below.
        const auto rarity = RarityOf(record.value("rarity", "White"));
        if (!HasRelicChecker(meta.id) || !rarity) {
            log::Error("Relic '{}' is left out: unknown id or rarity", meta.id);
            continue;
        }
        meta.rarity = *rarity;
        meta.sprite = record.value("sprite", "");
        meta.enterChapterId = record.value("enterChapterId", "");
        out.relics.push_back(std::move(meta));
    }
    return out;
}

CarnivalGate CarnivalEntrance(SaveState& save) {
    const int level = StoryExplorationStorage(save).TotalLevel();
    const bool special = DictStorage(save).IsFoolSp() > 0;
    const bool viewed = StoryUnlockStorage(save).HasViewed("1-6");
    // Viewing 1-6 is required in every case; level 30 or the special flag completes it. A viewed
    // section at level 29 without the flag gets the first hint, an unviewed one at level 30
    // without it gets the second, and other unviewed cases get the last, even at level 40 with the
    // flag set.
    if (viewed && (level >= 30 || special)) return {true, ""};
    if (viewed) return {false, "dialog_body_data_mining_locked"};
    if (level >= 30 && !special) return {false, "dialog_body_data_mining_locked2"};
    return {false, "unlock_tips_story_and_lv"};
}

}  // namespace zv
