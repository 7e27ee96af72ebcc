// The collection's rules on a save of their own: statistics, the characters page's skin choices, the cosmetics'
// tap-to-start list, the relic checks.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "collection/collection/characters.h"
#include "collection/collection/cosmetics.h"
#include "collection/collection/play_stats.h"
#include "collection/collection/relics.h"
#include "collection/skins/skin_manager.h"
#include "content/catalogue/song_meta.h"
#include "core/save/dict_storage.h"
#include "core/save/save_state.h"
#include "core/save/story_storages.h"
#include "core/save/unlock_storages.h"

namespace zv {
namespace {

// Gives every chart the same level, since these tests depend on which difficulties a track has and
// not on how hard they are.
SongMeta::Item Track(std::string address, std::vector<EDifficulty> charts) {
    SongMeta::Item item;
    item.address = std::move(address);
    for (EDifficulty d : charts) item.charts.push_back({.difficulty = d, .level = 5});
    return item;
}

std::vector<Skin> Skins(std::initializer_list<const char*> ids) {
    std::vector<Skin> out;
    for (const char* id : ids) {
        Skin skin;
        skin.name = id;
        skin.avatar = std::string(id) + "/avatar";
        out.push_back(skin);
    }
    return out;
}

// The chart address is the track's address plus a difficulty, as in "s/a/detected"; the statistics
// group records by those two parts. The note count is simply ten per play.
BestScoreRecord Record(std::string chart, int score, int flags, int plays) {
    auto item = std::make_shared<BestScoreItem>();
    item->chartAddress = std::move(chart);
    item->score = score;
    item->flags = flags;
    item->playTotalTimes = plays;
    item->totalDecryptedNoteCount = plays * 10;
    return item;
}

TEST(PlayStats, TextsOfTimesScoresAndRatings) {
    using std::chrono::duration;
    // Hours are not padded, while minutes and seconds take two digits: 18189 seconds give 5:03:09.
    EXPECT_EQ(PlayTimeText(duration<double>(5 * 3600 + 3 * 60 + 9)), "5:03:09");
    // "125:00:07" has nine characters, so a width of 10 adds one grey zero. The ten characters
    // below already exceed their width of 9 and come back without any colour tag.
    EXPECT_EQ(GreyPadded(PlayTimeText(duration<double>(125 * 3600 + 7)), 10),
              "<color=#808080FF>0</color>125:00:07");
    EXPECT_EQ(GreyPadded("1234567890", 9), "1234567890");
    EXPECT_EQ(FractionText(3, 10), "<size=48>3</size>/10");
    // The last four digits are the fraction, so 1234567 splits into 123 and 4567, and 5 needs
    // leading zeros to become 0.0005.
    EXPECT_EQ(RatingText(1234567), "<size=48>123</size>.4567");
    EXPECT_EQ(RatingText(5), "<size=48>0</size>.0005");
    // The difficulty filter runs in a ring from -1 through 0, 1 and 2 back to -1;
    // ComputeDifficulty takes -1 as all difficulties together.
    EXPECT_EQ(NextDifficulty(-1), 0);
    EXPECT_EQ(NextDifficulty(1), 2);
    EXPECT_EQ(NextDifficulty(2), -1);
}

TEST(PlayStats, ATrackUnlockTheCatalogueLacksAddsNoCharts) {
    SaveState save;
    SongMeta songs({Track("s/a", {EDifficulty::Detected, EDifficulty::Invaded, EDifficulty::Massive, EDifficulty::Chaotic}),
                    Track("s/b", {EDifficulty::Detected, EDifficulty::Invaded, EDifficulty::Massive})},
                   false);
    TrackUnlockStorage unlocks(save);
    unlocks.Unlock("s/a", 3);
    unlocks.Unlock("s/gone", 7);  // a track of an older catalogue
    SkinUnlockStorage(save).Unlock("vuderi/default");
    StatsSources sources;
    sources.songs = &songs;
    sources.registrySkins = {"vuderi/default", "vuderi/update", "yun/default"};
    const CollectionStats stats = ComputeCollection(save, sources);
    // The count comes from the unlock entries, s/a and s/gone, while the total comes from the
    // catalogue, s/a and s/b. That makes 2 of 2 with s/b still locked, whereas charts are counted
    // for s/a alone.
    EXPECT_EQ(stats.track.count, 2);
    EXPECT_EQ(stats.track.total, 2);
    EXPECT_EQ(stats.chart.count, 3);  // two difficulties and the Chaotic chart of s/a
    EXPECT_EQ(stats.chart.total, 7);
    EXPECT_EQ(stats.skin.count, 1);
    EXPECT_EQ(stats.skin.total, 3);
    // Characters are derived from the skin ids: the three registered skins have two different
    // prefixes, vuderi and yun.
    EXPECT_EQ(stats.character.total, 2);
    EXPECT_TRUE(stats.track.Full());
    EXPECT_FALSE(stats.chart.Full());
    // The per-track title counts once per catalogue track.
    const auto [titles, backgrounds] = AchievementTotals(2);
    // Comparing two track counts checks the growth alone, three more titles for three more tracks,
    // so the fixed number of other titles may change without breaking this.
    const auto [titlesMore, backgroundsSame] = AchievementTotals(5);
    EXPECT_EQ(titlesMore - titles, 3);
    EXPECT_EQ(backgrounds, backgroundsSame);
    EXPECT_EQ(stats.title.total, titles);
}

TEST(PlayStats, PerDifficultyCountsAndTheGradeBar) {
    SaveState save;
    SongMeta songs({Track("s/a", {EDifficulty::Detected, EDifficulty::Invaded, EDifficulty::Massive, EDifficulty::Chaotic})},
                   false);
    BestScoreStorage best(save.bestScores);
    // Flags of 4 are enough for a clear but not for a full combo, which is why the results below
    // show two clears and one full combo. The Chaotic record would raise every one of these counts
    // if it were included.
    for (auto& r : {Record("s/a/detected", 1009500, 7, 3), Record("s/a/massive", 960000, 4, 2),
                    Record("s/a/chaotic", 1000000, 7, 5)})
        best.Store(r);
    const DifficultyStats all = ComputeDifficulty(save, &songs, -1);
    EXPECT_EQ(all.total, 4);  // Chaotic counts in the total
    EXPECT_EQ(all.plays, 5);  // but its record does not
    EXPECT_EQ(all.clear, 2);
    EXPECT_EQ(all.fullCombo, 1);
    EXPECT_EQ(all.inf, 1);
    EXPECT_EQ(all.aa, 2);
    const DifficultyStats massive = ComputeDifficulty(save, &songs, 2);
    EXPECT_EQ(massive.total, 1);
    EXPECT_EQ(massive.plays, 2);
    EXPECT_EQ(massive.clear, massive.total);

    // Without any records the last segment takes the whole width and carries the label, so the bar
    // is never blank. The inf width still has its base of 19 although that part is hidden.
    const GradeBar empty = ComputeGradeBar({}, 1000.0f);
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(empty.width[i], 0.0f);
    EXPECT_EQ(empty.width[7], 1000.0f);
    EXPECT_TRUE(empty.labelShown[7]);
    EXPECT_FALSE(empty.infShown);
    EXPECT_EQ(empty.infWidth, 19.0f);

    std::array<int, 11> onlyInf{};
    onlyInf[0] = 1;
    onlyInf[1] = 3;
    // With every record in the first two counts, the inf width comes to 809, less than the full
    // bar of 1000.
    EXPECT_EQ(ComputeGradeBar(onlyInf, 1000.0f).infWidth, 809.0f);
    // Four records share 1000 units, 250 for each. The two in count 8 make segment 5 500 wide,
    // segment 2 starts where segment 1 ends, and the inf width is 250 on top of the base of 19.
    // The last segment, which filled the empty bar, shrinks to nothing and loses its label.
    std::array<int, 11> mixed{};
    mixed[1] = 1;
    mixed[3] = 1;
    mixed[8] = 2;
    const GradeBar bar = ComputeGradeBar(mixed, 1000.0f);
    EXPECT_FLOAT_EQ(bar.width[1], 250.0f);
    EXPECT_FLOAT_EQ(bar.x[2], 250.0f);
    EXPECT_FLOAT_EQ(bar.width[5], 500.0f);
    EXPECT_FLOAT_EQ(bar.width[7], 0.0f);
    EXPECT_FALSE(bar.labelShown[7]);
    EXPECT_FLOAT_EQ(bar.infWidth, 269.0f);
}

TEST(PlayStats, MostPlayedSumsChartsAndKeepsFirstSeenOrderOnTies) {
    // The two charts of s/a add up to 2 + 3 = 5, level with s/b and s/c. Its total is complete
    // only at the third record, yet it stays first because ties go by a track's first appearance,
    // so the sort has to be stable.
    const auto order = MostPlayed({Record("s/a/detected", 0, 0, 2), Record("s/b/massive", 0, 0, 5),
                                   Record("s/a/invaded", 0, 0, 3), Record("s/c/detected", 0, 0, 5)});
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], std::make_pair(std::string("s/a"), 5));
    EXPECT_EQ(order[1], std::make_pair(std::string("s/b"), 5));
    EXPECT_EQ(order[2], std::make_pair(std::string("s/c"), 5));
}

struct CharacterFixture : ::testing::Test {
    SaveState save;
    // The entries differ on purpose: ghost has a skin but no metadata, vuderi names no default,
    // yun names a skin that exists, and zorv names zorv/best, which is not in the skin list.
    SkinManager skins{Skins({"vuderi/default", "vuderi/update", "yun/default", "ghost/default", "zorv/default"})};
    CharacterTable table{std::vector<CharacterMeta>{{.id = "vuderi"}, {.id = "yun", .overrideDefaultSkinId = "yun/default"},
                                                    {.id = "zorv", .overrideDefaultSkinId = "zorv/best"}}};
};

TEST_F(CharacterFixture, ACharacterWithoutMetadataIsLeftOutOfTheList) {
    SkinUnlockStorage unlocks(save);
    unlocks.Unlock("yun/default");
    unlocks.Unlock("ghost/default");
    unlocks.Unlock("vuderi/default");
    // The list follows the order of unlocking, not that of the table, where vuderi comes before
    // yun.
    EXPECT_EQ(ListedCharacters(save, table), (std::vector<std::string>{"yun", "vuderi"}));
}

TEST_F(CharacterFixture, LastSelectedSkinFallsBackToAnUnlockedOne) {
    SkinUnlockStorage unlocks(save);
    unlocks.Unlock("vuderi/default");
    const CharacterMeta* vuderi = table.Find("vuderi");
    EXPECT_EQ(GetLastSelectedSkinId(save, skins, vuderi, "vuderi"), "vuderi/default");
    // The choice is stored even though the skin is locked, and the check happens on reading. The
    // fallback does not overwrite it, so once the skin is unlocked the same choice takes effect
    // without being set again.
    SetLastSelectedSkinId(save, "vuderi", "vuderi/update");  // locked
    EXPECT_EQ(GetLastSelectedSkinId(save, skins, vuderi, "vuderi"), "vuderi/default");
    unlocks.Unlock("vuderi/update");
    EXPECT_EQ(GetLastSelectedSkinId(save, skins, vuderi, "vuderi"), "vuderi/update");
    EXPECT_EQ(save.kvdb.Query<SaveString>("character_default_skin_id/vuderi", std::nullopt), "vuderi/update");

    // A character that names its own default always opens on its first unlocked skin.
    unlocks.Unlock("zorv/default");
    // Neither this stored id nor the zorv/best of the metadata is unlocked, which leaves
    // zorv/default as the only candidate.
    SetLastSelectedSkinId(save, "zorv", "zorv/other");
    EXPECT_EQ(GetLastSelectedSkinId(save, skins, table.Find("zorv"), "zorv"), "zorv/default");
    // With nothing unlocked the stored id stands.
    EXPECT_EQ(GetLastSelectedSkinId(save, skins, table.Find("yun"), "yun"), "yun/default");
}

TEST_F(CharacterFixture, UsingASkinMakesItsCharacterCurrent) {
    SkinUnlockStorage(save).Unlock("vuderi/update");
    // No metadata is passed, so the character comes from the skin id itself, the part before the
    // slash.
    UseSkin(save, skins, nullptr, "vuderi/update");
    DictStorage dict(save);
    EXPECT_EQ(dict.CurrentCharacter(), "vuderi");
    EXPECT_EQ(dict.CurrentSkin(), "vuderi/update");
    EXPECT_EQ(skins.Current(dict).name, "vuderi/update");
}

TEST(Cosmetics, TapToStartIdsFollowStoryAndTracks) {
    SaveState save;
    // On a new save the ids 1, 2, 9 and 12 are held back until their condition is met.
    EXPECT_EQ(TapToStartSelectionIds(save), (std::vector<int>{0, 3, 4, 5, 6, 7, 8, 10, 11, 13, 14}));
    TrackUnlockStorage(save).Unlock("s/onlyonelight", 1);
    StoryUnlockStorage story(save);
    story.Unlock("3-7");  // unlocked, not viewed
    story.View("4-8");
    TrackUnlockStorage(save).Unlock("s/wheelof4tune", 1);
    // The two tracks and the viewed story add three ids, 1, 9 and 12. Id 2 stays out, as unlocking
    // 3-7 without viewing it is not enough.
    EXPECT_EQ(TapToStartSelectionIds(save), (std::vector<int>{0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    EXPECT_EQ(TitleLevelNameKey(TitleLevel::Gold), "title_level_name_gold");
    // Previews cover all ids from 0 to 14, including those that the save cannot select yet.
    EXPECT_EQ(TapToStartPreviews().size(), 15u);
}

TEST(Relics, SideStoriesFillAndEventsOwn) {
    SaveState save;
    StoryUnlockStorage story(save);
    struct Case {
        int open;
        std::string text;
        float progress;
    };
    // Progress is the share of four side stories, R2-1 to R2-4, that are unlocked. The text has at
    // least two digits and disappears at 100%, and the relic counts as owned even at 0%.
    for (const Case& c : {Case{0, "00%", 0.0f}, Case{2, "50%", 0.5f}, Case{4, "", 1.0f}}) {
        // A new save for each case keeps the unlocks of one from adding to the next.
        SaveState fresh;
        StoryUnlockStorage s(fresh);
        for (int i = 1; i <= c.open; ++i) s.Unlock("R2-" + std::to_string(i));
        const RelicCheck check = CheckRelic(fresh, "old_sensor_parts");
        EXPECT_TRUE(check.owned);
        EXPECT_EQ(check.progressText, c.text);
        EXPECT_FLOAT_EQ(check.progress, c.progress);
    }
    // These relics have to be earned: each becomes owned through one particular story being
    // viewed, and the neighbouring P-4 does nothing for the butterfly.
    EXPECT_FALSE(CheckRelic(save, "music_box").owned);
    story.View("1-7");
    EXPECT_TRUE(CheckRelic(save, "music_box").owned);
    story.View("P-4");
    EXPECT_FALSE(CheckRelic(save, "butterfly").owned);
    story.View("P-5");
    EXPECT_TRUE(CheckRelic(save, "butterfly").owned);
    // An unknown id throws instead of reading as not owned, so a mistyped id cannot pass for a
    // locked relic.
    EXPECT_THROW((void)CheckRelic(save, "no_such_relic"), std::out_of_range);

    const auto table = RelicTable::FromJson(nlohmann::ordered_json::parse(R"({
        "backFrames": ["b0", "b1", "b2", "b3"], "frontFrames": ["f0", "f1", "f2", "f3"],
        "relics": [{"id": "music_box", "rarity": "Purple", "sprite": "relic/music_box", "enterChapterId": "chapter1"},
                   {"id": "unknown", "rarity": "Gold"}, {"id": "butterfly", "rarity": "Shiny"}]})"));
    // Loading drops an entry it cannot use and keeps the rest: one has an id without a rule, and
    // butterfly, though a known id, has a rarity that does not exist.
    ASSERT_EQ(table.relics.size(), 1u);
    EXPECT_EQ(table.relics[0].rarity, RelicRarity::Purple);
    EXPECT_EQ(table.backFrames[2], "b2");
}

TEST(Relics, TheCarnivalGate) {
    SaveState save;
    // The steps build on one save, so their order matters: the hint changes once 1-6 has been
    // viewed, and the flag then opens the entrance. The flag without the story is not covered
    // here.
    EXPECT_EQ(CarnivalEntrance(save).hintBodyKey, "unlock_tips_story_and_lv");
    StoryUnlockStorage(save).View("1-6");
    EXPECT_EQ(CarnivalEntrance(save).hintBodyKey, "dialog_body_data_mining_locked");
    DictStorage(save).SetIsFoolSp(1);
    EXPECT_TRUE(CarnivalEntrance(save).enter);
}

}  // namespace
}  // namespace zv
