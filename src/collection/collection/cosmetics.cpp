/*
 * Filters what the player may choose and records what they chose. Story and track unlocks in the
 * save decide the backgrounds, while the backend's owned set supplies titles and frames. Applying
 * a title or frame writes the save first and then, if there is a backend, runs a routine that
 * sends it; a background goes to the preferences alone.
 */
#include "collection/collection/cosmetics.h"

#include "base/log.h"
#include "core/save/dict_storage.h"
#include "core/save/save_state.h"
#include "core/save/story_storages.h"
#include "core/save/unlock_storages.h"
#include "engine/platform/preferences.h"
#include "online/backend/backend_api.h"

namespace zv {

const std::array<const char*, 15>& TapToStartPreviews() {
    static const std::array<const char*, 15> previews = {
        "bg/main00/common",        "bg/w4t/common",           "bg/main03/common",        "bg/main01/common",
        "bg/main02/common",        "bg/firstw4t/common",      "bg/datamining/common",    "bg/singledark/common",
        "album/mainStory/background", "bg/main04/common",     "album/all/background",    "album/singles/background",
        "bg/stormyrage/common",    "album/levelRewards/background", "album/pureAlbumTSL/background"};
    return previews;
}

std::vector<int> TapToStartSelectionIds(SaveState& save) {
    TrackUnlockStorage tracks(save);
    StoryUnlockStorage story(save);
    std::vector<int> ids;
    // Each id is also an index into TapToStartPreviews, so this bound must match its 15 entries.
    // An id without a case below is always offered.
    for (int id = 0; id <= 14; ++id) {
        bool shown = true;
        switch (id) {
            case 1: shown = tracks.IsAnyDifficultyUnlocked("s/onlyonelight"); break;
            case 2: shown = story.HasViewed("3-7"); break;
            case 9: shown = story.HasViewed("4-8"); break;
            case 12: shown = tracks.IsAnyDifficultyUnlocked("s/wheelof4tune"); break;
            default: break;
        }
        if (shown) ids.push_back(id);
    }
    return ids;
}

std::vector<AchievementStruct> OwnedStyles(const BackendAPI* api, EStyleType type) {
    std::vector<AchievementStruct> out;
    if (!api) return out;
    // Every type other than Title is looked up as Background.
    const StyleKind kind = type == EStyleType::Title ? StyleKind::Title : StyleKind::Background;
    for (const auto& [owned, id] : api->StyleOwnSet)
        if (owned == kind) out.emplace_back(id);
    return out;
}

void ApplyTitle(SaveState& save, BackendAPI* api, const AchievementStruct& title) {
    // The save takes the achievement name and track address separately, while the backend gets the
    // combined Id().
    DictStorage(save).SetCurrentTitle(StyleTitle{std::string(AchievementName(title.achievement)), title.trackAddr});
    if (api) api->Run(api->UpdateStyleRoutine(StyleKind::Title, title.Id()));
}

void ApplyFrame(SaveState& save, BackendAPI* api, const AchievementStruct& frame) {
    DictStorage(save).SetCurrentBackground(std::string(AchievementName(frame.achievement)));
    if (api) api->Run(api->UpdateStyleRoutine(StyleKind::Background, frame.Id()));
}

void ApplyTapToStart(Preferences& preferences, int id) {
    preferences.SetInt(kTitleBackgroundPreference, id);
    // A failed write is only logged; the new value has already been set on the preferences object.
    if (auto error = preferences.Save()) log::Error("Preferences not saved: {}", *error);
}

std::string TitleLevelNameKey(TitleLevel level) {
    // Indexed by the level's number, which must lie in 0 to 4: level 3 gives
    // "title_level_name_gold".
    static constexpr const char* kNames[] = {"normal", "bronze", "silver", "gold", "rainbow"};
    return std::string("title_level_name_") + kNames[static_cast<int>(level)];
}

}  // namespace zv
