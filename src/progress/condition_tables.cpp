/*
 * Supplies the fixed data behind the table-driven styles: each row names a style and the tracks or
 * skins that must all qualify for it. AchievementHooks::CheckInvariance walks the three tables
 * and, for the record rows, passes the row's mark through DifficultiesOf to learn which
 * difficulties to ask about. Each table is a function-local static, built on the first call and
 * shared by const reference afterwards, so callers may hold the reference but not change the rows.
 * A further condition of one of these kinds needs a new row and no new code.
 */
#include "progress/condition_tables.h"

namespace zv {
namespace {

using enum DiffMark;
using enum TargetCondition;
using A = EAchievement;

// Twenty tracks of the catalogue, all perfect on some base difficulty, for the title of the future.
std::vector<std::string> FutureTwenty() {
    // The row that takes this list asks `Any`, so the tracks need not share a difficulty: s/nwad
    // may qualify on Detected and s/slash on Massive.
    return {"s/argonovice",   "s/awakeningofcivilization", "s/cyberneticvampire", "s/downfall",
            "s/emancipator",  "s/fieldtransistoreffect",   "s/intebreeze",        "s/invertedparadise",
            "s/iridescence",  "s/magdalena",               "s/nwad",              "s/observatory",
            "s/onlyonelight", "s/pupa",                    "s/pupagarigari",      "s/pupauma",
            "s/shinovazal",   "s/slash",                   "s/stardusttales",     "s/stormyrage"};
}

}  // namespace

// Every track in a row must meet the condition, and rows do not depend on one another. Two rows
// may therefore share tracks at different strictness: the full-combo flag on Massive for s/pupa,
// s/pupagarigari and s/pupauma gives BGLanternWings, and the all-perfect flag on the same three
// charts gives BGLanternWingsAwaken. `All` wants the condition on Detected, Invaded and Massive
// alike, so s/kokoro needs three clears for NKokoro.
const std::vector<RecordConditionRow>& AchievementCheckList_GivenDiffAchieveTargetCondition() {
    static const std::vector<RecordConditionRow> rows{
        // style                         tracks                                                         diff  condition
        {A::BGObservatory,               {"s/observatory"},                                             MSV,  MAX},
        {A::BGDuplexFusion,              {"s/redrave", "s/tequila", "s/indeliblescar", "s/marshwinds"}, MSV,  FC},
        {A::BGLanternWings,              {"s/pupa", "s/pupagarigari", "s/pupauma"},                     MSV,  FC},
        {A::BGDuplexFusionAwaken,        {"s/redrave", "s/tequila", "s/indeliblescar", "s/marshwinds"}, MSV,  AD},
        {A::BGLanternWingsAwaken,        {"s/pupa", "s/pupagarigari", "s/pupauma"},                     MSV,  AD},
        {A::GSakuraThunderAD,            {"s/sakurathunder"},                                           MSV,  AD},
        {A::NMilkClear,                  {"s/milk"},                                                    Any,  Clear},
        {A::NWinterCubeClear,            {"s/wintercube"},                                              Any,  Clear},
        {A::GAllMarvelous,               {"s/timesup", "s/traxxendenza", "s/vodedadavuz", "s/wheelof4tune",
                                          "s/wintercube", "s/zankyou404ddd", "s/zavarozize",
                                          "s/zorvanelanoche", "s/zozuv", "s/argonovice", "s/downfall",
                                          "s/emancipator", "s/intebreeze", "s/iridescence", "s/magdalena"},  Any,  AD},
        {A::GWearetheFUTURE,             FutureTwenty(),                                                 Any,  AD},
        {A::GAllThePupae,                {"s/pupa", "s/pupagarigari", "s/pupauma"},                     Any,  AD},
        {A::SArgoNavis,                  {"s/argonovice"},                                              Any,  FC},
        {A::NTrickOrTreat,               {"s/omg", "s/tot"},                                            MSV,  Clear},
        {A::NSpinTheWheel,               {"s/wheelof4tune"},                                            MSV,  Clear},
        {A::NKokoro,                     {"s/kokoro"},                                                  All,  Clear},
        {A::NIntebreeze,                 {"s/intebreeze"},                                              All,  Clear},
        {A::GInvading,                   {"s/invaded"},                                                 IVD,  AD},
        {A::GEmancipated,                {"s/emancipator"},                                             IVD,  AD},
        {A::NAoine,                      {"s/kimitomitasoranouta"},                                     DET,  Clear},
        {A::NFirstLight,                 {"s/onlyonelight"},                                            DET,  Clear},
        {A::SOh,                         {"s/cantitbetrue"},                                            DET,  AD},
        {A::SStardustDetected,           {"s/stardusttales"},                                           DET,  AD},
        {A::NThanks4YourPatron,          {"s/cunrg", "s/hysteria", "s/mysticalobserver", "s/maxzo"},    CTC,  Clear},
        {A::NChaoticTimesUp,             {"s/timesup"},                                                 CTC,  Clear},
        {A::SDecryptionOVERFLOW,         {"s/pixeloverflow"},                                           Any,  MAX},
        {A::SZozuvOverflow,              {"s/zozuv"},                                                   Any,  MAX},
    };
    return rows;
}

// These rows look at ownership of a track, not at its records: CheckInvariance accepts a track
// once it is unlocked on any difficulty, played or not.
const std::vector<UnlockTrackRow>& AchievementCheckList_UnlockTrack() {
    static const std::vector<UnlockTrackRow> rows{
        {A::SVirtualSouls,          {"s/onlyonelight"}},
        {A::NNWAD,                  {"s/nwad"}},
        {A::NUnforgettableMemories, {"s/forgottenasteroid"}},
        {A::GStormArrived,          {"s/stormyrage"}},
        {A::GMengDieShiZai,         {"s/pupagarigari"}},
        {A::SLastNocturne,          {"s/zorvanelanoche"}},
    };
    return rows;
}

// Skins match by their full id, so another outfit of the same character does not stand in:
// vuderi/summer counts towards GInfinitePassionSkin and vuderi/spring does not. Holding three of a
// row's four ids gives nothing.
const std::vector<GetAllSkinsRow>& AchievementCheckList_GetAllSkins() {
    static const std::vector<GetAllSkinsRow> rows{
        {A::GInfinitePassionSkin, {"vuderi/summer", "zorv/summer", "yun/summer", "log/summer"}},
        {A::SBoltsBestie,         {"bolt/default"}},
        {A::SReachTheStars,       {"vuderi/universe"}},
        {A::GIcanhearyou,         {"ivy/default", "vanessa/default"}},
        {A::GYingYuDie,           {"zorv/spring", "vuderi/spring"}},
        // The in-game band: its four members, and the default character's band outfit alone.
        {A::GBandOnStage,         {"vuderi/band", "zorv/band", "yun/band", "log/band"}},
        {A::BGBandStage,          {"vuderi/band"}},
    };
    return rows;
}

// The `All` list repeats the base difficulties that RecordPredicates uses for its any-difficulty
// questions; if one changed without the other, `All` and `Any` rows would cover different charts.
std::vector<EDifficulty> DifficultiesOf(DiffMark mark) {
    switch (mark) {
        case DET: return {EDifficulty::Detected};
        case IVD: return {EDifficulty::Invaded};
        case MSV: return {EDifficulty::Massive};
        case VLK: return {EDifficulty::Zorvane};
        case CTC: return {EDifficulty::Chaotic};
        case All: return {EDifficulty::Detected, EDifficulty::Invaded, EDifficulty::Massive};
        // An empty list is a signal here: CheckInvariance takes it to mean that one passing base
        // difficulty is enough.
        case Any: return {};
    }
    // Reached by a value cast from outside the enum, which CheckInvariance then handles exactly
    // like `Any`.
    return {};
}

}  // namespace zv
