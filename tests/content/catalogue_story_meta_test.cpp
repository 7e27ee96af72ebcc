/*
 * Checks chapter lookup, the preparation of a chapter's rewards, and the search for an album by
 * product or track. Lookups are static and go through whichever catalogue is registered as common,
 * so the tests build catalogues as locals and keep them alive while they query. The reward test
 * needs no catalogue: it runs Preprocess twice on one chapter, the second time with a shorter map.
 * The album test registers a song catalogue too, since a track address must first be turned into a
 * product.
 */
#include "content/catalogue/arranged_album_meta.h"
#include "content/catalogue/catalogue_error.h"
#include "content/catalogue/story_meta.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// The name is a translation key built from the chapter key: "m1" gives "chap_m1_title".
Chapter ChapterOf(std::string key) {
    Chapter chapter;
    chapter.key = std::move(key);
    chapter.name = "chap_" + chapter.key + "_title";
    return chapter;
}

TEST(StoryMetaTest, FindsChaptersMainFirstAndTheFirstCommonStays) {
    StoryMeta story({ChapterOf("m1"), ChapterOf("shared")}, {ChapterOf("s1"), ChapterOf("shared")}, true);
    // Also asks to be common, but the first instance is still alive and keeps the place.
    StoryMeta later({ChapterOf("other")}, {}, true);
    EXPECT_EQ(StoryMeta::CommonInstance(), &story);
    // Two main and two side chapters: "shared" counts twice, and the later catalogue adds nothing.
    EXPECT_EQ(StoryMeta::AllChapters().size(), 4u);
    EXPECT_EQ(&StoryMeta::GetAnyChapter("s1"), &story.sideChapters[0]);
    EXPECT_EQ(&StoryMeta::GetAnyChapter("shared"), &story.mainChapters[1]);
    EXPECT_THROW((void)StoryMeta::GetMainChapter("s1"), CatalogueError);
    EXPECT_THROW((void)StoryMeta::GetAnyChapter("other"), CatalogueError);
    // Wrapping the key in brackets makes the result show exactly which key was asked for.
    const TextLookup lookup = [](std::string_view key) { return "<" + std::string(key) + ">"; };
    EXPECT_EQ(story.mainChapters[0].TranslatedName(lookup), "<chap_m1_title>");
    StorySection section;
    // The hyphen becomes an underscore in the translation keys.
    section.key = "4-3B";
    EXPECT_EQ(section.TranslatedTitle(lookup), "<sec_4_3B_title>");
    EXPECT_EQ(section.IntroductionKey(), "sec_4_3B_intro");
}

TEST(StoryMetaTest, PreprocessSumsExploreAndTiesStoryRewardsToMapPoints) {
    Chapter chapter = ChapterOf("m4");
    for (const auto& [key, boss] : {std::pair{"4-6", EBossType::Killer}, std::pair{"4-7", EBossType::None},
                                    std::pair{"4-8", EBossType::SpecialObs}}) {
        POI point;
        point.section.key = key;
        point.bossType = boss;
        chapter.map.push_back(point);
    }
    const auto level = [](int explore, ERewardType type) {
        RewardLevel r;
        r.requiredExplore = explore;
        r.rewardType = type;
        r.bossType = EBossType::SpecialCV;  // reset by the step
        return r;
    };
    // Story rewards pair with map points by their count among story rewards, so the DataParticle
    // entry uses up no point: indexes 0, 2 and 3 go with the first, second and third points, and
    // index 4 has none left.
    chapter.rewardLevels = {level(1000, ERewardType::StorySection), level(1500, ERewardType::DataParticle),
                            level(500, ERewardType::StorySection), level(100, ERewardType::StorySection),
                            level(100, ERewardType::StorySection)};
    chapter.rewardLevels[1].guid = "kept";
    int made = 0;
    StoryMeta::Preprocess(chapter, [&] { return "guid-" + std::to_string(++made); });
    const auto& r = chapter.rewardLevels;
    // Running sums: 1000, then 1000 + 1500 = 2500, then 2500 + 500 = 3000.
    EXPECT_EQ(r[0].cumsumExplore, 1000);
    EXPECT_EQ(r[1].cumsumExplore, 2500);
    EXPECT_EQ(r[2].cumsumExplore, 3000);
    EXPECT_EQ(r[0].poiKey, "4-6");
    EXPECT_EQ(r[0].bossType, EBossType::Killer);
    EXPECT_EQ(r[1].poiKey, "");
    EXPECT_EQ(r[1].bossType, EBossType::None);
    EXPECT_EQ(r[2].poiKey, "4-8");  // tied to "4-7": the next key and the next point's boss
    EXPECT_EQ(r[2].bossType, EBossType::SpecialObs);
    EXPECT_EQ(r[3].poiKey, "4-8");
    EXPECT_EQ(r[4].poiKey, "");     // more story rewards than map points
    EXPECT_EQ(r[1].guid, "kept");
    EXPECT_EQ(r[0].guid, "guid-1");
    // Five rewards, one with a guid already, so the generator runs four times.
    EXPECT_EQ(made, 4);

    // "4-7" as the last point has no point after it: no boss, and nothing read past the map.
    chapter.map.resize(2);
    // The first pass filled in the guids, so no generator is needed now.
    StoryMeta::Preprocess(chapter, nullptr);
    // The first pass left SpecialObs here, so None shows that the boss is worked out afresh.
    EXPECT_EQ(chapter.rewardLevels[2].bossType, EBossType::None);
}

TEST(ArrangedAlbumMetaTest, FindsTheAlbumThatHoldsAProductOrTrack) {
    ArrangedAlbum single;
    single.scopedId = "singles";
    single.productEnum = EProduct(4);
    ArrangedAlbum arranged;
    arranged.scopedId = "mix";
    arranged.useArrangedPlayableContents = true;
    arranged.productEnum = EProduct(5);
    arranged.arrangedPlayableContents = {{0, EProduct(6), "s/a"}, {0, EProduct(5), "s/b"}};
    ArrangedAlbumMeta albums({single, arranged}, true);
    SongMeta::Item track;
    track.address = "s/t";
    track.fromProductType = EProduct(6);
    // Never used by name below, but the lookup by track address depends on it being registered.
    SongMeta songs({track}, true);

    EXPECT_EQ(ArrangedAlbumMeta::FindByScopedId("mix").scopedId, "mix");
    EXPECT_THROW((void)ArrangedAlbumMeta::FindByScopedId("none"), CatalogueError);
    EXPECT_EQ(ArrangedAlbumMeta::GetArrangedAlbum(EProduct(4)).scopedId, "singles");
    EXPECT_EQ(ArrangedAlbumMeta::GetArrangedAlbum(EProduct(5)).scopedId, "mix");
    // "s/t" is not among the album's listed addresses; it is found through its product 6, which
    // the first content entry carries.
    EXPECT_EQ(ArrangedAlbumMeta::GetArrangedAlbum("s/t").scopedId, "mix");
    EXPECT_THROW((void)ArrangedAlbumMeta::GetArrangedAlbum(EProduct(7)), CatalogueError);
}

}  // namespace
}  // namespace zv
