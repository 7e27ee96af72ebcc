/*
 * Picks a key by letting later rules overwrite earlier ones: the main folder, an own folder or the
 * first matching content rule, the type parameter, the groups, then the difficulty.
 * VideoBackgroundOf stands apart and compares one track name.
 */
#include "play/background_key.h"

namespace zv {

namespace {
constexpr int kChaotic = 4;
}  // namespace

std::string VideoBackgroundOf(const std::string& track) {
    if (track == "s/onlyonelight_ed") return "video/ed01";
    return {};
}

std::string BackgroundKeyOf(const BackgroundQuery& q, const BackgroundTables& tables) {
    std::string key = q.specialLifebar ? "main00" : "main01";
    bool matched = false;
    if (tables.ownBackground.count(q.track) != 0) {
        key = q.track;
        matched = true;
    }
    for (auto it = tables.rules.begin(); !matched && it != tables.rules.end(); ++it) {
        if (const std::optional<std::string> folder = (*it)(q.track)) {
            key = *folder;
            matched = true;
        }
    }
    if (!matched && tables.typeParameter) {
        if (const std::optional<std::string> folder = tables.typeParameter(q.track)) key = *folder;
    }
    // This loop does not look at matched, so a group replaces even a track's own folder; where
    // groups share a track, the first inserted wins.
    for (const auto& [folder, tracks] : tables.groups) {
        if (tracks.count(q.track) != 0) {
            key = folder;
            break;
        }
    }
    if (q.difficulty == kChaotic) key = "datamining";
    return key;
}

}  // namespace zv
