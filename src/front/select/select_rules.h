// The song list's rules, kept apart from the screen so that they can be checked alone: which tracks an album lists
// after the filters, the special entries at its top, the seven orderings with their directions, the entry shown
// first, the rule that enables the start button and the difficulty tabs' states.
#pragma once

#include "content/catalogue/arranged_album_meta.h"
#include "content/catalogue/difficulty.h"
#include "content/catalogue/song_meta.h"
#include "core/handover/play_modes.h"
#include "core/save/best_score.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zv::front {

using Entry = const SongMeta::Item*;
// Track address to unlock mask; an address without an entry has no unlock record.
using MaskMap = std::unordered_map<std::string, int>;
using BestMap = std::unordered_map<std::string, BestScoreRecord>;

inline constexpr std::string_view kFakeStormyRage = "fakestormyrage";
inline constexpr std::string_view kLockWheel = "lock_wheelof4tune";
inline constexpr std::string_view kStormyRage = "s/stormyrage";
inline constexpr std::string_view kWheel = "s/wheelof4tune";

// "fakestormyrage" or an address beginning "lock_": an entry with no chart of its own.
[[nodiscard]] bool IsSpecialAddress(std::string_view address);
[[nodiscard]] bool IsLockAddress(std::string_view address);

// The stored keys of the ordering, per listed album: "sortby/" + id and "sortbydec/" + id (1: not up).
[[nodiscard]] std::string SortByKey(std::string_view scopedId);
[[nodiscard]] std::string SortDescendingKey(std::string_view scopedId);
// The last track shown in a list.
[[nodiscard]] std::string LastSelectKey(std::string_view scopedId);
// The caption's text key for an ordering; any other value gives "default".
[[nodiscard]] std::string_view SortCaptionKey(int sortBy);

struct OrderInputs {
    ESortBy sortBy = ESortBy::Default;
    bool isUp = false;
    EDifficulty difficulty = EDifficulty::Detected;
    const MaskMap* masks = nullptr;
    const BestMap* best = nullptr;  // chart address to its best record
};

// The entries in display order; every ordering is stable. A value outside the seven orders like Default.
[[nodiscard]] std::vector<Entry> OrderEntries(std::vector<Entry> entries, const OrderInputs& in);

// What the refresh reads of the save and the mode.
struct ListFacts {
    std::function<bool(const std::string& address)> anyUnlocked;
    bool carnival = false;
    int nwadProgressDetected = -2;
    int cvProgressDetected = -1;
};

// The album's tracks after the stormy-rage rule and the filters, in album order. Addresses not in the catalogue
// are left out.
[[nodiscard]] std::vector<Entry> FilteredTracks(const std::vector<std::string>& trackIds, ArrangedAlbumType type,
                                                const SongMeta& songs, const ListFacts& facts);

// Which special entries go on top: the locked wheel first, then the false storm.
struct SpecialEntries {
    bool wheel = false;
    bool stormy = false;
};
[[nodiscard]] SpecialEntries WhichSpecialEntries(ArrangedAlbumType type, std::string_view scopedId,
                                                 const ListFacts& facts);

struct FirstIndexInputs {
    std::string last;  // the stored last track of this list
    bool useInitSort = false;
    bool firstForcePlay = false;  // Carnival's first forced play selects "s/timesup"
    bool needSelectTSL = false;
    bool listIsTSL = false;
    bool needToTrackListTop = false;
};
// The entry to show first. It may lie beyond a short list: the selection then refuses it with its warning, and no
// entry past the end is read here.
[[nodiscard]] int FirstIndex(const std::vector<Entry>& entries, const MaskMap& masks, const FirstIndexInputs& in);

// Whether the start button is enabled for the active difficulty.
[[nodiscard]] bool StartEnabled(int mask, EDifficulty active);
// Whether a press of start may go on: an entry is selected and has a chart of the active difficulty (the locked
// wheel plays the catalogue's wheel track).
[[nodiscard]] const SongMeta::Chart* ChartToStart(const SongMeta::Item* entry, EDifficulty active,
                                                  const SongMeta* songs);

// The state of a difficulty tab: 0 absent, 1 available, 2 selected, 3 locked.
[[nodiscard]] int TabState(bool hasChart, int mask, int tabDifficulty, EDifficulty active);

// The candidates of the random pick, in display order: entries unlocked at the difficulty.
[[nodiscard]] std::vector<int> RandomCandidates(const std::vector<Entry>& entries, const MaskMap& masks,
                                                EDifficulty active);
// n = floor(r x k) clamped to 0 .. k-1.
[[nodiscard]] int RandomPick(int candidates, float r);

// The roll's dimming: the alpha of the list at progress p of a roll that moves `velocity` (normalised per unit
// of progress) through `count` rows.
[[nodiscard]] float RollAlpha(float p, float velocity, int count);

// The information panel's texts.
[[nodiscard]] std::string BpmText(const std::string& bpm);
[[nodiscard]] std::string CommentText(const std::string& comment, const std::string& genre);
[[nodiscard]] std::string ScoreText(int score);  // seven digits with leading zeros

}  // namespace zv::front
