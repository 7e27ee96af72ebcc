// The catalogue that ships, held to what the game relies on: every album kind filled, the chapters and sections the
// game names by key, and a first reward that gives a new player a song.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "packs/build/sources.h"

namespace zv::packs {
namespace {

using Json = nlohmann::ordered_json;

// Reads the catalogue on the first call and keeps it for the whole run, so the tests share one
// copy and may hold references into it. It is const, and on a const Json the [] operator needs the
// key to be there; fields that may be absent go through value() with a default.
const Sources& Shipped() {
    static const Sources sources = [] {
        const char* data = std::getenv("ZV_TEST_DATA");
        // The assets folder is looked for two levels above the test data. Without ZV_TEST_DATA the
        // path is relative, so the tests have to run from the folder that holds tests/data.
        return ReadSources(std::filesystem::path(data ? data : "tests/data") / "../../assets", {});
    }();
    return sources;
}

// The tracks an album lists: its own entries, or the catalogue's tracks of its kind.
std::vector<std::string> TracksOf(const Json& album) {
    std::vector<std::string> tracks;
    // An album with the flag set is judged by its own list alone, even when that list is empty;
    // the catalogue doesn't fill it up.
    if (album.value("useArrangedPlayableContents", false)) {
        for (const Json& content : album["arrangedPlayableContents"]) tracks.push_back(content["trackId"].get<std::string>());
        return tracks;
    }
    // AllAlbum can have an empty set because its type is tested separately below. A type that is
    // missing here, such as SingleAlbum, matches no song, so without a list of its own it comes
    // out empty and fails the test that calls this.
    static const std::map<std::string, std::set<std::string>> kinds = {
        {"AllAlbum", {}}, {"MainStoryAlbum", {"FreeMainStoryAlbum", "PaidMainStoryAlbum"}}, {"LevelAlbum", {"FreeLevelSingle"}}};
    const std::string type = album.value("type", "AllAlbum");
    for (const Json& song : Shipped().records.at("meta/songs")) {
        if (type == "AllAlbum" || (kinds.contains(type) && kinds.at(type).contains(song["trackType"].get<std::string>()))) {
            // Addresses and the trackId values above have to share one form, as the caller looks
            // for "s/wheelof4tune" in either.
            tracks.push_back(song["address"].get<std::string>());
        }
    }
    return tracks;
}

TEST(ShippedCatalogue, HasEveryAlbumKindFilledAndOneDoorToTheWheel) {
    const Json& albums = Shipped().records.at("meta/albums");
    ASSERT_FALSE(albums.empty());
    EXPECT_EQ(albums[0]["type"], "AllAlbum");
    std::set<std::string> kinds;
    int wheelDoors = 0;
    for (const Json& album : albums) {
        kinds.insert(album["type"].get<std::string>());
        const std::vector<std::string> tracks = TracksOf(album);
        EXPECT_FALSE(tracks.empty()) << album["scopedId"];
        const bool wheel = std::find(tracks.begin(), tracks.end(), "s/wheelof4tune") != tracks.end();
        // AllAlbum is left out of the count because, when filled from the catalogue, it takes in
        // every song.
        if (album["type"] != "AllAlbum" && wheel) {
            ++wheelDoors;
            EXPECT_EQ(album["scopedId"], "pureAlbumTSL");
        }
    }
    EXPECT_EQ(wheelDoors, 1);
    // The sets have to be equal, so a kind that is new to the catalogue fails here just as a
    // missing one does.
    EXPECT_EQ(kinds, (std::set<std::string>{"AllAlbum", "MainStoryAlbum", "PaidSideStoryAlbum", "EventStoryAlbum", "SingleAlbum", "LevelAlbum"}));
}

TEST(ShippedCatalogue, ChaptersHoldTheNamedSectionsBossesAndAFirstSong) {
    const Json& story = Shipped().records.at("meta/story");
    std::vector<std::string> mains;
    std::set<std::string> sections, rewardKinds, sideKinds;
    std::size_t levels = 0;
    for (const Json& chapter : story["mainChapters"]) mains.push_back(chapter["key"].get<std::string>());
    // Vectors are compared, so the order of the chapters counts too.
    EXPECT_EQ(mains, (std::vector<std::string>{"prelude", "chapter1", "chapter2", "chapter3", "chapter4"}));
    for (const char* list : {"mainChapters", "sideChapters"}) {
        for (const Json& chapter : story[list]) {
            const Json& map = chapter["map"];
            for (const Json& point : map) sections.insert(point["section"]["key"].get<std::string>());
            for (const Json& level : chapter["rewardLevels"]) rewardKinds.insert(level["rewardType"].get<std::string>());
            levels += chapter["rewardLevels"].size();
            // The list name is turned into a string because == on two const char* would compare
            // addresses, not text.
            if (std::string(list) == "sideChapters") sideKinds.insert(chapter["unlockChapterRequirementType"].get<std::string>());
            if (std::string(list) == "mainChapters") {
                // A later chapter opens after its predecessor's last boss; a killer's song is on the point before it.
                EXPECT_TRUE(std::any_of(map.begin(), map.end(), [](const Json& p) { return p["bossType"] != "None"; })) << chapter["key"];
                for (std::size_t i = 0; i < map.size(); ++i) {
                    if (map[i]["bossType"] == "Killer") {
                        // ASSERT has to come before the next line: at i = 0 the unsigned i - 1
                        // would wrap round to the largest size_t.
                        ASSERT_GT(i, 0u) << chapter["key"];
                        EXPECT_NE(map[i - 1]["section"]["songAddr"], "") << chapter["key"];
                    }
                }
            }
        }
    }
    for (const char* key : {"1-1", "1-6", "1-7", "2-5", "2-6", "3-6", "3-7", "4-1", "4-6", "4-7", "4-8", "4-S1", "4-S2",
                            "4-S3", "4-S4", "4-S5", "P-0", "P-1", "P-2", "P-1?", "P-3", "P-4", "P-5"}) {
        EXPECT_TRUE(sections.contains(key)) << key;
    }
    EXPECT_EQ(rewardKinds, (std::set<std::string>{"DataParticle", "StorySection", "Track", "Skin"}));
    EXPECT_EQ(sideKinds, (std::set<std::string>{"Side", "SideWithScripter"}));
    EXPECT_GE(levels, 30u);  // the Carnival opens at total level 30

    // The song is reached through a chain: the first reward must stand at a total of 0, be a story
    // section, and carry in poiKey the key of the first map point, whose songAddr must not be
    // empty.
    const Json& first = story["mainChapters"][0]["rewardLevels"][0];
    EXPECT_EQ(first["rewardType"], "StorySection");
    EXPECT_EQ(first["cumsumExplore"], 0);
    const Json& firstPoint = story["mainChapters"][0]["map"][0];
    EXPECT_EQ(first["poiKey"], firstPoint["section"]["key"]);
    EXPECT_NE(firstPoint["section"]["songAddr"], "");
}

// A fragment note shows only to a player whose skin in use is of the track's collaboration character, so each of
// those characters ships with a skin, its metadata and a reward in the chapter that holds the track.
TEST(ShippedCatalogue, EveryCollaborationCharacterHasASkinThatTheTracksChapterGives) {
    const std::pair<const char*, const char*> pairs[] = {
        {"s/traxxendenza", "traxx"}, {"s/slash", "slasha"}, {"s/shinovazal", "shinova"}};
    const Json& skins = Shipped().records.at("meta/skins");
    const Json& characters = Shipped().records.at("meta/characters");
    const Json& story = Shipped().records.at("meta/story");
    for (const auto& [track, character] : pairs) {
        const std::string skin = std::string(character) + "/default";
        EXPECT_TRUE(std::any_of(skins.begin(), skins.end(), [&](const Json& s) { return s["id"] == skin; })) << skin;
        EXPECT_TRUE(std::any_of(characters.begin(), characters.end(), [&](const Json& c) { return c["id"] == character; }))
            << character;
        // Turns true once a single chapter both holds the track on its map and lists the skin
        // among its rewards. Finding the two in different chapters isn't enough, since holds is
        // worked out anew for each chapter.
        bool given = false;
        for (const char* list : {"mainChapters", "sideChapters"}) {
            for (const Json& chapter : story[list]) {
                const Json& map = chapter["map"];
                const bool holds = std::any_of(map.begin(), map.end(),
                                               [&](const Json& p) { return p["section"]["songAddr"] == track; });
                // A Skin reward without a skinId reads as an empty string and so matches none of
                // the skins wanted here.
                for (const Json& level : chapter["rewardLevels"])
                    given |= holds && level["rewardType"] == "Skin" && level.value("skinId", "") == skin;
            }
        }
        EXPECT_TRUE(given) << skin << " is no reward of the chapter of " << track;
    }
}

}  // namespace
}  // namespace zv::packs
