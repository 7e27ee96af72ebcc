// catalogue/*.json: albums, skins, story chapters, level rewards, relics, story portraits and characters. They ship as written, with
// the story's derived reward fields filled in, after every name they use is checked against the rest.
#include <fmt/format.h>

#include <iterator>
#include <set>

#include "packs/build/source_readers.h"

namespace zv::packs {
namespace {

using Json = nlohmann::ordered_json;

// These lists hold the exact spellings accepted in the JSON files; OneOf compares them letter by
// letter, upper and lower case included.
constexpr const char* kRewardTypes[] = {"DataParticle", "StorySection", "Track", "Skin"};
constexpr const char* kBossTypes[] = {"None", "Killer", "SpecialNWAD", "SpecialCV", "SpecialObs"};
constexpr const char* kChapterUnlockTypes[] = {"None", "CompletePreviousChapter", "CompletePreviousAndChapter2",
                                                "CompletePreviousAndChapter3", "CompletePreviousAndChapter4", "Side",
                                                "SideWithScripter"};
constexpr const char* kAlbumTypes[] = {"AllAlbum", "MainStoryAlbum", "PaidSideStoryAlbum", "EventStoryAlbum", "SingleAlbum", "LevelAlbum"};
constexpr const char* kContentTypes[] = {"None", "ProductTracks", "SingleTrack"};
// The relics the collection knows how to check; the list may hold only these.
constexpr const char* kRelicIds[] = {"old_sensor_parts", "dim_earrings", "yellowed_diary", "timeworn_amulet", "damaged_device",
                                     "music_box", "weilan_device", "black_disc", "scarlet_fruit", "dezoz_fairweather",
                                     "research_journal", "butterfly", "starbound", "media_player", "stereoscopic_projector",
                                     "ledger_memory", "spring_memories", "wedding_bouquet"};
constexpr const char* kRarities[] = {"White", "Blue", "Purple", "Gold"};
constexpr const char* kCheckOwnWays[] = {"Storage", "Calculation"};
// Follows the list of rarities, now 4, so a new rarity at once demands another back frame and
// another front frame.
constexpr std::size_t kFramesPerRarity = std::size(kRarities);
// A relic may lead to the carnival's track list instead of a chapter.
constexpr std::string_view kCarnival = "carnival";
// Used for a reward level that leaves out requiredExplore; it counts towards the chapter's running
// sum like a written value.
constexpr int kDefaultRequiredExplore = 1000;
constexpr int kDefaultCoins = 1000;
constexpr const char* kChapterUnlockAfterPrevious = "CompletePreviousChapter";
// The reward level tied to this map point takes the next point's key and boss.
constexpr std::string_view kSharedPoint = "4-7";
constexpr std::string_view kSharedPointKey = "4-8";

// Taking the array by reference lets the compiler deduce its length, so a list can grow without a
// count to maintain. A value that is not text gives false instead of throwing, which lets callers
// report wrong types and unknown names alike.
template <std::size_t N>
bool OneOf(const Json& value, const char* const (&names)[N]) {
    if (!value.is_string()) return false;
    for (const char* name : names) {
        if (value.get<std::string>() == name) return true;
    }
    return false;
}

// Checks one catalogue file after another and stores each as a record under meta/. Each pass
// leaves the names it found in the sets below, and later passes look their references up there.
// Problems are added to the fault list and reading goes on, so one run can report many of them.
class CatalogueReader {
public:
    // Tracks, files and pictures are copied into lookup sets here, so the sources must already
    // hold them when the reader is made.
    CatalogueReader(Sources& sources, FaultList& faults) : sources_(sources), faults_(faults) {
        for (const TrackSource& track : sources.tracks) tracks_.insert(track.address);
        for (const FileSource& file : sources.files) pictures_.insert(file.key);
        for (const ArtSource& picture : sources.art) pictures_.insert(picture.key);
    }

    // The order carries the checks: Story looks up skins and albums, so both come before it, and
    // Relics looks up the chapters that Story collects. Moved earlier, a pass would report valid
    // names as unknown.
    void Run() {
        Songs();
        Skins();
        Albums();
        Story();
        LevelRewards();
        Relics();
        StoryCharacters();
        // Characters are shipped as they stand; the one thing checked here is that the file holds
        // a list.
        if (auto characters = Load("characters.json", Json::value_t::array)) sources_.records["meta/characters"] = *characters;
    }

private:
    // Gives nothing when the file is absent, unreadable or of the wrong JSON type, and the caller
    // then stores no record. An absent file is no fault, so each catalogue file is optional. It
    // also sets file_, which later faults are filed under, so a pass must report its own faults
    // before another file is loaded.
    std::optional<Json> Load(const char* name, Json::value_t type) {
        file_ = std::filesystem::path("catalogue") / name;
        std::error_code error;
        if (!std::filesystem::exists(sources_.root / file_, error)) return std::nullopt;
        std::optional<Json> json = ReadJsonFile(sources_, file_, faults_);
        if (json && json->type() != type) {
            Fault(type == Json::value_t::array ? "must hold a JSON list" : "must hold a JSON object");
            return std::nullopt;
        }
        return json;
    }

    void Fault(std::string message) { faults_.Add(file_, std::move(message)); }

    // An empty address means that no track is named and is accepted. Callers pass an empty default
    // for a missing field, so leaving the field out is accepted as well.
    void CheckTrack(const Json& value, std::string_view where) {
        if (!value.is_string()) { Fault(fmt::format("{}: a track address must be text", where)); return; }
        const std::string address = value.get<std::string>();
        if (!address.empty() && !tracks_.contains(address)) Fault(fmt::format("{}: unknown track '{}'", where, address));
    }

    // Built from the tracks already read, not from a catalogue file, so this record exists even
    // when there are no tracks and then holds an empty list.
    void Songs() {
        Json songs = Json::array();
        for (const TrackSource& track : sources_.tracks) songs.push_back(track.record);
        sources_.records["meta/songs"] = std::move(songs);
    }

    void Skins() {
        auto skins = Load("skins.json", Json::value_t::array);
        if (!skins) return;
        for (const Json& skin : *skins) {
            // A missing id yields null, which is not text, so one test covers both cases. Skipping
            // the skin here is what allows the lines below to read the id without checking again.
            if (!skin.is_object() || !skin.value("id", Json()).is_string()) { Fault("every skin needs an 'id'"); continue; }
            // The insertion fails when the id is already in the set. The second skin is reported
            // but its voices are still checked.
            if (!skins_.insert(skin["id"].get<std::string>()).second) Fault(fmt::format("skin '{}' is listed twice", skin["id"].get<std::string>()));
            // Every voice a skin names is a sound of the content.
            const Json voices = skin.value("voices", Json::object());
            // The voices are held in a named variable because items() merely refers to its object;
            // looping over a temporary would leave that reference dangling.
            for (const auto& [kind, ids] : voices.items()) {
                if (!ids.is_array()) { Fault(fmt::format("skin '{}': voices '{}' is not a list", skin["id"].get<std::string>(), kind)); continue; }
                for (const Json& id : ids) {
                    // Skin a with voice b gives character/voice/a/b, which must be the name of a
                    // sound. That is also the key it ships under. An id that is not text is dumped
                    // as JSON so that the message can show it.
                    const std::string key = "character/voice/" + skin["id"].get<std::string>() + "/" + (id.is_string() ? id.get<std::string>() : id.dump());
                    if (!id.is_string() || !sources_.sounds.contains(key)) {
                        Fault(fmt::format("skin '{}': no voice {} (sounds/{}.sfx)", skin["id"].get<std::string>(), key, key));
                    }
                }
            }
        }
        sources_.records["meta/skins"] = std::move(*skins);
    }

    void Albums() {
        auto albums = Load("albums.json", Json::value_t::array);
        if (!albums) return;
        for (const Json& album : *albums) {
            if (!album.is_object() || !album.value("scopedId", Json()).is_string()) { Fault("every album needs a 'scopedId'"); continue; }
            const std::string id = album["scopedId"].get<std::string>();
            if (!albums_.insert(id).second) Fault(fmt::format("album '{}' is listed twice", id));
            // The default is wrapped in Json so that the field comes back with whatever type it
            // has. With a plain string as default, value() would throw on a number, where OneOf
            // simply rejects it.
            if (!OneOf(album.value("type", Json("AllAlbum")), kAlbumTypes)) Fault(fmt::format("album '{}': unknown type", id));
            for (const Json& content : album.value("arrangedPlayableContents", Json::array())) {
                // An entry without a trackId passes as naming no track, in keeping with its
                // default content type None.
                CheckTrack(content.value("trackId", Json("")), fmt::format("album '{}'", id));
                if (!OneOf(content.value("type", Json("None")), kContentTypes)) Fault(fmt::format("album '{}': unknown content type", id));
            }
        }
        sources_.records["meta/albums"] = std::move(*albums);
    }

    // Goes through the chapters twice. The first pass collects every key from both lists, so that
    // in the second a chapter may refer to one that stands later or in the other list.
    void Story() {
        auto story = Load("story.json", Json::value_t::object);
        if (!story) return;
        std::set<std::string> chapters;
        for (const char* list : {"mainChapters", "sideChapters"}) {
            for (const Json& chapter : story->value(list, Json::array())) {
                if (!chapter.value("key", Json()).is_string()) { Fault(fmt::format("every chapter of '{}' needs a 'key'", list)); continue; }
                // Kept twice: chapters_ stays for the relics, while the local set spots duplicates
                // and is handed to Chapter.
                chapters_.insert(chapter["key"].get<std::string>());
                if (!chapters.insert(chapter["key"].get<std::string>()).second) {
                    Fault(fmt::format("chapter '{}' is listed twice", chapter["key"].get<std::string>()));
                }
            }
        }
        // Shared by both lists, so a guid must be unique across the whole story and not just
        // within its chapter.
        std::set<std::string> guids;
        for (const char* list : {"mainChapters", "sideChapters"}) {
            // A missing list is added as an empty one, so the shipped record has both.
            if (!story->contains(list)) (*story)[list] = Json::array();
            // Works on the story itself and not on a copy, because Chapter writes the derived
            // fields into it.
            for (Json& chapter : (*story)[list]) {
                if (chapter.is_object()) Chapter(chapter, chapters, guids);
            }
        }
        sources_.records["meta/story"] = std::move(*story);
    }

    // Checks the chapter's references first, then its map, and last fills in the reward levels,
    // which take keys and bosses from that map.
    void Chapter(Json& chapter, const std::set<std::string>& chapters, std::set<std::string>& guids) {
        const std::string key = chapter.value("key", "");
        const std::string album = chapter.value("arrangedAlbumScopedId", "");
        if (!OneOf(chapter.value("unlockChapterRequirementType", Json("None")), kChapterUnlockTypes)) {
            Fault(fmt::format("chapter '{}': unknown unlockChapterRequirementType", key));
        }
        if (!album.empty() && !albums_.contains(album)) Fault(fmt::format("chapter '{}': unknown album '{}'", key, album));
        // The parameters are checked as chapter keys for this one requirement type; for the others
        // they are passed on unchecked.
        if (chapter.value("unlockChapterRequirementType", "None") == std::string(kChapterUnlockAfterPrevious)) {
            for (const Json& param : chapter.value("requirementParams", Json::array())) {
                if (!param.is_string() || !chapters.contains(param.get<std::string>())) {
                    Fault(fmt::format("chapter '{}': unknown chapter '{}' in requirementParams", key, param.dump()));
                }
            }
        }
        const Json map = chapter.value("map", Json::array());
        for (const Json& point : map) {
            const Json section = point.value("section", Json::object());
            // Sections are saved by key alone, so one key can stand on one map only.
            if (const std::string sectionKey = section.value("key", ""); !sections_.insert(sectionKey).second) {
                Fault(fmt::format("section '{}' is on two maps, or twice on one", sectionKey));
            }
            CheckTrack(section.value("songAddr", Json("")), fmt::format("section '{}'", section.value("key", "")));
            if (!OneOf(point.value("bossType", Json("None")), kBossTypes)) {
                Fault(fmt::format("section '{}': unknown bossType", section.value("key", "")));
            }
        }
        // The derived fields: running explore sums, and story-section rewards tied to the map points in order.
        int sum = 0;
        // Counts the StorySection rewards met so far, not all levels: the first such reward
        // belongs to the first map point, however many other rewards stand before it.
        std::size_t point = 0;
        // Raised at the top of the loop, before any check can skip a level, so messages number the
        // levels from 1 as they stand in the file.
        int index = 0;
        if (!chapter.contains("rewardLevels") || !chapter["rewardLevels"].is_array()) chapter["rewardLevels"] = Json::array();
        for (Json& level : chapter["rewardLevels"]) {
            const std::string where = fmt::format("chapter '{}', reward level {}", key, ++index);
            if (!level.is_object()) { Fault(fmt::format("{}: must be an object", where)); continue; }
            // A level with a number that is not whole is left out altogether, since it could not
            // be added to the sum; its derived fields stay unset.
            if (level.contains("requiredExplore") && !level["requiredExplore"].is_number_integer()) {
                Fault(fmt::format("{}: 'requiredExplore' must be whole", where));
                continue;
            }
            const std::string guid = level.value("guid", "");
            if (guid.empty()) Fault(fmt::format("{}: a reward level needs a stable 'guid'", where));
            else if (!guids.insert(guid).second) Fault(fmt::format("{}: guid '{}' is used twice", where, guid));
            if (!OneOf(level.value("rewardType", Json("DataParticle")), kRewardTypes)) Fault(fmt::format("{}: unknown rewardType", where));
            const std::string type = level.value("rewardType", "DataParticle");
            if (type == "Skin" && !skins_.contains(level.value("skinId", ""))) {
                Fault(fmt::format("{}: unknown skin '{}'", where, level.value("skinId", "")));
            }
            if (type == "Track") CheckTrack(level.value("songAddr", Json("")), where);
            if (!level.contains("requiredExplore")) level["requiredExplore"] = kDefaultRequiredExplore;
            if (!level.contains("numCoins")) level["numCoins"] = kDefaultCoins;
            // The default has been filled in by now, so levels of 500, none given and 200 get the
            // sums 500, 1500 and 1700.
            sum += level["requiredExplore"].get<int>();
            level["cumsumExplore"] = sum;
            // Both fields are reset on every level, so values written in the source do not
            // survive. Levels that are no story section, or have no map point left, keep these
            // neutral values.
            level["bossType"] = "None";
            level["poiKey"] = "";
            if (type != "StorySection") continue;
            if (point < map.size()) {
                const std::string pointKey = map[point].value("section", Json::object()).value("key", "");
                // With the points 4-6, 4-7 and 4-8 and three story-section rewards, the first gets
                // 4-6 and its boss. The second falls on 4-7 and gets the key 4-8 with the boss of
                // the point after it. The third gets 4-8 in the usual way, so two rewards share
                // that key.
                if (pointKey != kSharedPoint) {
                    level["bossType"] = map[point].value("bossType", "None");
                    level["poiKey"] = pointKey;
                } else {
                    level["poiKey"] = kSharedPointKey;
                    // The boss comes from whichever point follows in the list, while the key is a
                    // constant. If the shared point is the last one, the boss stays None.
                    if (point + 1 < map.size()) level["bossType"] = map[point + 1].value("bossType", "None");
                }
            }
            // Advances after the shared point as well, so later rewards stay in step with the map.
            ++point;
        }
    }

    // A reward may leave out its song, but the level must be a whole number. The list ships
    // unchanged, without a check for levels that appear twice.
    void LevelRewards() {
        auto rewards = Load("level_rewards.json", Json::value_t::array);
        if (!rewards) return;
        for (const Json& reward : *rewards) {
            if (!reward.value("level", Json()).is_number_integer()) Fault("every level reward needs a whole 'level'");
            CheckTrack(reward.value("songAddr", Json("")), fmt::format("level {}", reward.value("level", 0)));
        }
        sources_.records["meta/level_rewards"] = std::move(*rewards);
    }

    // Has no exception for empty text, unlike CheckTrack, so callers with an optional picture must
    // test for that themselves. The value is dumped as JSON, which lets the message show values
    // that are not text.
    void CheckPicture(const Json& value, std::string_view where) {
        if (!value.is_string() || !pictures_.contains(value.get<std::string>())) {
            Fault(fmt::format("{}: picture {} is neither under art/ nor under files/", where, value.dump()));
        }
    }

    void Relics() {
        auto relics = Load("relics.json", Json::value_t::object);
        if (!relics) return;
        for (const char* frames : {"backFrames", "frontFrames"}) {
            const Json list = relics->value(frames, Json::array());
            // The number must match exactly, one frame for each rarity; a list of the wrong length
            // is reported once and its pictures are not looked up.
            if (!list.is_array() || list.size() != kFramesPerRarity) {
                Fault(fmt::format("'{}' needs one picture per rarity, {}", frames, kFramesPerRarity));
                continue;
            }
            for (const Json& frame : list) CheckPicture(frame, frames);
        }
        std::set<std::string> seen;
        for (const Json& relic : relics->value("relics", Json::array())) {
            // An entry that is no object gets an empty id, which the list of known relics rejects
            // just below, so the later lookups work on objects alone.
            const std::string id = relic.is_object() ? relic.value("id", "") : "";
            const std::string where = fmt::format("relic '{}'", id);
            if (!OneOf(Json(id), kRelicIds)) { Fault(fmt::format("{}: not a relic the collection can check", where)); continue; }
            if (!seen.insert(id).second) Fault(fmt::format("{}: listed twice", where));
            if (!OneOf(relic.value("rarity", Json("White")), kRarities)) Fault(fmt::format("{}: unknown rarity", where));
            if (!OneOf(relic.value("checkOwnWay", Json("Storage")), kCheckOwnWays)) Fault(fmt::format("{}: unknown checkOwnWay", where));
            CheckPicture(relic.value("sprite", Json("")), where);
            const std::string chapter = relic.value("enterChapterId", "");
            // The chapters come from story.json. Without that file none are known, and every relic
            // that does not lead to the carnival is reported.
            if (chapter != kCarnival && !chapters_.contains(chapter)) Fault(fmt::format("{}: unknown chapter '{}'", where, chapter));
        }
        sources_.records["meta/relics"] = std::move(*relics);
    }

    // The story's portraits: every character's basic picture, its overlay and faces, and the two bodies of the log.
    void StoryCharacters() {
        auto table = Load("story_characters.json", Json::value_t::object);
        if (!table) return;
        // Serves the characters and the log alike. A variant whose face is missing or empty has no
        // picture to check; any other value has to be a known picture.
        const auto faces = [&](const Json& owner, const std::string& where) {
            for (const Json& variant : owner.value("variants", Json::array())) {
                const Json face = variant.value("face", Json(""));
                if (!(face.is_string() && face.get<std::string>().empty())) {
                    CheckPicture(face, fmt::format("{}, face '{}'", where, variant.value("name", "")));
                }
            }
        };
        std::set<std::string> names;
        for (const Json& character : table->value("characters", Json::array())) {
            const std::string name = character.value("name", "");
            const std::string where = fmt::format("story character '{}'", name);
            // An empty name is reported at once and never enters the set; a repeated one is caught
            // by the failed insertion.
            if (name.empty() || !names.insert(name).second) Fault(fmt::format("{}: needs a name of its own", where));
            // The basic picture is required, as an absent one turns into empty text and fails the
            // check. The overlay below may be absent or empty.
            CheckPicture(character.value("basic", Json("")), where);
            if (const Json overlay = character.value("overlay", Json("")); overlay != Json("")) CheckPicture(overlay, where);
            faces(character, where);
        }
        const Json log = table->value("log", Json::object());
        // Both bodies are required, so a table without a log object gets a fault for each of them.
        for (const char* body : {"basicB", "basicW"}) CheckPicture(log.value(body, Json("")), fmt::format("the log's {}", body));
        faces(log, "the log");
        sources_.records["meta/story_characters"] = std::move(*table);
    }

    Sources& sources_;
    FaultList& faults_;
    // The catalogue file being checked, relative to the source root; Load sets it and Fault reads
    // it.
    std::filesystem::path file_;
    std::set<std::string> tracks_, skins_, albums_, sections_, chapters_, pictures_;
};

}  // namespace

// The reader lives for this one call and holds references to both arguments. Tracks, sounds, files
// and art must have been read into the sources beforehand, or references to them are reported as
// unknown.
void ReadCatalogue(Sources& sources, FaultList& faults) { CatalogueReader(sources, faults).Run(); }

}  // namespace zv::packs
