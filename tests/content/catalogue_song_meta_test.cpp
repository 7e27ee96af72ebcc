/*
 * Checks the track catalogue and the regrouping of its items by product. The fixture registers one
 * SongMeta as the common instance, so the static lookups and meta_.Items() reach the same objects,
 * and the tests move freely between the two. Patches arrive as JSON text and edit those items in
 * place. Bad input takes one of two paths: text that is not a JSON object goes to a callback and
 * changes nothing, while a value of the wrong kind throws CatalogueError part way through.
 * DictionarySongItems is tested apart from the fixture, on local items it refers to by pointer.
 */
#include "content/catalogue/catalogue_error.h"
#include "content/catalogue/dictionary_song_items.h"
#include "content/catalogue/song_meta.h"

#include "base/log.h"

#include <gtest/gtest.h>

#include <random>

namespace zv {
namespace {

// The title "Old" is the baseline that shows later whether a patch has written to the item.
SongMeta::Item Track(std::string address, std::vector<SongMeta::Chart> charts = {}) {
    SongMeta::Item item;
    item.address = std::move(address);
    item.title = "Old";
    item.charts = std::move(charts);
    return item;
}

// The default noter lets a test tell a field the patch left out from one it rewrote.
SongMeta::Chart ChartOf(EDifficulty difficulty, int level, std::string noter = "someone") {
    SongMeta::Chart chart;
    chart.difficulty = difficulty;
    chart.level = level;
    chart.noter = std::move(noter);
    return chart;
}

class SongMetaTest : public ::testing::Test {
protected:
    // The final true makes this the common catalogue. Googletest builds a new fixture for each
    // test, so edits made by one patch test do not reach the next. Only "s/y" has a Detected
    // chart, which leaves "s/x" with a difficulty to miss.
    SongMeta meta_{{Track("s/x", {ChartOf(EDifficulty::Invaded, 9), ChartOf(EDifficulty::Massive, 13),
                                  ChartOf(EDifficulty::Chaotic, 16)}),
                    Track("s/y", {ChartOf(EDifficulty::Detected, 3)})},
                   true};
};

TEST_F(SongMetaTest, LooksTracksUpByAddressAndRefusesDuplicates) {
    EXPECT_EQ(SongMeta::CommonInstance(), &meta_);
    // Comparing addresses proves that the lookup returns the stored item itself, not a copy.
    EXPECT_EQ(&SongMeta::GetTrack("s/y"), &meta_.Items()[1]);
    EXPECT_THROW((void)SongMeta::GetTrack("s/none"), CatalogueError);
    EXPECT_EQ(ChartOfDifficultyOrNull(meta_.Items()[0], EDifficulty::Massive)->level, 13);
    // A missing chart is a null result, whereas a missing track throws.
    EXPECT_EQ(ChartOfDifficultyOrNull(meta_.Items()[0], EDifficulty::Detected), nullptr);
    EXPECT_THROW(SongMeta({Track("s/a"), Track("s/a")}, false), CatalogueError);
    EXPECT_EQ(SongMeta::CommonInstance(), &meta_);  // a catalogue that is not common leaves the common one

    const SongMeta::Item fresh;
    // A default item already carries one lock. The assertion ends the test before index 0 is read
    // if the list is empty.
    ASSERT_EQ(fresh.difficultyLockList.size(), 1u);
    EXPECT_EQ(fresh.difficultyLockList[0].lockedDifficulty, EDifficulty::Massive);
    EXPECT_EQ(fresh.difficultyLockList[0].unlockDifficultyRequirementParams,
              (std::vector<std::string>{"Invaded", "AAA"}));
}

TEST_F(SongMetaTest, PatchEditsTracksInPlace) {
    // Taken before the patch and read after it, so the checks below also need the item to stay
    // where it is.
    SongMeta::Item& x = SongMeta::GetTrack("s/x");
    // Difficulty names match in either case, and a level may be a number or numeric text. Unknown
    // tracks, unknown fields and a chart the track does not have are passed over without an error.
    meta_.UpdateMetaFromJSON(R"({
        "s/x": {"title": "New", "bpm": 180, "genre": null, "isOriginal": true,
                "chart": {"massive": {"level": "15", "isPlus": "TRUE"}, "Invaded": {"level": 10, "noter": 7},
                          "chaotic": {"level": "99"}, "zorvane": {"level": "1"}, "detected": {"level": "2"}}},
        "s/missing": {"title": "ignored"},
        "s/y": {"title": "first", "title": "second", "unknown": [1, 2]}
    })");
    EXPECT_EQ(x.title, "New");
    EXPECT_EQ(x.bpm, "180");
    EXPECT_EQ(x.genre, "");
    EXPECT_TRUE(x.isOriginal);
    const SongMeta::Chart& massive = *ChartOfDifficultyOrNull(x, EDifficulty::Massive);
    EXPECT_EQ(massive.level, 15);
    EXPECT_TRUE(massive.isPlus);
    EXPECT_EQ(massive.noter, "someone");  // untouched
    const SongMeta::Chart& invaded = *ChartOfDifficultyOrNull(x, EDifficulty::Invaded);
    EXPECT_EQ(invaded.level, 10);
    EXPECT_EQ(invaded.noter, "7");
    EXPECT_EQ(ChartOfDifficultyOrNull(x, EDifficulty::Chaotic)->level, 16);  // cannot be patched
    // When a key occurs twice in one object, the last value stands.
    EXPECT_EQ(SongMeta::GetTrack("s/y").title, "second");
}

TEST_F(SongMetaTest, AValueThatDoesNotConvertStopsThePatchThereKeepingEarlierChanges) {
    // The good edit to "s/y" is written first and the failing one to "s/x" second. Edits must
    // therefore run in the order of the text: working in sorted key order would fail on "s/x"
    // before "kept" was stored.
    const char* failing[] = {
        R"({"s/y": {"title": "kept"}, "s/x": {"chart": {"massive": {"level": "15.5"}}}})",
        R"({"s/y": {"title": "kept"}, "s/x": {"chart": {"massive": {"isPlus": "yes"}}}})",
        R"({"s/y": {"title": "kept"}, "s/x": {"chart": {"massive": {"level": "99999999999"}}}})",
        R"({"s/y": {"title": "kept"}, "s/x": {"chart": {"massive": {"noter": {"a": 1}}}}})",
        R"({"s/y": {"title": "kept"}, "s/x": {"chart": {"massive": "15"}}})",
        R"({"s/y": {"title": "kept"}, "s/x": {"chart": [1]}})",
        R"({"s/y": {"title": "kept"}, "s/x": {"isNewlyUpdated": 3}})",
        R"({"s/y": {"title": "kept"}, "s/x": "not an object"})",
    };
    for (const char* patch : failing) {
        // Reset each round, so that "kept" can only come from the patch under test.
        meta_.Items()[1].title = "before";
        EXPECT_THROW(meta_.UpdateMetaFromJSON(patch), CatalogueError) << patch;
        EXPECT_EQ(meta_.Items()[1].title, "kept") << patch;
        EXPECT_EQ(ChartOfDifficultyOrNull(meta_.Items()[0], EDifficulty::Massive)->level, 13) << patch;
    }
}

TEST_F(SongMetaTest, TextThatIsNotAJsonObjectChangesNothingAndAsksForTheDialog) {
    std::vector<std::string> dialogs;
    meta_.onPatchNotJson = [&](const std::string& error) { dialogs.push_back(error); };
    // The third text breaks off after a valid title, so the whole text must parse before any edit
    // is applied. The second and last are valid JSON, but not objects.
    for (const char* text : {"not json", "[1,2]", "{\"s/x\": {\"title\": \"New\"", "", "\"s/x\""}) {
        meta_.UpdateMetaFromJSON(text);
        EXPECT_EQ(meta_.Items()[0].title, "Old") << text;
    }
    EXPECT_EQ(dialogs.size(), 5u);
}

TEST_F(SongMetaTest, AnyBytesEndInAResultOrAClearError) {
    log::SetEchoToStderr(false);
    // A fixed seed repeats the same 3000 texts on each run, so a failure can be reproduced.
    std::mt19937 random(2109);
    // Mixes tokens that can form a real patch with awkward ones: a number beyond the range of
    // double, an escaped null character and a byte that is never valid UTF-8.
    const std::string pieces[] = {"{", "}", "[", "]", ":", ",", "\"s/x\"", "\"chart\"", "\"massive\"", "\"level\"",
                                  "\"15\"", "\"title\"", "1e400", "-0", "null", "true", "\"\\u0000\"", "\xff"};
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int count = int(random() % 30);
        for (int i = 0; i < count; ++i) text += pieces[random() % std::size(pieces)];
        // CatalogueError is an accepted outcome; an exception of another type leaves the loop and
        // fails the test.
        try {
            meta_.UpdateMetaFromJSON(text);
        } catch (const CatalogueError&) {
        }
        ASSERT_NO_THROW((void)SongMeta::GetTrack("s/x"));
    }
    log::SetEchoToStderr(true);
}

TEST(DictionarySongItemsTest, RegroupsByProductInItemOrder) {
    SongMeta::Item a = Track("s/a"), b = Track("s/b"), c = Track("s/c");
    a.fromProductType = EProduct(2);
    b.fromProductType = EProduct(1);
    c.fromProductType = EProduct(2);
    DictionarySongItems dictionary;
    // The old group keys 9 and 8 match no item's product, so they must vanish. Only the order a,
    // b, c carries over.
    dictionary.groupedItems = {{EProduct(9), {&a, &b}}, {EProduct(8), {&c}}};
    dictionary.UpdateGroupedItems();
    EXPECT_EQ(dictionary.items, (std::vector<const SongMeta::Item*>{&a, &b, &c}));
    ASSERT_EQ(dictionary.groupedItems.size(), 2u);
    // Product 2 leads because a comes first, not because of its number, and c joins a although b
    // stands between them.
    EXPECT_EQ(dictionary.groupedItems[0], (DictionarySongItems::Group{EProduct(2), {&a, &c}}));
    EXPECT_EQ(dictionary.groupedItems[1], (DictionarySongItems::Group{EProduct(1), {&b}}));
}

}  // namespace
}  // namespace zv
