// The after-play check: styles about the play that has just ended or a short run of recent plays, and the marks of
// the three-part story puzzle.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <set>
#include <span>
#include <string_view>

#include "content/catalogue/song_meta.h"
#include "core/logs/local_time.h"
#include "core/save/storage_service.h"
#include "progress/achievement_hooks.h"
#include "progress/style_unlocker.h"

namespace zv {
namespace {

using A = EAchievement;
using D = EDifficulty;

constexpr int kFullScore = 1010000;
constexpr int kMillion = 1000000;
constexpr int kLowScoreBelow = 800000;

// The play as the rows read it.
struct PlayView {
    // The view holds references and a string_view, so the facts, the play and the records must all
    // outlive it. It is built for one pass over the rows and is not meant to be kept.
    const PlayFacts& facts;
    const BestScoreItem& play;
    std::string_view track;
    int secondOfDay;
    std::chrono::weekday weekday;
    const RecordPredicates& records;
};

// Rows of one track and one test of the play.
enum class TrackTest { OneMiss, ZeroScore, OneGoodNoMiss, LowScore, HighScore, HighScoreOnMassive };

// A row passes when the play's track equals its track and the test holds. One track may appear in
// several rows, as s/observatory does with a low score and with a high score on Massive.
struct TrackRow {
    EAchievement style;
    std::string_view track;
    TrackTest test;
};

// clang-format off
constexpr std::array kTrackRows{
    TrackRow{A::NInnerNorm,       "s/innernorm",       TrackTest::OneMiss},
    TrackRow{A::BAventyr,         "s/aventyr",         TrackTest::OneMiss},
    TrackRow{A::NAlmostPupa,      "s/pupa",            TrackTest::OneMiss},
    TrackRow{A::N0Hisei,          "s/hisei",           TrackTest::ZeroScore},
    TrackRow{A::N0Guiling,        "s/guiling",         TrackTest::ZeroScore},
    TrackRow{A::N0Zozuv,          "s/zozuv",           TrackTest::ZeroScore},
    TrackRow{A::B7FFF00,          "s/chartreusegreen", TrackTest::OneGoodNoMiss},
    TrackRow{A::NReceived1,       "s/aleph0",          TrackTest::OneGoodNoMiss},
    TrackRow{A::BOneFlakeAstray,  "s/wintercube",      TrackTest::OneGoodNoMiss},
    TrackRow{A::NTakeMeWithYou,   "s/noel",            TrackTest::LowScore},
    TrackRow{A::NWhereamI,        "s/sense",           TrackTest::LowScore},
    TrackRow{A::NLostInTheDome,   "s/observatory",     TrackTest::LowScore},
    TrackRow{A::BDisorderForever, "s/disorder",        TrackTest::HighScore},
    TrackRow{A::BApocalypse,      "s/cyanine",         TrackTest::HighScore},
    TrackRow{A::BFreedomRings,    "s/emancipator",     TrackTest::HighScore},
    TrackRow{A::GObservatoryINF,  "s/observatory",     TrackTest::HighScoreOnMassive},
    TrackRow{A::GWEIRDINF,        "s/weird",           TrackTest::HighScoreOnMassive},
};
// clang-format on

bool Passes(TrackTest test, const PlayView& p) {
    switch (test) {
        case TrackTest::OneMiss: return p.play.lost == 1;
        case TrackTest::ZeroScore: return p.play.score == 0;
        case TrackTest::OneGoodNoMiss: return p.play.received == 1 && p.play.lost == 0;
        case TrackTest::LowScore: return p.play.score < kLowScoreBelow;
        // The bound is inclusive, so exactly 1000000 passes here, while LowScore above is strict
        // and 800000 fails it.
        case TrackTest::HighScore: return p.play.score >= kMillion;
        case TrackTest::HighScoreOnMassive: return p.facts.difficulty == D::Massive && p.play.score >= kMillion;
    }
    return false;
}

using PlayTest = bool (*)(const PlayView&);

// Rows written as a test of their own: one track with extra terms, whole-play rows, skins, calendar, settings.
struct PlayRow {
    // The test is a plain function pointer, so a row's lambda can't capture anything; whatever a
    // new row needs has to be reachable through PlayView.
    EAchievement style;
    PlayTest test;
};

// Both ends are inclusive to the second: 22:00 to 23:00 becomes 79200 to 82800, so 23:00:00 counts
// and 23:00:01 does not. Both comparisons must hold, so a range that runs past midnight would
// match nothing and has to be split in two.
bool Minutes(const PlayView& p, int fromHour, int fromMinute, int toHour, int toMinute) {
    return p.secondOfDay >= (fromHour * 60 + fromMinute) * 60 && p.secondOfDay <= (toHour * 60 + toMinute) * 60;
}

// Matches the text anywhere in the skin string, so zorv/child also accepts a longer name that
// continues after it. Rows that need one exact skin compare with == instead.
bool SkinHas(const PlayView& p, std::string_view text) { return p.facts.skin.find(text) != std::string::npos; }

// Two speed settings are one when they differ by less than a millionth of the larger, or by almost nothing.
bool SameSpeed(float a, float b) {
    // At 3.0 the tolerance is about 0.000003, enough to absorb float rounding but not a real step
    // of the setting. The tiny second term matters when both speeds are zero: the first term is
    // then zero too, and the strict comparison below would call equal values different.
    const float tolerance = std::max(std::max(std::fabs(a), std::fabs(b)) * 1e-6f,
                                     std::numeric_limits<float>::denorm_min() * 8.0f);
    return std::fabs(a - b) < tolerance;
}

bool OnAlbum(const PlayView& p, std::initializer_list<int> albums) {
    return std::find(albums.begin(), albums.end(), p.facts.album) != albums.end();
}
// A play belongs to this group by its source album or by its free single grouping; either one is
// enough.
bool EternalDiver(const PlayView& p) { return OnAlbum(p, {41, 42, 74}) || p.facts.freeSingleAlbum == 1; }
bool FirstPartner(const PlayView& p) { return OnAlbum(p, {57, 58}); }
bool RaindropJourney(const PlayView& p) { return OnAlbum(p, {60, 61}); }
bool SecondPartner(const PlayView& p) { return OnAlbum(p, {67, 70}); }

// clang-format off
const std::array kPlayRows{
    PlayRow{A::BRedAlarm,       [](const PlayView& p) { return p.track == "s/redrave" && p.facts.difficulty == D::Invaded && p.play.lost == 888; }},
    PlayRow{A::Nohmygod,        [](const PlayView& p) { return p.track == "s/dangeroooousjungle" && p.play.received == 0 && p.play.lost == 1; }},
    PlayRow{A::ROmega,          [](const PlayView& p) { return p.track == "s/hemisphere" && p.play.score == kMillion; }},
    PlayRow{A::GAllReceived,    [](const PlayView& p) { return p.play.decrypted == 0 && p.play.lost == 0; }},
    PlayRow{A::RAllImpreciselyDecrypted, [](const PlayView& p) { return (p.play.flags & BestScoreItem::FLAG_AD) != 0 && p.play.score == kMillion; }},
    // Albums.
    PlayRow{A::SMissless,            [](const PlayView& p) { return EternalDiver(p) && p.play.lost >= 1 && p.play.lost <= 4; }},
    PlayRow{A::SMorningEternalDiver, [](const PlayView& p) { return EternalDiver(p) && Minutes(p, 7, 0, 10, 30); }},
    PlayRow{A::N0EternalDiver,       [](const PlayView& p) { return EternalDiver(p) && p.play.score == 0; }},
    PlayRow{A::BPurified,            [](const PlayView& p) { return FirstPartner(p) && SkinHas(p, "fisica/"); }},
    PlayRow{A::BItsBroken,           [](const PlayView& p) { return FirstPartner(p) && p.play.score < kLowScoreBelow; }},
    PlayRow{A::BTuned,               [](const PlayView& p) { return FirstPartner(p) && SkinHas(p, "ritmo/"); }},
    PlayRow{A::NIdlePlay,            [](const PlayView& p) { return RaindropJourney(p) && p.play.score == 0; }},
    PlayRow{A::NQAQ,                 [](const PlayView& p) { return RaindropJourney(p) && p.facts.difficulty == D::Massive && p.play.lost == 1; }},
    PlayRow{A::SSupersonic,          [](const PlayView& p) { return RaindropJourney(p) && SameSpeed(p.facts.speed, 3.0f) && p.records.IsFC(std::string(p.track), p.facts.difficulty); }},
    PlayRow{A::GMillionMasterHuh,    [](const PlayView& p) { return SecondPartner(p) && p.play.score == kMillion; }},
    PlayRow{A::STP100,               [](const PlayView& p) { return SecondPartner(p) && p.play.score == kFullScore; }},
    PlayRow{A::GMTP100,              [](const PlayView& p) { return SecondPartner(p) && p.records.IsMax(std::string(p.track), D::Massive); }},
    PlayRow{A::BTakeoff,             [](const PlayView& p) { return OnAlbum(p, {73}) && p.play.score >= kMillion; }},
    PlayRow{A::NConnectionFailed,    [](const PlayView& p) { return (OnAlbum(p, {76}) || p.facts.freeSingleAlbum == 6) && p.play.score == 0; }},
    PlayRow{A::NYoursGreatExplorer,  [](const PlayView& p) { return OnAlbum(p, {4}) && p.facts.skin == "zorv/pledge"; }},
    PlayRow{A::NMyGreatExplorer,     [](const PlayView& p) { return OnAlbum(p, {78}) && (p.facts.skin == "vuderi/child" || p.facts.skin == "vuderi/child_awaken"); }},
    // Skins.
    PlayRow{A::NCrossoverAstronomer, [](const PlayView& p) { return p.track == "s/astronomicalopt" && p.facts.skin == "vuderi/universe"; }},
    PlayRow{A::BSoarToINFwithCiel,   [](const PlayView& p) { return p.track == "s/soartophi" && p.facts.skin.starts_with("ciel/") && p.play.score >= kMillion; }},
    PlayRow{A::Blogsetup,            [](const PlayView& p) { return p.track == "s/installme" && p.facts.skin.starts_with("log/") && (p.play.flags & BestScoreItem::FLAG_FC) != 0; }},
    PlayRow{A::NNonexistentWitness,  [](const PlayView& p) { return p.track == "s/thewholerest" && SkinHas(p, "vanessa/"); }},
    PlayRow{A::BZorvsMelancholy,     [](const PlayView& p) { return p.track == "s/viyellasmelancholy" && p.play.score < kLowScoreBelow && SkinHas(p, "zorv/child"); }},
    PlayRow{A::NLanternSong,         [](const PlayView& p) { return p.track == "s/pupa" && p.facts.skin.starts_with("yun/"); }},
    // Calendar.
    PlayRow{A::BMondayNoWork,        [](const PlayView& p) { return p.track == "s/suttamonday" && p.weekday == std::chrono::Monday; }},
    PlayRow{A::BSaturdayTimeLeap,    [](const PlayView& p) { return p.track == "s/retimeleap" && p.weekday == std::chrono::Saturday && Minutes(p, 22, 0, 23, 0); }},
    // Settings.
    PlayRow{A::GVelocityOverflowMinus, [](const PlayView& p) { return p.track == "s/cyberneticvampire" && p.facts.difficulty == D::Massive && (p.play.flags & BestScoreItem::FLAG_AD) != 0 && SameSpeed(p.facts.speed, 0.4f); }},
    PlayRow{A::GVelocityOverflowPlus,  [](const PlayView& p) { return p.track == "s/cyberneticvampire" && p.facts.difficulty == D::Massive && (p.play.flags & BestScoreItem::FLAG_AD) != 0 && SameSpeed(p.facts.speed, 3.0f); }},
    PlayRow{A::NTedaNebula,            [](const PlayView& p) { return p.track == "s/grandnebula" && (p.play.flags & BestScoreItem::FLAG_CLR) != 0 && p.facts.noteSizeEdge == 9 && p.facts.noteSizeSpace == 9; }},
};

// The second-to-last and last plays, in this order or in either.
struct PairRow {
    EAchievement style;
    std::string_view first;
    std::string_view second;
    // When false, first must be the older play and second the play that has just ended.
    bool eitherOrder;
};
constexpr std::array kPairRows{
    PairRow{A::NMeetInTower,          "s/retribution",        "s/destruction321",   false},
    PairRow{A::NOFortuna,             "s/retribution",        "s/distortedfate",    false},
    PairRow{A::NTowardsTheEndlessSky, "s/protoflicker",       "s/stasis",           false},
    PairRow{A::NThroughTheDoor,       "s/downfall",           "s/awakeningofcivilization", false},
    PairRow{A::NFairy,                "s/midnightfairytale",  "s/wintercube",       true},
    PairRow{A::NHeart2Heart,          "s/hearteyes",          "s/heartpoint",       true},
    PairRow{A::NOnceAgainMyFarewell,  "s/finalfarewell",      "s/lastfarewell",     true},
    PairRow{A::NTwinTraces,           "s/traxxendenza",       "s/slash",            true},
};

// The last N plays are exactly these N different tracks, in any order.
struct SetRow {
    EAchievement style;
    // The size of this list also sets how many recent plays are looked at, so it must not exceed
    // kRecentPlays, or the row could never pass.
    std::vector<std::string_view> tracks;
};
const std::array kSetRows{
    SetRow{A::NDDAAWWNN,              {"s/nwad", "s/dawn"}},
    SetRow{A::NGrgMrmTheory,          {"s/pupa", "s/pupagarigari", "s/finalfarewell"}},
    SetRow{A::NChristmasEvesPressure, {"s/crimsonemperor", "s/dimensionhacker", "s/ephmr", "s/dangeroooousjungle"}},
    SetRow{A::BBetaTester,            {"s/chronostasis", "s/pulsar", "s/saveandcontinue", "s/subterraneanblastoff"}},
    SetRow{A::NPupaTrilogy,           {"s/pupa", "s/pupagarigari", "s/pupauma"}},
};

// The same track twice, the later on a higher difficulty.
struct ReplayRow {
    EAchievement style;
    std::string_view track;
};
constexpr std::array kHigherReplayRows{
    ReplayRow{A::BPriceRaisedAgain, "s/gcb"},
    ReplayRow{A::BSignalBooster,    "s/signal"},
    ReplayRow{A::BSHIFTw,           "s/shiftw"},
};
// clang-format on

constexpr int kMirageDriftAlbum = 79;

// The last `n` entries of a history, oldest first; empty when it holds fewer.
template <class T>
std::span<const T> LastOf(const std::deque<T>& history, std::size_t n, std::vector<T>& scratch) {
    // A short history gives an empty span, which callers must test before indexing. Otherwise the
    // span points into scratch, so a second call with the same scratch overwrites the first
    // result; finish with one span before asking for the next.
    if (history.size() < n) return {};
    scratch.assign(history.end() - static_cast<std::ptrdiff_t>(n), history.end());
    return scratch;
}

bool SameSet(std::span<const std::string> last, const std::vector<std::string_view>& tracks) {
    // An empty span means the history is still too short, and it is turned away before the sets
    // are built.
    if (last.empty() || last.size() != tracks.size()) return false;
    std::set<std::string_view> a(last.begin(), last.end());
    std::set<std::string_view> b(tracks.begin(), tracks.end());
    // Sets drop order and repeats. For the pair s/nwad and s/dawn, either order passes, while
    // s/dawn played twice shrinks to one entry and fails.
    return a.size() == last.size() && a == b;
}

}  // namespace

// The history is updated first because both CheckHistoryRows and the pair test in
// UpdatePuzzleMarks expect the play that has just ended to be the newest entry. Moving
// RecordHistory later would make them judge the previous plays.
void AchievementHooks::CheckAfterPlay(const PlayFacts& facts) {
    RecordHistory(facts);
    CheckPlayRows(facts);
    CheckHistoryRows();
    // CheckEncore only raises the flag when retry is pressed; the award waits until a play ends
    // and this check runs.
    if (encore_) Unlock(A::NEncore);
    UpdatePuzzleMarks(facts);
}

// Keeps three histories with different rules. Recent plays are a plain sliding window, while the
// other two are unbroken runs that one failing play empties.
void AchievementHooks::RecordHistory(const PlayFacts& facts) {
    const BestScoreItem none;
    const BestScoreItem& play = facts.play ? *facts.play : none;
    if (recent_.size() >= kRecentPlays) recent_.pop_front();
    // A play without a track adds no entry here, yet it still extends or breaks the two runs
    // below, where it counts under an empty name.
    if (facts.track) recent_.emplace_back(*facts.track, facts.difficulty);
    const std::string track = facts.track.value_or("");
    // The run grows only on Massive with the AD flag. After two such plays, one on another
    // difficulty clears the list, even if it carries the flag, so neighbours in this list were
    // also played back to back.
    if (facts.difficulty == D::Massive && (play.flags & BestScoreItem::FLAG_AD) != 0) {
        if (recentAD_.size() >= kRunLength) recentAD_.pop_front();
        recentAD_.push_back(track);
    } else {
        recentAD_.clear();
    }
    // Unlike the run above, this one accepts any difficulty and looks at the score alone.
    if (play.score >= kFullScore) {
        if (recentAnyDiffMAX_.size() >= kRunLength) recentAnyDiffMAX_.pop_front();
        recentAnyDiffMAX_.push_back(track);
    } else {
        recentAnyDiffMAX_.clear();
    }
}

void AchievementHooks::CheckPlayRows(const PlayFacts& facts) {
    // Stands in when there is no play record. The view keeps a reference to it, so it must be
    // declared before the view and live as long.
    const BestScoreItem none;
    const std::int64_t localSeconds = logs::LocalMilliseconds(*context_.calendar) / 1000;
    // The local time is wrapped in sys_seconds only to use the calendar arithmetic; no zone
    // conversion takes place. For 176400 local seconds the day is number 2 after 1 January 1970, a
    // Saturday, and the remainder is 3600, or 01:00.
    const auto day = std::chrono::floor<std::chrono::days>(std::chrono::sys_seconds(std::chrono::seconds(localSeconds)));
    // An absent track becomes an empty name, which matches no row that names a track. Rows about
    // the play alone, such as GAllReceived, are still tested.
    const PlayView view{
        .facts = facts,
        .play = facts.play ? *facts.play : none,
        .track = facts.track ? std::string_view(*facts.track) : std::string_view{},
        .secondOfDay = static_cast<int>(localSeconds - std::chrono::sys_seconds(day).time_since_epoch().count()),
        .weekday = std::chrono::weekday(day),
        .records = records_,
    };
    for (const TrackRow& row : kTrackRows) {
        if (view.track == row.track && Passes(row.test, view)) Unlock(row.style);
    }
    // Every row is tested, with no stop at the first match, so one play can earn several styles.
    for (const PlayRow& row : kPlayRows) {
        if (row.test(view)) Unlock(row.style);
    }
    // Kept out of the tables because it grants a skin as well as a style. The skin call returns
    // early once the skin is owned, so repeating the play shows no further skin dialog.
    if (view.track == "s/letyoudive" && SkinHas(view, "lily/")) {
        Unlock(A::BLetULily);
        UnlockSkinWithDialog("elizabeth/default", true);
    }
}

// Compares the newest entries of the histories with the pair, set, replay and run conditions. It
// takes no play of its own, so its results depend entirely on RecordHistory having run.
void AchievementHooks::CheckHistoryRows() {
    std::vector<std::pair<std::string, EDifficulty>> scratch;
    std::vector<std::string> names;
    // Copies the last n track names without their difficulties, oldest first. The names buffer is
    // shared between calls, so each span is valid only until the next call.
    const auto lastTracks = [&](std::size_t n) -> std::span<const std::string> {
        if (recent_.size() < n) return {};
        names.clear();
        for (auto it = recent_.end() - static_cast<std::ptrdiff_t>(n); it != recent_.end(); ++it) {
            names.push_back(it->first);
        }
        return names;
    };

    // In this block x is the play before last and y is the last one.
    if (const auto last = LastOf(recent_, 2, scratch); !last.empty()) {
        const std::string& x = last[0].first;
        const std::string& y = last[1].first;
        for (const PairRow& row : kPairRows) {
            // With s/retribution then s/destruction321 the first half matches; the reverse fails
            // because that row fixes the order. s/wintercube then s/midnightfairytale passes
            // through the second half.
            if ((x == row.first && y == row.second) || (row.eitherOrder && x == row.second && y == row.first)) {
                Unlock(row.style);
            }
        }
        // Looks for parts of the addresses rather than whole ones, so several tracks can satisfy
        // each side, but the order is fixed.
        if (x.find("zorvane") != std::string::npos && y.find("velkor") != std::string::npos) {
            Unlock(A::GZorvaneVelkor);
        }
        if (x == "s/pupa" && y == "s/pupa") Unlock(A::NForLettingMe);
        for (const ReplayRow& row : kHigherReplayRows) {
            // The comparison is strict, so replaying on the same difficulty earns nothing. It uses
            // the enumerator values, so the declared order of EDifficulty decides what counts as
            // higher.
            if (x == row.track && y == row.track && last[1].second > last[0].second) Unlock(row.style);
        }
        // Narrower than the rows above: the step must be exactly from Invaded to Massive.
        if (x == "s/ouverture" && y == "s/ouverture" && last[0].second == D::Invaded && last[1].second == D::Massive) {
            Unlock(A::BMakukaikeda);
        }
    }
    for (const SetRow& row : kSetRows) {
        // Each row asks for as many plays as it lists, so a two-track row looks at the last two
        // plays and a four-track row at the last four. Older plays have no effect.
        if (SameSet(lastTracks(row.tracks.size()), row.tracks)) Unlock(row.style);
    }
    // Reusing scratch is fine here because the two-play span went out of scope with its block.
    if (const auto last = LastOf(recent_, 3, scratch); !last.empty()) {
        const bool gateDrain = std::all_of(last.begin(), last.end(), [](const auto& e) {
            return e.first == "s/fieldtransistoreffect";
        });
        // The three plays must climb in this order with nothing between them; the same three
        // difficulties in another order fail.
        if (gateDrain && last[0].second == D::Detected && last[1].second == D::Invaded && last[2].second == D::Massive) {
            Unlock(A::SSourceGateDrain);
        }
        const bool sameTrack = last[0].first == last[1].first && last[1].first == last[2].first;
        // Difficulty plays no part in this award, but the track's album does. Without the song
        // list, or when the track is not found in it, the award is skipped.
        if (sameTrack && context_.songs != nullptr) {
            const SongMeta::Item* item = context_.songs->FindTrack(last[2].first);
            if (item != nullptr && static_cast<int>(item->fromProductType) == kMirageDriftAlbum) {
                Unlock(A::NSpecialTraining);
            }
        }
    }

    std::vector<std::string> runScratch;
    // Two entries here are two consecutive plays that both met the run's condition, since any
    // other play would have cleared the list. The order is fixed, with s/turningpoint first.
    if (const auto run = LastOf(recentAD_, 2, runScratch); !run.empty()) {
        if (run[0] == "s/turningpoint" && run[1] == "s/heartpoint") Unlock(A::GTurningHeartPoint);
    }
    // Only the newest three entries are compared, in any order, so a longer run that ends with
    // these tracks passes too.
    if (SameSet(LastOf(recentAD_, 3, runScratch), {"s/letyoudive", "s/ouverture", "s/withu"})) {
        Unlock(A::GDiveWithU);
    }
    if (SameSet(LastOf(recentAnyDiffMAX_, 2, runScratch), {"s/suito", "s/galacticwarzone"})) {
        Unlock(A::RAllPerfectPlus);
    }
}

// Updates three numbered marks in the save, one for each part of the puzzle. Each part has a
// condition that solves it and a weaker one showing that the player has tried.
void AchievementHooks::UpdatePuzzleMarks(const PlayFacts& facts) {
    SaveState& save = *context_.save;
    // Until section 4-6 has been viewed nothing is written, so earlier plays leave the marks as
    // they were.
    if (!StoryUnlockStorage(save).HasViewed("4-6")) return;
    DictStorage dict(save);
    const std::string track = facts.track.value_or("");
    const int flags = facts.play ? facts.play->flags : 0;
    constexpr int kMet = 0;
    constexpr int kUntouched = -1;
    constexpr int kTried = -2;
    // A solved part is written whatever the mark held before, while an attempt only moves an
    // untouched one. Playing s/downfall without a full combo takes mark 2 from -1 to -2, a later
    // full combo sets it to 0, and a failed play after that leaves it at 0.
    const auto mark = [&](int n, bool met, bool tried) {
        if (met) {
            dict.UpsertObsConditions(n, kMet);
        } else if (tried && dict.GetObsConditions(n) == kUntouched) {
            dict.UpsertObsConditions(n, kTried);
        }
    };
    const std::size_t n = recent_.size();
    // Looks at the two newest recent plays in either order, whatever their difficulty or score.
    // The size test comes first so that n - 2 can't wrap below zero.
    const bool pair = n >= 2 && ((recent_[n - 2].first == "s/magdalena" && recent_[n - 1].first == "s/iridescence") ||
                                 (recent_[n - 2].first == "s/iridescence" && recent_[n - 1].first == "s/magdalena"));
    // Playing just one of the two tracks counts as an attempt; the mark is solved once the other
    // follows directly.
    mark(1, pair, track == "s/magdalena" || track == "s/iridescence");
    // Either flag is enough, so a play that carries AD without FC also counts as a combo.
    const bool combo = (flags & (BestScoreItem::FLAG_FC | BestScoreItem::FLAG_AD)) != 0;
    mark(2, combo && track == "s/downfall", track == "s/downfall");
    // Tests for part of the skin string, so a skin whose name continues after vuderi/update counts
    // too.
    const bool awakened = facts.skin.find("vuderi/update") != std::string::npos;
    mark(3, awakened && track == "s/awakeningofcivilization", track == "s/awakeningofcivilization");
}

}  // namespace zv
