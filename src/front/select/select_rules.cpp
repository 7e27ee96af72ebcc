/*
 * Turns catalogue tracks, unlock masks and best scores into the list's contents, order, first
 * entry, and start and tab states, keeping nothing that changes between calls. A mask holds one
 * bit per difficulty, 1 << difficulty, and the sort, the start rule, the tabs and the random pick
 * test that same bit. Entries are borrowed pointers, so the items behind them must outlive the
 * returned lists. Indexes refer to the list as passed in, so reordering it makes them stale.
 */
#include "front/select/select_rules.h"

#include "content/catalogue/asset_address.h"
#include "ui/widgets/difficulty_item.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace zv::front {
namespace {

constexpr float kRowHeight = 229.0f;

// Titles compare ignoring case.
int CompareText(std::string_view a, std::string_view b) {
    // Comparison runs to the shorter length, so a prefix sorts first: "Sun" before "Sunset".
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // The cast is needed: std::tolower is undefined for a negative char, which a non-ASCII
        // byte can be.
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

// A key of up to three numbers and a title, compared from the left.
struct Key {
    std::array<int, 3> n{};
    // Views the item's own title, so a key is good only while the item lives unchanged.
    std::string_view title;
};

int Compare(const Key& a, const Key& b) {
    for (size_t i = 0; i < a.n.size(); ++i) {
        if (a.n[i] != b.n[i]) return a.n[i] < b.n[i] ? -1 : 1;
    }
    return CompareText(a.title, b.title);
}

// The masked bit itself ranks the unlock groups: for difficulty 2 an unlocked track gives 4, a
// locked one 0, and one without a record -1.
int UnlockKey(const Entry e, EDifficulty d, const MaskMap& masks) {
    const auto found = masks.find(e->address);
    if (found == masks.end()) return -1;
    return found->second & (1 << int(d));
}

// Null stands for no map, no entry for the chart, or an empty record alike.
const BestScoreItem* BestOf(const Entry e, EDifficulty d, const BestMap* best) {
    if (best == nullptr) return nullptr;
    const auto found = best->find(Paddr::Chart(e->address, d));
    return found == best->end() || !found->second ? nullptr : found->second.get();
}

Key KeyOf(const Entry e, const OrderInputs& in) {
    Key key;
    key.title = e->title;
    switch (in.sortBy) {
        case ESortBy::Title:
            break;
        case ESortBy::Difficulty:
            if (const SongMeta::Chart* c = ChartOfDifficultyOrNull(*e, in.difficulty)) {
                // Tens leave room for the plus: level 12 gives -120, 12 plus gives -125, and 13
                // gives -130.
                key.n[0] = -(10 * c->level + (c->isPlus ? 5 : 0));
            } else {
                key.n[0] = -999;
            }
            break;
        case ESortBy::Score: {
            const BestScoreItem* b = BestOf(e, in.difficulty, in.best);
            key.n[0] = b ? b->score : -1;
            break;
        }
        case ESortBy::Grade: {
            const BestScoreItem* b = BestOf(e, in.difficulty, in.best);
            // Equal grades are split by the low two flag bits, then by score.
            key.n = b ? std::array<int, 3>{-kit::Grades::IndexOf(b->score), b->flags & 3, b->score}
                      : std::array<int, 3>{-999, 0, -1};
            break;
        }
        case ESortBy::Version:
            key.n = {-e->updateVersion[0], -e->updateVersion[1], -e->updateVersion[2]};
            // Without a title, equal versions compare as 0, which lets OrderEntries fall back to
            // the unlock group.
            key.title = {};
            break;
        case ESortBy::OriginalTrack:
            // Both flags give -11, isOriginal alone -10, isVersionOriginal alone -1 and neither 0.
            key.n[0] = (e->isOriginal ? -10 : 0) - (e->isVersionOriginal ? 1 : 0);
            break;
        default:
            break;
    }
    return key;
}

}  // namespace

bool IsLockAddress(std::string_view address) { return address.starts_with("lock_"); }
bool IsSpecialAddress(std::string_view address) { return address == kFakeStormyRage || IsLockAddress(address); }

std::string SortByKey(std::string_view scopedId) { return fmt::format("sortby/{}", scopedId); }
std::string SortDescendingKey(std::string_view scopedId) { return fmt::format("sortbydec/{}", scopedId); }
std::string LastSelectKey(std::string_view scopedId) {
    return fmt::format("last_select_in_arranged_album_{}", scopedId);
}

std::string_view SortCaptionKey(int sortBy) {
    static constexpr std::array<std::string_view, 7> kKeys = {"default", "title",   "difficulty",    "score",
                                                              "grade",   "version", "original_track"};
    return sortBy >= 0 && sortBy < int(kKeys.size()) ? kKeys[size_t(sortBy)] : kKeys[0];
}

std::vector<Entry> OrderEntries(std::vector<Entry> entries, const OrderInputs& in) {
    static const MaskMap kNoMasks;
    const MaskMap& masks = in.masks ? *in.masks : kNoMasks;
    const EDifficulty d = in.difficulty;
    const int sortBy = int(in.sortBy);
    // Values outside 1 to 6 need no keys: the incoming order stays, reversed only for Default with
    // isUp.
    if (sortBy < 1 || sortBy > 6) {
        if (in.sortBy == ESortBy::Default && in.isUp) std::reverse(entries.begin(), entries.end());
        return entries;
    }
    struct Keyed {
        Entry e;
        int u;
        Key key;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(entries.size());
    // Keys are built once per entry, so the comparator does no map lookups.
    for (Entry e : entries) keyed.push_back({e, UnlockKey(e, d, masks), KeyOf(e, in)});
    // Direction of the key after the unlock group: +1 ascending.
    int direction = 1;
    switch (in.sortBy) {
        case ESortBy::Title: direction = in.isUp ? -1 : 1; break;
        case ESortBy::Difficulty: direction = in.isUp ? 1 : -1; break;
        case ESortBy::Score:
        case ESortBy::Grade: direction = in.isUp ? -1 : 1; break;
        case ESortBy::Version: direction = in.isUp ? 1 : -1; break;
        case ESortBy::OriginalTrack: direction = in.isUp ? -1 : 1; break;
        default: break;
    }
    const bool groupFirst = in.sortBy != ESortBy::Version && in.sortBy != ESortBy::OriginalTrack;
    const bool groupAfter = in.sortBy == ESortBy::Version;
    // The unlock tests ignore the direction, so flipping an ordering never moves locked entries
    // ahead within them. The direction multiplies the comparison instead of reversing the result,
    // which keeps equal entries in their incoming order.
    std::stable_sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
        if (groupFirst && a.u != b.u) return a.u > b.u;
        const int c = Compare(a.key, b.key) * direction;
        if (c != 0) return c < 0;
        if (groupAfter && a.u != b.u) return a.u > b.u;
        return false;
    });
    for (size_t i = 0; i < keyed.size(); ++i) entries[i] = keyed[i].e;
    return entries;
}

std::vector<Entry> FilteredTracks(const std::vector<std::string>& trackIds, ArrangedAlbumType type,
                                  const SongMeta& songs, const ListFacts& facts) {
    std::vector<std::string> ids = trackIds;
    // An unset callback counts as nothing unlocked; calling an empty std::function would throw.
    const auto unlocked = [&](const std::string& address) { return facts.anyUnlocked && facts.anyUnlocked(address); };
    // Once unlocked, this track leaves a single album and joins the end of the main story; other
    // album types keep their ids as given.
    if (unlocked(std::string(kStormyRage))) {
        if (type == ArrangedAlbumType::SingleAlbum) {
            if (auto it = std::find(ids.begin(), ids.end(), kStormyRage); it != ids.end()) ids.erase(it);
        } else if (type == ArrangedAlbumType::MainStoryAlbum) {
            ids.emplace_back(kStormyRage);
        }
    }
    std::vector<Entry> out;
    out.reserve(ids.size());
    for (const std::string& id : ids) {
        const SongMeta::Item* item = const_cast<SongMeta&>(songs).FindTrack(id);
        if (item == nullptr) continue;
        if (item->isHiddenExceptOwn && !unlocked(item->address)) continue;
        if (facts.carnival && ChartOfDifficultyOrNull(*item, EDifficulty::Chaotic) == nullptr) continue;
        // With the ListFacts defaults, -2 and -1, both tracks below stay out; progress 0 admits
        // the first, while the second needs 100.
        if (facts.nwadProgressDetected < 0 && item->address == "s/nwad") continue;
        if (facts.cvProgressDetected <= 99 && item->address == "s/cyberneticvampire") continue;
        out.push_back(item);
    }
    return out;
}

SpecialEntries WhichSpecialEntries(ArrangedAlbumType type, std::string_view scopedId, const ListFacts& facts) {
    const auto unlocked = [&](std::string_view address) {
        return facts.anyUnlocked && facts.anyUnlocked(std::string(address));
    };
    SpecialEntries out;
    // The false storm appears only while the real track is locked and both prerequisite tracks are
    // unlocked.
    out.stormy = (type == ArrangedAlbumType::AllAlbum || type == ArrangedAlbumType::MainStoryAlbum) &&
                 !unlocked(kStormyRage) && unlocked("s/stardusttales") && unlocked("s/intebreeze") && !facts.carnival;
    out.wheel = (scopedId == "pureAlbumTSL" || type == ArrangedAlbumType::AllAlbum) && !facts.carnival &&
                !unlocked(kWheel);
    return out;
}

// Later rules override earlier ones: stored track, first entry with any unlock, forced track,
// skipping of special entries, then the two fixed positions. An empty list gives 0, or 2 for
// needToTrackListTop, so callers must check the range.
int FirstIndex(const std::vector<Entry>& entries, const MaskMap& masks, const FirstIndexInputs& in) {
    const int count = int(entries.size());
    std::string last = in.last;
    if (in.useInitSort && count > 0) last = entries[0]->address;
    int index = -1;
    for (int i = 0; i < count; ++i) {
        if (entries[size_t(i)]->address == last) {
            index = i;
            break;
        }
    }
    if (index < 0) {
        for (int i = 0; i < count; ++i) {
            const auto found = masks.find(entries[size_t(i)]->address);
            if (found != masks.end() && found->second != 0) {
                index = i;
                break;
            }
        }
    }
    if (in.firstForcePlay) {
        for (int i = 0; i < count; ++i) {
            if (entries[size_t(i)]->address == "s/timesup") index = i;
        }
    }
    if (index < 0) index = 0;
    // These two steps follow the order of the special entries on top: from wheel, storm, track,
    // index 0 moves to 1 and then 2. Swapping them would stop on the storm.
    if (index < count && entries[size_t(index)]->address == kLockWheel) ++index;
    if (index < count && entries[size_t(index)]->address == kFakeStormyRage) ++index;
    if (in.needSelectTSL && in.listIsTSL) index = 0;
    if (in.needToTrackListTop) index = 2;
    return index;
}

// Chaotic accepts an unlock at any difficulty; the others need their own bit, so mask 4 enables
// only difficulty 2 among them.
bool StartEnabled(int mask, EDifficulty active) {
    return (mask & (1 << int(active))) != 0 || (active == EDifficulty::Chaotic && mask > 0);
}

const SongMeta::Chart* ChartToStart(const SongMeta::Item* entry, EDifficulty active, const SongMeta* songs) {
    if (entry == nullptr) return nullptr;
    // Must come before the special-address test, which would refuse this entry for its "lock_"
    // prefix.
    if (entry->address == kLockWheel) {
        if (songs == nullptr) return nullptr;
        SongMeta::Item* wheel = const_cast<SongMeta*>(songs)->FindTrack(kWheel);
        return wheel ? ChartOfDifficultyOrNull(*wheel, active) : nullptr;
    }
    if (IsSpecialAddress(entry->address)) return nullptr;
    return ChartOfDifficultyOrNull(*entry, active);
}

int TabState(bool hasChart, int mask, int tabDifficulty, EDifficulty active) {
    if (!hasChart) return 0;
    // Locked is tested before selected, so the active tab shows 3 when its bit is missing. Under
    // Chaotic no tab shows 3.
    if (active != EDifficulty::Chaotic && (mask & (1 << tabDifficulty)) == 0) return 3;
    return tabDifficulty == int(active) ? 2 : 1;
}

// Returns positions in entries, not addresses; entries without a mask record are passed over.
std::vector<int> RandomCandidates(const std::vector<Entry>& entries, const MaskMap& masks, EDifficulty active) {
    std::vector<int> out;
    for (int i = 0; i < int(entries.size()); ++i) {
        const auto found = masks.find(entries[size_t(i)]->address);
        if (found != masks.end() && (found->second & (1 << int(active))) != 0) out.push_back(i);
    }
    return out;
}

// With 5 candidates, r = 0.5 gives 2, and r = 1.0 would give 5 but is clamped to 4. No candidates
// gives -1.
int RandomPick(int candidates, float r) {
    if (candidates <= 0) return -1;
    return std::clamp(int(std::floor(r * float(candidates))), 0, candidates - 1);
}

float RollAlpha(float p, float velocity, int count) {
    p = std::clamp(p, 0.0f, 1.0f);
    const float c = std::sqrt(std::max(0.0f, 1.0f - (p - 1.0f) * (p - 1.0f)));
    // Speed pulls the circular ease c towards 0.2, fully so once velocity times count times row
    // height reaches 1600, as sqrt(1600) / 40 = 1.
    const float a = c + (0.2f - c) * std::min(std::sqrt(std::fabs(velocity * float(count) * kRowHeight)) / 40.0f, 1.0f);
    // Rises from 0 at p = 0 to 1 at p = 1, so the list starts a roll invisible. At p = 0.5 without
    // velocity the result is about 0.866 * 0.75 = 0.65.
    const float quad = -p * (p - 2.0f);
    return a * quad;
}

std::string BpmText(const std::string& bpm) { return bpm + "<size=18> BPM</size>"; }

std::string CommentText(const std::string& comment, const std::string& genre) {
    return comment.empty() ? genre : comment + " / " + genre;
}

// Seven is a minimum width: 98765 becomes "0098765", and a longer number is not cut.
std::string ScoreText(int score) { return fmt::format("{:07d}", score); }

}  // namespace zv::front
