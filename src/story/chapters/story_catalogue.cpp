/*
 * Builds the common StoryMeta from the content's JSON record and tells the story screens when they
 * can use it. EnsureStoryCatalogue puts a CatalogueLoad on a carrier kept across scene loads. Its
 * routine waits for the level rewards, then loads the catalogue text and passes it to
 * ReadStoryCatalogue, which reads it chapter by chapter. The field readers throw on a wrong type,
 * and ReadStoryCatalogue turns that into an error text. Missing or unreadable content ends in an
 * empty catalogue with the ready flag raised.
 */
#include "story/chapters/story_catalogue.h"

#include "base/bounded_json.h"
#include "base/log.h"
#include "content/catalogue/level_reward_meta.h"
#include "core/save/save_state.h"
#include "engine/assets/assets.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

#include <nlohmann/json.hpp>

#include <array>
#include <stdexcept>

namespace zv::story {

namespace {

using Json = nlohmann::ordered_json;

// Accepts an enumerator by number or by name: for bossType, 1 and "Killer" give the same value. A
// missing field gives the fallback. A number out of range, an unknown name or a value of another
// type, null included, throws.
template <class E, std::size_t N>
E EnumOf(const Json& object, const char* field, const std::array<const char*, N>& names, E fallback) {
    if (!object.contains(field)) return fallback;
    const Json& value = object[field];
    if (value.is_number_integer()) {
        const int n = value.get<int>();
        if (n >= 0 && n < static_cast<int>(N)) return static_cast<E>(n);
    } else if (value.is_string()) {
        for (std::size_t i = 0; i < N; ++i) {
            if (value.get<std::string>() == names[i]) return static_cast<E>(i);
        }
    }
    throw std::runtime_error(std::string("unknown ") + field + " " + value.dump());
}

// A name's place in its array is cast straight to the enumerator, so these arrays must keep the
// order and numbering of their enums. A new enumerator needs its name at the matching index.
constexpr std::array<const char*, 5> kBoss = {"None", "Killer", "SpecialNWAD", "SpecialCV", "SpecialObs"};
constexpr std::array<const char*, 4> kReward = {"DataParticle", "StorySection", "Track", "Skin"};
constexpr std::array<const char*, 7> kRequirement = {"None", "CompletePreviousChapter", "CompletePreviousAndChapter2",
                                                      "CompletePreviousAndChapter3", "CompletePreviousAndChapter4",
                                                      "Side", "SideWithScripter"};

// A missing field reads as empty text, but a field that is present with another type, such as
// null, throws.
std::string Str(const Json& object, const char* field) {
    if (!object.contains(field)) return "";
    if (!object[field].is_string()) throw std::runtime_error(std::string(field) + " must be text");
    return object[field].get<std::string>();
}

int Int(const Json& object, const char* field, int fallback) {
    if (!object.contains(field)) return fallback;
    if (!object[field].is_number_integer()) throw std::runtime_error(std::string(field) + " must be whole");
    return object[field].get<int>();
}

// Whole numbers and fractions are both accepted, and a missing field reads as 0.
float Num(const Json& object, const char* field) {
    if (!object.contains(field)) return 0.0f;
    if (!object[field].is_number()) throw std::runtime_error(std::string(field) + " must be a number");
    return object[field].get<float>();
}

Chapter ReadChapter(const Json& json) {
    if (!json.is_object()) throw std::runtime_error("a chapter must be an object");
    Chapter chapter;
    chapter.key = Str(json, "key");
    // The key is required because chapters are looked up by it and the generated level names below
    // start with it.
    if (chapter.key.empty()) throw std::runtime_error("a chapter needs a key");
    chapter.name = Str(json, "name");
    chapter.arrangedAlbumScopedId = Str(json, "arrangedAlbumScopedId");
    // A region that is missing or not an object is passed over and leaves the chapter's default,
    // while a wrong type inside it still throws.
    if (json.contains("bgMoveRegion") && json["bgMoveRegion"].is_object()) {
        const Json& r = json["bgMoveRegion"];
        chapter.bgMoveRegion = {Num(r, "x"), Num(r, "y"), Num(r, "width"), Num(r, "height")};
    }
    chapter.unlockChapterRequirementType =
        EnumOf(json, "unlockChapterRequirementType", kRequirement, UnlockChapterRequirementType::None);
    for (const Json& param : json.value("requirementParams", Json::array())) {
        // Entries that are not text are dropped without an error, unlike a bad map point or reward
        // level, which fails the whole catalogue.
        if (param.is_string()) chapter.requirementParams.push_back(param.get<std::string>());
    }
    for (const Json& point : json.value("map", Json::array())) {
        if (!point.is_object()) throw std::runtime_error("a map point must be an object");
        POI poi;
        // Without a section the texts all read as empty, so a point may carry just a position and
        // a boss type.
        const Json section = point.value("section", Json::object());
        poi.section.key = Str(section, "key");
        poi.section.title = Str(section, "title");
        poi.section.introduction = Str(section, "introduction");
        poi.section.storyScripter = Str(section, "storyScripter");
        poi.section.songAddr = Str(section, "songAddr");
        const Json position = point.value("position", Json::object());
        poi.position = {Num(position, "x"), Num(position, "y")};
        poi.bossType = EnumOf(point, "bossType", kBoss, EBossType::None);
        chapter.map.push_back(std::move(poi));
    }
    for (const Json& level : json.value("rewardLevels", Json::array())) {
        if (!level.is_object()) throw std::runtime_error("a reward level must be an object");
        RewardLevel reward;
        // An empty reward object is valid: it becomes a DataParticle reward with 1000 for both the
        // required exploration and the coins.
        reward.requiredExplore = Int(level, "requiredExplore", 1000);
        reward.rewardType = EnumOf(level, "rewardType", kReward, ERewardType::DataParticle);
        reward.numCoins = Int(level, "numCoins", 1000);
        reward.guid = Str(level, "guid");
        reward.skinId = Str(level, "skinId");
        chapter.rewardLevels.push_back(std::move(reward));
    }
    // The derived fields are worked out here as the content build does, so a record without them still reads.
    int counter = 0;
    // Runs last because it works on the finished map and reward levels. The callback numbers its
    // names in call order: a chapter with key "c1" gets "c1-level-1", then "c1-level-2". The
    // counter restarts for each chapter, and the key in front keeps the names of different
    // chapters apart.
    StoryMeta::Preprocess(chapter, [&] { return chapter.key + "-level-" + std::to_string(++counter); });
    return chapter;
}

// Raised when loading has ended, whether it worked or not, and not lowered again.
bool catalogueReady = false;

// Owns the catalogue and the level rewards that it loads, so both live exactly as long as this
// component. Its carrier must therefore stay for as long as the story uses them.
class CatalogueLoad : public ComponentOf<CatalogueLoad> {
public:
    std::unique_ptr<StoryMeta> meta;
    std::unique_ptr<LevelRewardMeta> levels;
    void Start() override { StartRoutine(Run()); }

private:
    // The tracks that the total exploration level gives, which the story's reward checks need.
    Routine LevelRewards(Assets& assets) {
        // Level rewards are optional: if they already exist, or the content has none, the story
        // load simply goes on.
        if (LevelRewardMeta::Instance() != nullptr || !assets.Has("meta/level_rewards")) co_return;
        BytesHandle bytes = assets.LoadBytes("meta/level_rewards");
        co_await bytes;
        if (!bytes.Ready()) co_return;
        Json json;
        // An error from the parser is logged as it is; "not a list" covers text that parsed but
        // holds something other than an array.
        if (auto error = ParseBoundedJson(*bytes.Get(), json); error || !json.is_array()) {
            log::Error("The level rewards cannot be read: {}", error.value_or("not a list"));
            co_return;
        }
        std::vector<LevelRewardMeta::Item> items;
        for (const Json& item : json) {
            // A missing level reads as null here, which is not a whole number, so the entry is
            // skipped without an exception.
            if (!item.is_object() || !item.value("level", Json()).is_number_integer()) continue;
            items.push_back({item["level"].get<int>(), item.value("songAddr", std::string())});
        }
        levels = std::make_unique<LevelRewardMeta>(std::move(items));
        // The object is made directly and not through AddComponent, so its Start is called by
        // hand.
        levels->Start();
    }

    Routine Run() {
        Assets* assets = GetWorld().TryService<Assets>();
        // Awaited before the catalogue, so the rewards are settled by the time the ready flag goes
        // up.
        if (assets) co_await LevelRewards(*assets);
        // Holds the reason for the case without assets until a later step replaces it. Only a
        // successful read clears it, so any text left at the end means failure.
        std::string error = "no asset system";
        if (assets && !assets->Has("meta/story")) {
            log::Warning("The content has no story catalogue: the story has no chapters");
            meta = std::make_unique<StoryMeta>(std::vector<Chapter>{}, std::vector<Chapter>{}, true);
            catalogueReady = true;
            co_return;
        }
        if (assets) {
            BytesHandle bytes = assets->LoadBytes("meta/story");
            co_await bytes;
            if (bytes.Ready()) {
                auto read = ReadStoryCatalogue(*bytes.Get(), true);
                if (auto* made = std::get_if<std::unique_ptr<StoryMeta>>(&read)) {
                    meta = std::move(*made);
                    error.clear();
                } else {
                    error = std::get<std::string>(read);
                }
            } else {
                error = bytes.Error();
            }
        }
        if (!error.empty()) {
            log::Error("The story catalogue cannot be read: {}", error);
            meta = std::make_unique<StoryMeta>(std::vector<Chapter>{}, std::vector<Chapter>{}, true);
        }
        // Raised after meta is set, so a screen that polls the flag finds a catalogue in place.
        catalogueReady = true;
    }
};

}  // namespace

// Returns either the catalogue or an error text. A single bad chapter refuses the whole record,
// while a missing list counts as empty: the text {} gives a catalogue without chapters, not an
// error.
std::variant<std::unique_ptr<StoryMeta>, std::string> ReadStoryCatalogue(std::string_view text, bool isCommonInstance) {
    Json json;
    if (auto error = ParseBoundedJson(text, json)) return "the story catalogue is not JSON: " + *error;
    if (!json.is_object()) return std::string("the story catalogue must be a JSON object");
    std::vector<Chapter> main, side;
    try {
        for (const Json& chapter : json.value("mainChapters", Json::array())) main.push_back(ReadChapter(chapter));
        for (const Json& chapter : json.value("sideChapters", Json::array())) side.push_back(ReadChapter(chapter));
    } catch (const std::exception& error) {
        return std::string("the story catalogue cannot be read: ") + error.what();
    }
    return std::make_unique<StoryMeta>(std::move(main), std::move(side), isCommonInstance);
}

// Gives one running total per reward level, in the chapter's order. ReadChapter does not take
// these totals from the record itself.
std::vector<int> CatalogueExplorationLevels::RewardCumsums(const std::string& chapterKey) const {
    std::vector<int> sums;
    for (const RewardLevel& level : StoryMeta::GetAnyChapter(chapterKey).rewardLevels) sums.push_back(level.cumsumExplore);
    return sums;
}

// The static object lives until the program ends, so a save can keep its address. It holds no data
// and asks StoryMeta on every call.
const CatalogueExplorationLevels& CatalogueExplorationLevels::Instance() {
    static const CatalogueExplorationLevels levels;
    return levels;
}

void ConnectExplorationLevels(SaveState& save) {
    // A source that is already connected is kept.
    if (save.ports.explorationLevels == nullptr) save.ports.explorationLevels = &CatalogueExplorationLevels::Instance();
}

void EnsureStoryCatalogue(World& world) {
    if (StoryMeta::CommonInstance() != nullptr) {
        catalogueReady = true;
        return;
    }
    // One loader is started per program run, so repeated calls are harmless, both while it is
    // loading and after it has failed.
    static bool started = false;
    if (started) return;
    started = true;
    Object& carrier = world.CreateObject("StoryCatalogue");
    world.KeepAcrossLoads(carrier);
    carrier.AddComponent<CatalogueLoad>();
}

// The second test covers a common catalogue that was made elsewhere, before EnsureStoryCatalogue
// was called.
bool StoryCatalogueReady() { return catalogueReady || StoryMeta::CommonInstance() != nullptr; }

}  // namespace zv::story
