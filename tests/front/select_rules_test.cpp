// The song list's rules alone: the seven orderings and their directions, the filters, the special entries, the
// entry shown first on short lists, the start gate and the difficulty tabs.
#include "front/select/select_rules.h"

#include <gtest/gtest.h>

#include <memory>

namespace zv::front {
namespace {

// Builds a catalogue item with just the fields the rules read. Charts keep the order given and are
// not marked plus; a test that needs more sets it on the returned item.
SongMeta::Item Track(std::string address, std::string title, std::vector<std::pair<EDifficulty, int>> charts = {},
                     std::array<int, 3> version = {1, 0, 0}) {
    SongMeta::Item item;
    item.address = std::move(address);
    item.title = std::move(title);
    for (const auto& [d, level] : charts) item.charts.push_back({.difficulty = d, .level = level});
    item.updateVersion = version;
    return item;
}

// Turns entries into addresses so that a failed comparison prints names instead of pointers. Each
// entry is dereferenced, so none may be null.
std::vector<std::string> Addresses(const std::vector<Entry>& entries) {
    std::vector<std::string> out;
    for (Entry e : entries) out.push_back(e->address);
    return out;
}

// The entries are pointers into items. Tests may change an item's fields and the next ordering
// sees it, but adding or removing items after SetUp would leave the pointers dangling.
class OrderingTest : public ::testing::Test {
protected:
    void SetUp() override {
        items = {Track("s/b", "beta", {{EDifficulty::Massive, 12}}, {2, 0, 0}),
                 Track("s/a", "Alpha", {{EDifficulty::Massive, 9}}, {1, 5, 0}),
                 Track("s/z", "zeta", {{EDifficulty::Invaded, 4}}, {3, 1, 0}),
                 Track("s/c", "Gamma", {{EDifficulty::Massive, 12}}, {1, 0, 0})};
        // Gives s/c a 12 with a plus against the plain 12 of s/b, so the two differ only by that
        // mark.
        items[3].charts[0].isPlus = true;
        for (const SongMeta::Item& item : items) entries.push_back(&item);
        // a and b unlocked at Massive, z recorded without Massive, c with no record at all.
        masks = {{"s/a", 0b111}, {"s/b", 0b111}, {"s/z", 0b011}};
    }
    // Massive is the active difficulty in every call, and the masks are passed by address, so a
    // test edits them before calling. The best scores stay null unless the ordering needs them.
    std::vector<std::string> Order(ESortBy by, bool up, const BestMap* best = nullptr) {
        return Addresses(OrderEntries(entries, {by, up, EDifficulty::Massive, &masks, best}));
    }
    std::vector<SongMeta::Item> items;
    std::vector<Entry> entries;
    MaskMap masks;
};

TEST_F(OrderingTest, EachOrderingAndItsReverseGroupByUnlockWhereTheyShould) {
    struct Case {
        ESortBy by;
        bool up;
        std::vector<std::string> want;
    };
    // Default reversed is the plain mirror of the album order, without grouping. For Title and
    // Difficulty the direction turns only the order inside a group: s/a and s/b swap, while s/z
    // and s/c stay third and fourth both ways.
    const Case cases[] = {
        {ESortBy::Default, false, {"s/b", "s/a", "s/z", "s/c"}},
        {ESortBy::Default, true, {"s/c", "s/z", "s/a", "s/b"}},
        // Unlocked first, then recorded without Massive, then no record; titles ignore case.
        {ESortBy::Title, false, {"s/a", "s/b", "s/z", "s/c"}},
        {ESortBy::Title, true, {"s/b", "s/a", "s/z", "s/c"}},
        // Up: hardest first within a group; down: easiest first.
        {ESortBy::Difficulty, true, {"s/b", "s/a", "s/z", "s/c"}},
        {ESortBy::Difficulty, false, {"s/a", "s/b", "s/z", "s/c"}},
        // Version down lists the oldest first and breaks ties by unlock.
        {ESortBy::Version, false, {"s/c", "s/a", "s/b", "s/z"}},
        {ESortBy::Version, true, {"s/z", "s/b", "s/a", "s/c"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Order(c.by, c.up), c.want) << "sort " << int(c.by) << " up " << c.up;
    }
}

TEST_F(OrderingTest, APlusLevelOutranksTheSameLevelAndAMissingChartLeadsItsGroupWhenUp) {
    // Opening s/c and s/z at Massive puts all four tracks in one group, so only the level decides:
    // no chart, 12 plus, 12, 9 when up, and the exact reverse when down.
    masks["s/c"] = 0b111;
    masks["s/z"] = 0b111;
    EXPECT_EQ(Order(ESortBy::Difficulty, true), (std::vector<std::string>{"s/z", "s/c", "s/b", "s/a"}));
    EXPECT_EQ(Order(ESortBy::Difficulty, false), (std::vector<std::string>{"s/a", "s/b", "s/c", "s/z"}));
}

TEST_F(OrderingTest, ScoreAndGradeUseTheBestOfTheActiveDifficulty) {
    BestMap best;
    auto record = [](int score, int flags) {
        auto r = std::make_shared<BestScoreItem>();
        r->score = score;
        r->flags = flags;
        return r;
    };
    masks["s/z"] = 0b111;
    // Records are keyed by address and lower-case difficulty name. Up gives s/b (990000), s/a
    // (980000), then s/z, which has no record; if the 1010000 on Invaded counted, s/a would lead.
    best["s/a/massive"] = record(980000, 0);
    best["s/b/massive"] = record(990000, BestScoreItem::FLAG_FC);
    best["s/a/invaded"] = record(1010000, 3);  // another difficulty counts for nothing
    // Down: the never played chart (-1) first within its unlock group; c has no unlock record and comes last.
    EXPECT_EQ(Order(ESortBy::Score, false, &best), (std::vector<std::string>{"s/z", "s/a", "s/b", "s/c"}));
    EXPECT_EQ(Order(ESortBy::Score, true, &best), (std::vector<std::string>{"s/b", "s/a", "s/z", "s/c"}));
    EXPECT_EQ(Order(ESortBy::Grade, true, &best), (std::vector<std::string>{"s/b", "s/a", "s/z", "s/c"}));
    EXPECT_EQ(Order(ESortBy::Grade, false, &best), (std::vector<std::string>{"s/z", "s/a", "s/b", "s/c"}));
    // Equal grades: the badge decides before the score.
    best["s/a/massive"] = record(995000, 0);
    // s/a now has the higher score, 995000 against 990000, but s/b carries the FC flag and stays
    // first.
    EXPECT_EQ(Order(ESortBy::Grade, true, &best), (std::vector<std::string>{"s/b", "s/a", "s/z", "s/c"}));
}

TEST_F(OrderingTest, OriginalsComeFirstAndAnUnknownOrderingKeepsTheAlbumOrder) {
    // The four tracks cover each combination: s/z has both marks, s/c only isOriginal, s/a only
    // isVersionOriginal and s/b none, and they are expected in that order. s/c comes second
    // although it has no unlock record, so unlocks don't group this ordering.
    items[2].isOriginal = true;
    items[2].isVersionOriginal = true;
    items[3].isOriginal = true;
    items[1].isVersionOriginal = true;
    EXPECT_EQ(Order(ESortBy::OriginalTrack, false), (std::vector<std::string>{"s/z", "s/c", "s/a", "s/b"}));
    // 9 lies outside the seven orderings; both the order and the caption fall back to the default
    // instead of failing.
    EXPECT_EQ(Order(ESortBy(9), false), (std::vector<std::string>{"s/b", "s/a", "s/z", "s/c"}));
    EXPECT_EQ(SortCaptionKey(9), "default");
    EXPECT_EQ(SortCaptionKey(6), "original_track");
}

TEST(SelectRulesTest, TheStoredKeysOfTheOrderingAndTheLastTrack) {
    // An empty album name still gives a usable key, the prefix with its slash.
    EXPECT_EQ(SortByKey(""), "sortby/");
    EXPECT_EQ(SortDescendingKey("pureAlbumTSL"), "sortbydec/pureAlbumTSL");
    EXPECT_EQ(LastSelectKey("all"), "last_select_in_arranged_album_all");
}

TEST(SelectRulesTest, FiltersDropHiddenAndGatedTracksAndMoveTheStorm) {
    std::vector<SongMeta::Item> items = {Track("s/nwad", "NWAD"), Track("s/cyberneticvampire", "CV"),
                                         Track("s/hidden", "Hidden"), Track("s/stormyrage", "Storm"),
                                         Track("s/plain", "Plain", {{EDifficulty::Chaotic, 15}})};
    items[2].isHiddenExceptOwn = true;
    SongMeta songs(items, false);
    // The last id has no catalogue item and must be skipped without an error. The ids also set the
    // order of the result.
    const std::vector<std::string> ids = {"s/nwad", "s/cyberneticvampire", "s/hidden", "s/stormyrage", "s/plain",
                                          "s/not-in-catalogue"};
    ListFacts facts;
    facts.anyUnlocked = [](const std::string& a) { return a == "s/stormyrage"; };
    EXPECT_EQ(Addresses(FilteredTracks(ids, ArrangedAlbumType::SingleAlbum, songs, facts)),
              (std::vector<std::string>{"s/plain"}));
    // In the main story album the unlocked storm is put at the front and also keeps its own place,
    // so its address appears twice; a caller can't take addresses in this list as unique.
    EXPECT_EQ(Addresses(FilteredTracks(ids, ArrangedAlbumType::MainStoryAlbum, songs, facts)),
              (std::vector<std::string>{"s/stormyrage", "s/plain", "s/stormyrage"}));
    // Even with progress 0 for one gated track and 100 for the other, both stay out of the full
    // list, and so does the storm.
    facts.nwadProgressDetected = 0;
    facts.cvProgressDetected = 100;
    facts.carnival = true;
    EXPECT_EQ(Addresses(FilteredTracks(ids, ArrangedAlbumType::AllAlbum, songs, facts)),
              (std::vector<std::string>{"s/plain"}));
}

TEST(SelectRulesTest, SpecialEntriesFollowTheirLocks) {
    ListFacts facts;
    std::set<std::string> open = {"s/stardusttales", "s/intebreeze"};
    // Captures the set by reference, so the changes to it further down reach the same facts object
    // without building it again.
    facts.anyUnlocked = [&open](const std::string& a) { return open.count(a) > 0; };
    SpecialEntries all = WhichSpecialEntries(ArrangedAlbumType::AllAlbum, "", facts);
    EXPECT_TRUE(all.wheel);
    EXPECT_TRUE(all.stormy);
    EXPECT_TRUE(WhichSpecialEntries(ArrangedAlbumType::SingleAlbum, "pureAlbumTSL", facts).wheel);
    EXPECT_FALSE(WhichSpecialEntries(ArrangedAlbumType::SingleAlbum, "pureAlbumTSL", facts).stormy);
    // Now the wheel's own track is open and s/intebreeze is closed again, and neither special
    // entry remains.
    open.insert("s/wheelof4tune");
    open.erase("s/intebreeze");
    all = WhichSpecialEntries(ArrangedAlbumType::AllAlbum, "", facts);
    EXPECT_FALSE(all.wheel);
    EXPECT_FALSE(all.stormy);
}

TEST(SelectRulesTest, TheFirstEntrySkipsSpecialEntriesAndNeverReadsPastTheList) {
    SongMeta::Item wheel = Track("lock_wheelof4tune", "???");
    SongMeta::Item storm = Track("fakestormyrage", "???");
    SongMeta::Item a = Track("s/a", "A"), b = Track("s/b", "B");
    const std::vector<Entry> list = {&wheel, &storm, &a, &b};
    const MaskMap masks = {{"s/b", 1}};
    // The remembered track wins if it is in the list. Otherwise the first entry with an unlock
    // record is taken, s/b at 3, and without any record the search starts at 0 and steps over both
    // special entries to 2.
    EXPECT_EQ(FirstIndex(list, masks, {.last = "s/a"}), 2);
    EXPECT_EQ(FirstIndex(list, masks, {.last = "gone"}), 3) << "the first unlocked entry";
    EXPECT_EQ(FirstIndex(list, {}, {.last = "gone"}), 2) << "index 0, past both special entries";
    EXPECT_EQ(FirstIndex(list, masks, {.last = "s/a", .needToTrackListTop = true}), 2);
    // A short list: the wheel alone, or the wheel and the storm, leave the index past the end without reading it.
    EXPECT_EQ(FirstIndex({&wheel}, {}, {}), 1);
    EXPECT_EQ(FirstIndex({&wheel, &storm}, {}, {}), 2);
    // With needToTrackListTop the result is 2 even for a list of one, and an empty list gives 0.
    // The index can therefore lie past the end, and a caller has to check it against the size
    // before reading.
    EXPECT_EQ(FirstIndex({&a}, {}, {.needToTrackListTop = true}), 2);
    EXPECT_EQ(FirstIndex({}, {}, {}), 0);
    // The remembered s/b would be index 3; useInitSort ignores it and gives the first entry after
    // the special ones.
    EXPECT_EQ(FirstIndex(list, masks, {.last = "s/b", .useInitSort = true}), 2) << "the preset selects the first";
}

TEST(SelectRulesTest, StartNeedsAChartOfTheActiveDifficulty) {
    SongMeta::Item a = Track("s/a", "A", {{EDifficulty::Detected, 3}, {EDifficulty::Invaded, 7}});
    // This entry has no charts of its own, so its chart has to come from s/wheelof4tune in the
    // catalogue. That one has only Massive, which is why Detected finds nothing below.
    SongMeta::Item wheelEntry = Track("lock_wheelof4tune", "???");
    std::vector<SongMeta::Item> catalogue = {Track("s/wheelof4tune", "Wheel", {{EDifficulty::Massive, 12}})};
    SongMeta songs(catalogue, false);
    EXPECT_NE(ChartToStart(&a, EDifficulty::Invaded, &songs), nullptr);
    EXPECT_EQ(ChartToStart(&a, EDifficulty::Chaotic, &songs), nullptr);
    EXPECT_EQ(ChartToStart(nullptr, EDifficulty::Detected, &songs), nullptr);
    EXPECT_NE(ChartToStart(&wheelEntry, EDifficulty::Massive, &songs), nullptr) << "the locked wheel plays the wheel";
    EXPECT_EQ(ChartToStart(&wheelEntry, EDifficulty::Detected, &songs), nullptr);
    // Each ordinary difficulty is tested by its own bit: 0b10 opens Invaded and 0b01 does not.
    // Chaotic asks only whether the mask is non-zero.
    EXPECT_TRUE(StartEnabled(0b10, EDifficulty::Invaded));
    EXPECT_FALSE(StartEnabled(0b01, EDifficulty::Invaded));
    EXPECT_TRUE(StartEnabled(0b01, EDifficulty::Chaotic)) << "Chaotic opens with any unlocked difficulty";
    EXPECT_FALSE(StartEnabled(0, EDifficulty::Chaotic));
}

TEST(SelectRulesTest, TabStatesAndTheRandomPick) {
    // A false first argument gives state 0 even though the mask has all three low bits set, so the
    // unlocks are not consulted in that case.
    EXPECT_EQ(TabState(false, 0b111, 1, EDifficulty::Detected), 0);
    EXPECT_EQ(TabState(true, 0b001, 1, EDifficulty::Detected), 3);
    EXPECT_EQ(TabState(true, 0b001, 1, EDifficulty::Chaotic), 1) << "Chaotic shows no locks";
    EXPECT_EQ(TabState(true, 0b011, 1, EDifficulty::Invaded), 2);
    SongMeta::Item a = Track("s/a", "A"), b = Track("s/b", "B"), c = Track("s/c", "C");
    const std::vector<Entry> list = {&a, &b, &c};
    // The result holds positions in the list, not entries. s/a (1) and s/c (3) both have the
    // lowest bit set, giving 0 and 2; s/b has no mask and counts as locked.
    EXPECT_EQ(RandomCandidates(list, {{"s/a", 1}, {"s/c", 3}}, EDifficulty::Detected), (std::vector<int>{0, 2}));
    EXPECT_TRUE(RandomCandidates(list, {{"s/a", 1}}, EDifficulty::Invaded).empty());
    // A random value of exactly 1.0 is allowed: 1 * 1.0 would point one past the end, so the pick
    // is held at the last index, 0. With three candidates 0.999 gives 2.997, cut to 2, and with
    // none the answer is -1, which must not be used as an index.
    EXPECT_EQ(RandomPick(1, 1.0f), 0);
    EXPECT_EQ(RandomPick(3, 0.999f), 2);
    EXPECT_EQ(RandomPick(3, 0.0f), 0);
    EXPECT_EQ(RandomPick(0, 0.5f), -1);
    // Scores are padded with zeros to seven digits. The comment text adds its separator only when
    // the first part is not empty, so no stray slash appears.
    EXPECT_EQ(ScoreText(0), "0000000");
    EXPECT_EQ(CommentText("", "Breaks"), "Breaks");
    EXPECT_EQ(CommentText("Late night", "Breaks"), "Late night / Breaks");
}

TEST(SelectRulesTest, AFastRollDimsTheListTowardsAFifth) {
    // With the second argument at 0 the given alpha comes back unchanged, at 0 and at 1. With it
    // at 1 and a third argument of 1000, full alpha drops to 0.2 and not to zero, so the list
    // stays faintly visible.
    EXPECT_FLOAT_EQ(RollAlpha(0.0f, 0.0f, 100), 0.0f);
    EXPECT_FLOAT_EQ(RollAlpha(1.0f, 0.0f, 100), 1.0f);
    EXPECT_NEAR(RollAlpha(1.0f, 1.0f, 1000), 0.2f, 1e-6f);
}

}  // namespace
}  // namespace zv::front
