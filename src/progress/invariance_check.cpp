// The standing check: every style whose condition is a fact of the save, re-evaluated on each pass.
#include <algorithm>
#include <array>
#include <chrono>

#include "content/catalogue/song_meta.h"
#include "core/save/storage_service.h"
#include "progress/achievement_hooks.h"
#include "progress/condition_tables.h"
#include "progress/progress_ports.h"
#include "progress/style_unlocker.h"

namespace zv {
namespace {

using A = EAchievement;
using std::chrono::hours;
using std::chrono::minutes;

constexpr int kVivaciousPartyAlbum = 5;
constexpr int kShounenScore = 900000;

// The threshold is held as seconds in a double, so minutes and hours convert on construction:
// minutes(10) becomes 600.
struct PlaytimeStep {
    std::chrono::duration<double> atLeast;
    EAchievement style;
};
const std::array kPlaytimeSteps{
    PlaytimeStep{minutes(10), A::NPlaytime0}, PlaytimeStep{hours(3), A::BPlaytime1},
    PlaytimeStep{hours(15), A::SPlaytime2},   PlaytimeStep{hours(60), A::GPlaytime3},
    PlaytimeStep{hours(300), A::RPlaytime4},
};

constexpr std::array kInfernoTracks{"s/letyoudive",     "s/ouverture",     "s/angelhalo",
                                    "s/dimensionhacker", "s/ephmr",         "s/crimsonemperor",
                                    "s/withu",           "s/dangeroooousjungle", "s/silentphobia"};
// The three diver sets share no track, and kLuinTracks draws its ten from them. Full combos on all
// fifteen Massive charts therefore also satisfy the Luin check, which accepts any base difficulty.
constexpr std::array kDiverSetA{"s/letyoudive", "s/knightrider", "s/chariot", "s/angelhalo", "s/adam"};
constexpr std::array kDiverSetB{"s/nekomusume", "s/artemis", "s/withu", "s/dualbreakerxx", "s/silentphobia"};
constexpr std::array kDiverSetC{"s/ouverture", "s/ephmr", "s/dimensionhacker", "s/crimsonemperor",
                                "s/dangeroooousjungle"};
constexpr std::array kLuinTracks{"s/letyoudive", "s/knightrider", "s/chariot",         "s/angelhalo",
                                 "s/nekomusume", "s/artemis",     "s/ouverture",       "s/ephmr",
                                 "s/dimensionhacker", "s/crimsonemperor"};
constexpr const char* kLuinSkin = "luin/ura";

}  // namespace

// Tests everything afresh from the save and keeps no note of earlier passes, so a condition that
// still holds reaches its unlock call again each time. context_.save must be set, since it is
// dereferenced at once; context_.songs may be null, which skips the album check alone.
void AchievementHooks::CheckInvariance() {
    SaveState& save = *context_.save;
    const RecordPredicates& r = records_;
    // std::all_of is true for an empty list, so a caller whose list can be empty needs its own
    // guard.
    const auto all = [](const auto& tracks, const auto& test) { return std::all_of(tracks.begin(), tracks.end(), test); };

    // Per-track all-perfect titles, in the order tracks were unlocked.
    for (const TrackUnlockStorage::Item& item : TrackUnlockStorage(save).GetAll()) {
        // A track with no record on one of the three difficulties fails here. The track id goes
        // into the AchievementStruct, giving a title per track instead of one shared style.
        if (r.IsAD(item.Id, EDifficulty::Detected) && r.IsAD(item.Id, EDifficulty::Invaded) &&
            r.IsAD(item.Id, EDifficulty::Massive)) {
            context_.styles->UnlockAchievement(AchievementStruct(A::GTrackFullAD, item.Id));
        }
    }

    // The tables: skins, then tracks, then records.
    SkinUnlockStorage skins(save);
    for (const GetAllSkinsRow& row : AchievementCheckList_GetAllSkins()) {
        if (all(row.skins, [&](const std::string& id) { return skins.IsUnlocked(id); })) Unlock(row.style);
    }
    TrackUnlockStorage tracks(save);
    for (const UnlockTrackRow& row : AchievementCheckList_UnlockTrack()) {
        if (all(row.tracks, [&](const std::string& t) { return tracks.IsAnyDifficultyUnlocked(t); })) {
            Unlock(row.style);
        }
    }
    for (const RecordConditionRow& row : AchievementCheckList_GivenDiffAchieveTargetCondition()) {
        const std::vector<EDifficulty> difficulties = DifficultiesOf(row.diff);
        const auto passes = [&](const std::string& track) {
            // This test has to come first: `all` over no difficulties would be true and pass every
            // track, even one never played.
            if (difficulties.empty()) return r.IsAnyDifficulty(track, row.condition);
            return all(difficulties, [&](EDifficulty d) { return r.Meets(track, d, row.condition); });
        };
        if (all(row.tracks, passes)) Unlock(row.style);
    }

    // Asked directly because the any-difficulty forms leave Chaotic out.
    if (r.IsPlayed("s/innernorm", EDifficulty::Chaotic)) Unlock(A::BInnerInnerNorm);

    // Album products from the catalogue, in catalogue order.
    if (context_.songs != nullptr) {
        std::vector<std::string> party;
        for (const SongMeta::Item& item : context_.songs->Items()) {
            if (static_cast<int>(item.fromProductType) == kVivaciousPartyAlbum) party.push_back(item.address);
        }
        const auto played = [&](const std::string& t) { return r.IsAnyDifficultyPlayed(t); };
        // Without the empty test, a catalogue holding no track of this album would grant the style
        // at once.
        if (!party.empty() && all(party, played)) Unlock(A::NVivaciousPartyAll);
    }

    if (all(kInfernoTracks, [&](const char* t) { return r.IsAnyDifficultyPlayed(t); })) Unlock(A::SInferno);

    for (EDifficulty d : {EDifficulty::Detected, EDifficulty::Invaded, EDifficulty::Massive}) {
        // 900000 on one base difficulty is enough and 899999 is not; a missing record counts as 0.
        // The break keeps this to one unlock call per pass.
        if (r.Score("s/karappononfiction", d).value_or(0) >= kShounenScore) {
            Unlock(A::NShounennA);
            break;
        }
    }

    const auto total = PlaytimeStorage(save).GetTotal();
    // Steps add up rather than exclude each other: a total of 16 hours passes the 10-minute,
    // 3-hour and 15-hour steps.
    for (const PlaytimeStep& step : kPlaytimeSteps) {
        if (total >= step.atLeast) Unlock(step.style);
    }

    const auto fcOnMassive = [&](const char* t) { return r.IsFC(t, EDifficulty::Massive); };
    const bool setA = all(kDiverSetA, fcOnMassive);
    const bool setB = all(kDiverSetB, fcOnMassive);
    const bool setC = all(kDiverSetC, fcOnMassive);
    if (setA) Unlock(A::BGEternalDiver);
    if (setB) Unlock(A::BGEternalDiverLily);
    // BGDiveWithU needs all three sets, whereas each set's own background needs that set alone.
    if (setC) {
        Unlock(A::BGEternalDiverReverse);
        if (setA && setB) Unlock(A::BGDiveWithU);
    }

    // This return ends the whole pass, so a check added below it would run only once these ten
    // full combos stand.
    if (!all(kLuinTracks, [&](const char* t) { return r.IsAnyDifficultyFC(t); })) return;
    Unlock(A::GLuinXIV);
    UnlockSkinWithDialog(kLuinSkin, false);
}

}  // namespace zv
