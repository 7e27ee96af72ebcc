/*
 * Turns four JSON record texts into the track, album, story and level-reward catalogues.
 * LoadGameCatalogues fetches the texts from the assets and hands them to ReadGameCatalogues, which
 * parses each one, runs a reader over its entries through ReadList and gives the resulting vector
 * to the catalogue's constructor. Readers report a bad entry by throwing, often from inside the
 * JSON library, and ReadList catches that. One ProductNumbers object serves the track and album
 * readers, so both lists have to be read in the same call for their product numbers to match.
 */
#include "app/catalogue_loading.h"

#include <map>

#include <nlohmann/json.hpp>

#include "base/log.h"
#include "content/catalogue/arranged_album_meta.h"
#include "content/catalogue/level_reward_meta.h"
#include "content/catalogue/song_meta.h"
#include "content/catalogue/story_meta.h"
#include "engine/assets/assets.h"
#include "online/device/sdk_game_info.h"

namespace zv {
namespace {

using Json = nlohmann::ordered_json;

// A name's position is the number EnumOf returns and ReadTrack casts to TrackType, so the order
// must follow that enum: "PaidSingle" gives 4.
constexpr const char* kTrackTypeNames[] = {"SpecialSingle",      "FreeMainStoryAlbum", "FreeDataParticleSingle",
                                           "FreeLevelSingle",    "PaidSingle",         "PaidMainStoryAlbum",
                                           "PaidSideStoryAlbum", "PaidEventStoryAlbum"};
// "AllAlbum" must stay first, because EnumOf recognises this table by its first name.
constexpr const char* kAlbumTypeNames[] = {"AllAlbum",    "MainStoryAlbum", "PaidSideStoryAlbum",
                                           "EventStoryAlbum", "SingleAlbum", "LevelAlbum"};
constexpr const char* kBossNames[] = {"None", "Killer", "SpecialNWAD", "SpecialCV", "SpecialObs"};
constexpr const char* kRewardNames[] = {"DataParticle", "StorySection", "Track", "Skin"};
constexpr const char* kContentNames[] = {"None", "ProductTracks", "SingleTrack"};

// An enum given by its name or its number; the fallback for anything else.
template <size_t N>
int EnumOf(const Json& value, const char* const (&names)[N], int fallback) {
    if (value.is_number_integer()) return value.get<int>();
    if (value.is_string()) {
        for (size_t i = 0; i < N; ++i) {
            if (value.get<std::string>() == names[i]) return int(i);
        }
        // Reached when no name matched. The alias counts for the album table alone; its 2 is the
        // position of "PaidSideStoryAlbum" there, so moving that entry means changing this number
        // too.
        if (value.get<std::string>().find("Album") != std::string::npos && std::string(names[0]) == "AllAlbum") {
            // "SideStoryAlbum" names the paid side-story kind too.
            if (value.get<std::string>() == "SideStoryAlbum") return 2;
        }
    }
    return fallback;
}

// Products are named in the sources; each name gets a number of its own, the same for tracks and albums.
class ProductNumbers {
public:
    // Numbers follow the order in which names are first met, so they hold only for the life of
    // this object and must not be stored. An integer in the source is used directly and does not
    // enter the map.
    EProduct Of(const Json& value) {
        if (value.is_number_integer()) return EProduct(value.get<int>());
        if (!value.is_string() || value.get<std::string>().empty()) return EProduct::None;
        // The size is taken before the insertion, so the first name gets 1 and the second 2. For a
        // known name try_emplace changes nothing and the earlier number is returned.
        auto [it, added] = numbers_.try_emplace(value.get<std::string>(), int(numbers_.size()) + 1);
        return EProduct(it->second);
    }

private:
    std::map<std::string, int> numbers_;
};

// A missing key and a value that is not a string both give an empty string, so optional texts
// never make an entry fail.
std::string Text(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Absent fields take defaults, but value() and get() throw when a present field has the wrong
// type, for instance a string under "isOriginal". The exception leaves this function and costs the
// whole track, not just the field.
SongMeta::Item ReadTrack(const Json& j, ProductNumbers& products) {
    SongMeta::Item item;
    item.title = Text(j, "title");
    // The tempo is kept as text: the number 180 becomes "180", and a string is taken unchanged.
    item.bpm = j.contains("bpm") && j["bpm"].is_number() ? j["bpm"].dump() : Text(j, "bpm");
    item.genre = Text(j, "genre");
    item.address = Text(j, "address");
    item.musician = Text(j, "musician");
    item.illustrator = Text(j, "illustrator");
    item.comment = Text(j, "comment");
    item.copyright = Text(j, "copyright");
    item.isOriginal = j.value("isOriginal", false);
    item.isVersionOriginal = j.value("isVersionOriginal", false);
    item.isNewlyUpdated = j.value("isNewlyUpdated", false);
    if (const auto it = j.find("updateVersion"); it != j.end() && it->is_array()) {
        // Takes three parts at most; [2, 1] sets the first two and leaves the third as Item made
        // it.
        for (size_t i = 0; i < 3 && i < it->size(); ++i) item.updateVersion[i] = (*it)[i].get<int>();
    }
    // value() returns a copy of the list, which the range-for keeps alive until the loop ends.
    for (const Json& chart : j.value("charts", Json::array())) {
        SongMeta::Chart c;
        c.difficulty = GetDifficultyEnumFromFullName(Text(chart, "difficulty"));
        c.level = chart.value("level", 0);
        c.isPlus = chart.value("isPlus", false);
        c.noter = Text(chart, "noter");
        c.overrideMusicAddress = Text(chart, "overrideMusicAddress");
        c.levelSprite = Text(chart, "levelSprite");
        item.charts.push_back(std::move(c));
    }
    if (const auto it = j.find("coverDisplayParams"); it != j.end() && it->is_object()) {
        // The defaults mean no shift and natural size, so {"scale": 1.2} alone gives {0, 0, 1.2}.
        item.coverDisplayParams = {it->value("offsetX", 0.0f), it->value("offsetY", 0.0f), it->value("scale", 1.0f)};
    }
    // A missing type and an unknown name end alike, since "FreeMainStoryAlbum" stands at position
    // 1, which is also the fallback.
    item.trackType = TrackType(EnumOf(j.value("trackType", Json("FreeMainStoryAlbum")), kTrackTypeNames, 1));
    for (const Json& param : j.value("typeParams", Json::array())) {
        // dump() would put quotes round a string, so strings are taken with get() and only other
        // values are dumped: 3 becomes "3".
        item.typeParams.push_back(param.is_string() ? param.get<std::string>() : param.dump());
    }
    item.fromProductType = products.Of(j.value("fromProductType", Json("")));
    // Only a number is accepted here, unlike the product above; a name throws and drops the track.
    item.fromFreeDataSingleAlbum = FreeDataSingleAlbumEnum(j.value("fromFreeDataSingleAlbum", 0));
    if (const auto it = j.find("difficultyLockList"); it != j.end() && it->is_array()) {
        // An array in the record, even an empty one, replaces whatever list Item starts with;
        // without the key that list stays.
        item.difficultyLockList.clear();
        for (const Json& lock : *it) {
            SongMeta::DifficultyLock l;
            l.lockedDifficulty = GetDifficultyEnumFromFullName(Text(lock, "lockedDifficulty"));
            l.unlockDifficultyRequirementType =
                Text(lock, "unlockDifficultyRequirementType") == "GetGradeOrHigherInDifficultyInThisTrack"
                    ? SongMeta::UnlockRequirementType::GetGradeOrHigherInDifficultyInThisTrack
                    : SongMeta::UnlockRequirementType::None;
            for (const Json& p : lock.value("unlockDifficultyRequirementParams", Json::array())) {
                // These parameters must be strings already; a number is not converted as in
                // typeParams but throws.
                l.unlockDifficultyRequirementParams.push_back(p.get<std::string>());
            }
            item.difficultyLockList.push_back(std::move(l));
        }
    }
    item.isHiddenExceptOwn = j.value("isHiddenExceptOwn", false);
    return item;
}

// Starts from opaque white, so components not given stay 1: [0.5, 0.2] yields {0.5, 0.2, 1, 1}.
// Array values are used as they are, while hex pairs are divided by 255, so "#FF8000" yields about
// {1, 0.5, 0, 1}. A string with fewer than six digits stays white.
std::array<float, 4> ColourOf(const Json& value) {
    std::array<float, 4> colour{1, 1, 1, 1};
    if (value.is_array()) {
        for (size_t i = 0; i < 4 && i < value.size(); ++i) colour[i] = value[i].get<float>();
    } else if (value.is_string()) {
        std::string hex = value.get<std::string>();
        if (!hex.empty() && hex[0] == '#') hex.erase(0, 1);
        if (hex.size() >= 6) {
            // std::stoi throws on a pair such as "zz", and ReadList then leaves the album out.
            for (size_t i = 0; i < 3; ++i) colour[i] = float(std::stoi(hex.substr(i * 2, 2), nullptr, 16)) / 255.0f;
            if (hex.size() >= 8) colour[3] = float(std::stoi(hex.substr(6, 2), nullptr, 16)) / 255.0f;
        }
    }
    return colour;
}

ArrangedAlbum ReadAlbum(const Json& j, ProductNumbers& products) {
    ArrangedAlbum album;
    album.NameInInspector = Text(j, "NameInInspector");
    album.scopedId = Text(j, "scopedId");
    album.fullNameUntranslated = Text(j, "fullNameUntranslated");
    album.shortNameUntranslated = Text(j, "shortNameUntranslated");
    album.titleUntranslated = Text(j, "titleUntranslated");
    album.summaryUntranslated = Text(j, "summaryUntranslated");
    album.hasSideChapters = j.value("hasSideChapters", false);
    album.jumpSeparately = j.value("jumpSeparately", false);
    album.SideChaptersId = Text(j, "SideChaptersId");
    // Without the key the album keeps the colour that ArrangedAlbum itself starts with, not the
    // white of ColourOf.
    if (j.contains("color")) album.color = ColourOf(j["color"]);
    album.useArrangedPlayableContents = j.value("useArrangedPlayableContents", false);
    for (const Json& content : j.value("arrangedPlayableContents", Json::array())) {
        ArrangedPlayableContent c;
        // A content without a type counts as 2, the position of "SingleTrack".
        c.type = EnumOf(content.value("type", Json(2)), kContentNames, 2);
        c.eProduct = products.Of(content.value("eProduct", Json("")));
        c.trackId = Text(content, "trackId");
        album.arrangedPlayableContents.push_back(std::move(c));
    }
    album.productEnum = products.Of(j.value("productEnum", Json("")));
    album.type = ArrangedAlbumType(EnumOf(j.value("type", Json("SingleAlbum")), kAlbumTypeNames, 4));
    return album;
}

Chapter ReadChapter(const Json& j) {
    Chapter chapter;
    chapter.key = Text(j, "key");
    chapter.name = Text(j, "name");
    chapter.arrangedAlbumScopedId = Text(j, "arrangedAlbumScopedId");
    if (const auto it = j.find("bgMoveRegion"); it != j.end() && it->is_object()) {
        chapter.bgMoveRegion = {it->value("x", 0.0f), it->value("y", 0.0f), it->value("width", 0.0f),
                                it->value("height", 0.0f)};
    }
    for (const Json& point : j.value("map", Json::array())) {
        POI poi;
        // A point may nest its section and position or carry their fields itself, as in {"key":
        // "a", "x": 10, "y": 20}. The contains() test must come first, because [] on a constant
        // object requires the key to exist.
        const Json& section = point.contains("section") ? point["section"] : point;
        poi.section.key = Text(section, "key");
        poi.section.title = Text(section, "title");
        poi.section.introduction = Text(section, "introduction");
        poi.section.storyScripter = Text(section, "storyScripter");
        poi.section.songAddr = Text(section, "songAddr");
        const Json& position = point.contains("position") ? point["position"] : point;
        poi.position = {position.value("x", 0.0f), position.value("y", 0.0f)};
        poi.bossType = EBossType(EnumOf(point.value("bossType", Json(0)), kBossNames, 0));
        chapter.map.push_back(std::move(poi));
    }
    chapter.unlockChapterRequirementType =
        Text(j, "unlockChapterRequirementType") == "CompletePreviousChapter"
            ? UnlockChapterRequirementType::CompletePreviousChapter
            : UnlockChapterRequirementType(j.value("unlockChapterRequirementType", Json(0)).is_number_integer()
                                               ? j["unlockChapterRequirementType"].get<int>()
                                               : 0);
    for (const Json& param : j.value("requirementParams", Json::array())) {
        chapter.requirementParams.push_back(param.is_string() ? param.get<std::string>() : param.dump());
    }
    for (const Json& level : j.value("rewardLevels", Json::array())) {
        RewardLevel r;
        r.requiredExplore = level.value("requiredExplore", 1000);
        // A reward level without a type reads as 0, the position of "DataParticle".
        r.rewardType = ERewardType(EnumOf(level.value("rewardType", Json(0)), kRewardNames, 0));
        r.numCoins = level.value("numCoins", 1000);
        r.bossType = EBossType(EnumOf(level.value("bossType", Json(0)), kBossNames, 0));
        r.guid = Text(level, "guid");
        r.skinId = Text(level, "skinId");
        chapter.rewardLevels.push_back(std::move(r));
    }
    // Runs last because it works on the filled chapter; the callback supplies a new GUID whenever
    // it is called.
    StoryMeta::Preprocess(chapter, [] { return SdkGameInfo::NewGuid(); });
    return chapter;
}

// Each entry of a list read on its own: a bad one is logged and left out.
template <class T, class Read>
std::vector<T> ReadList(const Json& list, const char* what, Read read) {
    std::vector<T> out;
    // The null value ParseOrEmpty returns for absent or malformed text ends here as an empty list.
    if (!list.is_array()) return out;
    for (const Json& entry : list) {
        try {
            // An entry that is not an object is passed over without a log line. When read throws,
            // push_back is not reached, so the list holds complete entries only.
            if (entry.is_object()) out.push_back(read(entry));
        } catch (const std::exception& error) {
            log::Error("a {} of the catalogue cannot be read: {}", what, error.what());
        }
    }
    return out;
}

Json ParseOrEmpty(std::string_view text, const char* name) {
    if (text.empty()) return Json();
    // With exceptions switched off, malformed text gives a discarded value instead of throwing; it
    // is logged and replaced by null.
    Json parsed = Json::parse(text, nullptr, false);
    if (parsed.is_discarded()) log::Error("the catalogue record {} is not JSON", name);
    return parsed.is_discarded() ? Json() : parsed;
}

}  // namespace

// Defined here because the unique_ptr members need the complete catalogue types, which the header
// only declares.
GameCatalogues::~GameCatalogues() = default;

std::unique_ptr<GameCatalogues> ReadGameCatalogues(std::string_view songsText, std::string_view albumsText,
                                                   std::string_view storyText, std::string_view levelText) {
    auto catalogues = std::make_unique<GameCatalogues>();
    ProductNumbers products;
    const Json songs = ParseOrEmpty(songsText, "meta/songs");
    std::vector<SongMeta::Item> items =
        ReadList<SongMeta::Item>(songs, "track", [&](const Json& j) { return ReadTrack(j, products); });
    try {
        // The constructor can reject the list as a whole, which the per-entry catch in ReadList
        // does not cover. The fallback builds a new empty list, since items has been moved from,
        // and songs is never left null.
        catalogues->songs = std::make_unique<SongMeta>(std::move(items), true);
    } catch (const std::exception& error) {
        log::Error("the track catalogue: {}", error.what());
        catalogues->songs = std::make_unique<SongMeta>(std::vector<SongMeta::Item>{}, true);
    }
    const Json albums = ParseOrEmpty(albumsText, "meta/albums");
    catalogues->albums = std::make_unique<ArrangedAlbumMeta>(
        ReadList<ArrangedAlbum>(albums, "album", [&](const Json& j) { return ReadAlbum(j, products); }), true);
    const Json story = ParseOrEmpty(storyText, "meta/story");
    const Json none = Json::array();
    // The story record is an object with two lists; any other shape, or a missing list, reads as
    // no chapters.
    catalogues->story = std::make_unique<StoryMeta>(
        ReadList<Chapter>(story.is_object() ? story.value("mainChapters", none) : none, "chapter", ReadChapter),
        ReadList<Chapter>(story.is_object() ? story.value("sideChapters", none) : none, "chapter", ReadChapter), true);
    const Json levels = ParseOrEmpty(levelText, "meta/level_rewards");
    catalogues->levelRewards = std::make_unique<LevelRewardMeta>(ReadList<LevelRewardMeta::Item>(
        levels, "level reward", [](const Json& j) { return LevelRewardMeta::Item{j.value("level", 0), Text(j, "songAddr")}; }));
    catalogues->levelRewards->Start();
    return catalogues;
}

std::unique_ptr<GameCatalogues> LoadGameCatalogues(Assets& assets) {
    auto read = [&assets](const char* key) {
        // An absent key and a failed read both become empty text, which ReadGameCatalogues
        // accepts.
        return assets.Has(key) ? assets.ReadNow(key).value_or(std::string()) : std::string();
    };
    // The strings are temporaries that live until this call returns, long enough for the string
    // views it takes.
    return ReadGameCatalogues(read("meta/songs"), read("meta/albums"), read("meta/story"), read("meta/level_rewards"));
}

std::vector<int> ChapterRewardCumsums(const std::string& chapterKey) {
    std::vector<int> sums;
    // The sums are stored in the reward levels and only copied here, in the chapter's order, so
    // the story catalogue has to be loaded first.
    for (const RewardLevel& level : StoryMeta::GetAnyChapter(chapterKey).rewardLevels) sums.push_back(level.cumsumExplore);
    return sums;
}

}  // namespace zv
