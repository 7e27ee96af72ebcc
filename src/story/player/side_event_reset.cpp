/*
 * Puts the side event back to its starting values, two directly in the cross-scene state and the
 * rest in the save through DictStorage.
 */
#include "story/player/side_event_reset.h"

#include "core/handover/global_static_info.h"
#include "core/save/dict_storage.h"

namespace zv::story {

namespace {

constexpr int kNoSong = -1;
constexpr int kNoRound = -1;
constexpr int kFullHp = 100;

}  // namespace

void ResetShikaData(GlobalStaticInfo& state, SaveState& save) {
    state._shikaEnum = kNoSong;
    // Assigning a fresh value resets the whole cache, fields added later included.
    state.shikaTrackCache = GlobalStaticInfo::ShikaTrackCache{};
    DictStorage dict(save);
    dict.SetShikaRound(kNoRound);
    dict.SetShikaSpeed(0);
    dict.SetShikaCore(0);
    dict.SetShikaSoothing(0);
    dict.SetShikaMystery(0);
    dict.SetShikaHp(kFullHp);
    dict.SetShikaLastTrack("");
    dict.SetShikaTrackRepeat(0);
}

}  // namespace zv::story
