/*
 * Pins down how a style, a title or a background, is identified and presented. Ids are turned into
 * an AchievementStruct, whose kind, level, text keys and picture are then checked, partly against
 * the translation table in the assets. Two ways of reading an id are covered and differ on bad
 * input: the struct falls back to a default title and logs an error, while the Read functions
 * return nothing. The enum numbers are fixed as well, because a background can also be read from
 * its number.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "i18n/csv_io.h"
#include "base/log.h"
#include "progress/style_id.h"
#include "progress/style_reading.h"
#include "progress/style_texts.h"
#include "content/catalogue/song_meta.h"

namespace zv {
namespace {

// A new style must not shift the existing numbers. The sequence has gaps, so a number needs
// checking before it is used: 183 gives a style, 184 gives none, and 185 is taken again.
TEST(StyleId, FixedNumbersHold) {
    EXPECT_EQ(static_cast<int>(EAchievement::GTrackFullAD), 0);
    EXPECT_EQ(static_cast<int>(EAchievement::NWelcomeBack), 1);
    EXPECT_EQ(static_cast<int>(EAchievement::BGDefault), 72);
    EXPECT_EQ(static_cast<int>(EAchievement::BGEverlastingRain), 185);
    EXPECT_EQ(static_cast<int>(EAchievement::GYunZankyou404), 428);
    EXPECT_EQ(static_cast<int>(EAchievement::GCorianInvertedParadise), 429);
    ASSERT_TRUE(AchievementFromNumber(183));
    EXPECT_EQ(AchievementName(*AchievementFromNumber(183)), "SRainWalker");
    EXPECT_FALSE(AchievementFromNumber(184));
    // Enum values compare by number, so the list has to run in ascending numeric order.
    EXPECT_TRUE(std::is_sorted(AllAchievements().begin(), AllAchievements().end()));
}

// Every style is named and tells how it is earned in the four languages the game ships; the per-track way names
// its track.
TEST(StyleId, EveryStyleHasItsNameAndWayInEveryLanguage) {
    std::ifstream in(std::string(ZV_ASSETS_DIR) + "/files/translation.csv");
    ASSERT_TRUE(in);
    std::map<std::string, std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> cells = i18n::CsvIO::SplitLine(line, ';');
        // Rows are keyed by their first cell, and a later row with the same key replaces the
        // earlier one.
        if (!cells.empty()) rows[cells[0]] = cells;
    }
    // A complete row has exactly five cells, the key and four languages, and no language cell is
    // empty. A missing or an extra cell fails just as an absent key does.
    auto complete = [&](const std::string& key) {
        auto it = rows.find(key);
        if (it == rows.end() || it->second.size() != 5) return false;
        return std::all_of(it->second.begin() + 1, it->second.end(), [](const std::string& c) { return !c.empty(); });
    };
    for (EAchievement value : AllAchievements()) {
        const AchievementStruct style(value, std::nullopt);
        // The per-track title has no fixed name to translate, since it is shown under its track's
        // title; its unlock way is still required.
        if (value != EAchievement::GTrackFullAD) {
            EXPECT_TRUE(complete(style.NameKey())) << style.NameKey();
        }
        EXPECT_TRUE(complete(style.UnlockWayKey())) << style.UnlockWayKey();
    }
    const auto& perTrack = rows["achv_title_way__GTrackFullAD"];
    // Starts at 1 to skip the key. Without the placeholder a language would show the way with no
    // track in it.
    for (size_t i = 1; i < perTrack.size(); ++i) EXPECT_NE(perTrack[i].find("{0}"), std::string::npos) << perTrack[i];
}

// The id is AD followed directly by the track address, so ADs/kokoro splits into AD and s/kokoro
// and joins back unchanged. A bare AD is still the per-track title, with an address that is
// present but empty.
TEST(StyleId, PerTrackTitleRoundTrips) {
    const AchievementStruct kokoro("ADs/kokoro");
    EXPECT_EQ(kokoro.achievement, EAchievement::GTrackFullAD);
    EXPECT_EQ(kokoro.trackAddr, "s/kokoro");
    EXPECT_EQ(kokoro.Id(), "ADs/kokoro");
    EXPECT_EQ(kokoro.Level(), TitleLevel::Gold);
    EXPECT_EQ(kokoro.StyleType(), EStyleType::Title);
    const AchievementStruct bare("AD");
    EXPECT_EQ(bare.achievement, EAchievement::GTrackFullAD);
    EXPECT_EQ(bare.trackAddr, "");
}

TEST(StyleId, KindAndLevelFollowTheFirstLetters) {
    struct Case {
        const char* id;
        EStyleType type;
        TitleLevel level;
    };
    // The letters BG together mark a background, while a single B is a bronze title: Blogsetup and
    // BRateC are titles, BGStory02 is not. N, R and S give normal, rainbow and silver.
    for (const Case& c : {Case{"BGStory02", EStyleType::Background, TitleLevel::Bronze},
                          Case{"NWelcomeBack", EStyleType::Title, TitleLevel::Normal},
                          Case{"RRateS", EStyleType::Title, TitleLevel::Rainbow},
                          Case{"SRateB", EStyleType::Title, TitleLevel::Silver},
                          Case{"BRateC", EStyleType::Title, TitleLevel::Bronze},
                          Case{"Blogsetup", EStyleType::Title, TitleLevel::Bronze}}) {
        const AchievementStruct style(c.id);
        EXPECT_EQ(style.Id(), c.id);
        EXPECT_EQ(style.StyleType(), c.type) << c.id;
        EXPECT_EQ(style.Level(), c.level) << c.id;
    }
}

TEST(StyleId, UnknownAndWrongCaseFallBackToTheWelcomeTitle) {
    // Declared before the sink, whose callback writes into it, so it is destroyed after the sink
    // handle.
    std::vector<std::string> errors;
    const log::SinkHandle sink = log::AddSink([&](const log::Record& record) {
        if (record.level == log::Level::Error) errors.emplace_back(record.text);
    });
    // Matching is case-sensitive, so nwelcomeback is as unknown as a made-up name, and the empty
    // id takes the same path.
    for (const char* id : {"NoSuchTitle", "nwelcomeback", ""}) {
        const AchievementStruct style(id);
        EXPECT_EQ(style.achievement, EAchievement::NWelcomeBack) << id;
        // The fallback carries no address at all, unlike the bare AD id, whose address is an empty
        // string.
        EXPECT_FALSE(style.trackAddr) << id;
    }
    // The whole texts are compared, in order, so each bad id must log exactly one error and any
    // change of wording shows up here.
    EXPECT_EQ(errors, (std::vector<std::string>{"Title not found: NoSuchTitle,retrun default title",
                                                "Title not found: nwelcomeback,retrun default title",
                                                "Title not found: ,retrun default title"}));
}

TEST(StyleId, EveryBackgroundHasAPictureAndNoTitleHasOne) {
    for (EAchievement value : AllAchievements()) {
        // The count must be exactly 1. A background listed twice would count as a title here and
        // fail, because its picture key is not empty.
        const bool background = std::ranges::count(BackgroundAchievements(), value) == 1;
        EXPECT_EQ(BackgroundPictureKey(value).empty(), !background) << AchievementName(value);
    }
    // What a celebration shows: a background's own picture, or a title's level plate.
    EXPECT_EQ(StylePictureKey(AchievementStruct(EAchievement::BGDefault)), "achievement/background/BGDefault");
    EXPECT_EQ(StylePictureKey(AchievementStruct(EAchievement::RPlaytime4)), "achievement/plate/rainbow");
}

TEST(StyleTexts, PerTrackWayNamesTheTrackAndItsPartner) {
    SongMeta::Item omg;
    omg.address = "s/omg";
    omg.title = "OMG";
    SongMeta::Item kokoro;
    kokoro.address = "s/kokoro";
    kokoro.title = "Kokoro";
    SongMeta songs({omg, kokoro}, false);
    // Stands in for the translation table. Any other key comes back in brackets, so an expected
    // value shows which key was asked for.
    const StyleTextLookup text = [](std::string_view key) -> std::string {
        if (key == "achv_title_way__GTrackFullAD") return "All perfect on {0}";
        if (key == "arranged_album_title_single") return "Single";
        return "[" + std::string(key) + "]";
    };
    // The track title fills {0}, and for this track the text of arranged_album_title_single
    // follows in brackets. Kokoro gets its title alone.
    EXPECT_EQ(StyleUnlockWay(AchievementStruct("ADs/omg"), text, &songs), "All perfect on OMG(Single)");
    EXPECT_EQ(StyleUnlockWay(AchievementStruct("ADs/kokoro"), text, &songs), "All perfect on Kokoro");
    EXPECT_EQ(StyleName(AchievementStruct("ADs/kokoro"), text, &songs), "Kokoro");
    // A track missing from the catalogue gives an empty name and an empty way, not a sentence with
    // a hole in it.
    EXPECT_EQ(StyleName(AchievementStruct("ADs/gone"), text, &songs), "");
    EXPECT_EQ(StyleUnlockWay(AchievementStruct("ADs/gone"), text, &songs), "");
    EXPECT_EQ(StyleName(AchievementStruct("BGStory02"), text, &songs), "[achv_title__BGStory02]");
    EXPECT_EQ(StyleUnlockWay(AchievementStruct("BGStory02"), text, &songs), "[achv_title_way__BGStory02]");
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

TEST(StyleReading, BackgroundsByNameOrNumberAndTitlesById) {
    EXPECT_EQ(ReadBackgroundStyle("BGEverlastingRain"), "BGEverlastingRain");
    // A number is accepted in place of a name and is turned into the name, so callers get one
    // form. It must be the number of a background, and the whole text must be digits: 72x is
    // refused, not read as 72.
    EXPECT_EQ(ReadBackgroundStyle("72"), "BGDefault");
    EXPECT_FALSE(ReadBackgroundStyle("bgdefault"));
    EXPECT_FALSE(ReadBackgroundStyle("1"));  // a title
    EXPECT_FALSE(ReadBackgroundStyle("72x"));
    EXPECT_FALSE(ReadBackgroundStyle(""));
    // A per-track title is split into its style name and track address; other titles come back
    // with no address.
    EXPECT_EQ(ReadTitleStyle("ADs/pupa"), (StyleTitle{"GTrackFullAD", "s/pupa"}));
    EXPECT_EQ(ReadTitleStyle("SRainWalker"), (StyleTitle{"SRainWalker", std::nullopt}));
    EXPECT_FALSE(ReadTitleStyle("BGDefault"));
    EXPECT_EQ(ReadAnyStyle("BGStory02"), std::pair(EStyleType::Background, std::string("BGStory02")));
    // Unknown ids give nothing here, so a caller can tell them apart from a real welcome title.
    EXPECT_FALSE(ReadAnyStyle("NoSuchStyle"));
}

}  // namespace
}  // namespace zv
