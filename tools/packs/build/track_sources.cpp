// tracks/ID/track.json: one track's catalogue record in the field order the game reads, with the build's own
// "score" field, and its charts beside it as DIFFICULTY.chart.
#include <fmt/format.h>

#include <algorithm>
#include <regex>
#include <set>

#include "base/durable_file.h"
#include "packs/build/source_readers.h"

namespace zv::packs {
namespace {

using Json = nlohmann::ordered_json;

// The accepted values of trackType, compared letter for letter in Read.
constexpr const char* kTrackTypes[] = {"SpecialSingle",      "FreeMainStoryAlbum", "FreeDataParticleSingle",
                                       "FreeLevelSingle",    "PaidSingle",         "PaidMainStoryAlbum",
                                       "PaidSideStoryAlbum", "PaidEventStoryAlbum"};
// Inclusive: levels 0 and 17 both pass.
constexpr int kHighestLevel = 17;
// Inclusive too, but the message in Read spells out 0..9, so change both together.
constexpr int kAlbumGroupings = 9;

// Any lets every JSON value through KindFits; for charts and difficultyLockList the check for a
// list follows in CheckCharts and CheckLocks.
enum class Kind { Text, Flag, Integer, Any };

struct Field {
    const char* name;
    Kind kind;
    // Null marks a field the source must give, as title, bpm and address. difficultyLockList is
    // the exception: it is null here because Read fills it from DefaultLocks.
    Json fallback;
};

// The shipped fields in order, with what a source may leave out.
const std::vector<Field>& TrackFields() {
    // The order of this table is the order of the shipped record, since Read inserts the fields as
    // it walks the table and ordered_json keeps insertion order. Moving a row moves the field in
    // the output.
    static const std::vector<Field> fields = {
        {"title", Kind::Text, nullptr},
        {"bpm", Kind::Text, nullptr},
        {"genre", Kind::Text, ""},
        {"address", Kind::Text, nullptr},
        {"musician", Kind::Text, ""},
        {"illustrator", Kind::Text, ""},
        {"comment", Kind::Text, ""},
        {"copyright", Kind::Text, ""},
        {"isOriginal", Kind::Flag, true},
        {"isVersionOriginal", Kind::Flag, true},
        {"isNewlyUpdated", Kind::Flag, false},
        {"updateVersion", Kind::Any, Json::array({1, 0, 0})},
        {"charts", Kind::Any, Json::array()},
        {"coverDisplayParams", Kind::Any, Json{{"offsetX", 0.0}, {"offsetY", 0.0}, {"scale", 1.0}}},
        {"trackType", Kind::Text, "FreeMainStoryAlbum"},
        {"typeParams", Kind::Any, Json::array()},
        {"fromProductType", Kind::Text, ""},
        {"fromFreeDataSingleAlbum", Kind::Integer, 0},
        {"difficultyLockList", Kind::Any, nullptr},
        {"isHiddenExceptOwn", Kind::Flag, false},
    };
    return fields;
}

// A new track's one lock: Massive opens with "AAA" or better on Invaded.
Json DefaultLocks() {
    return Json::array({Json{{"lockedDifficulty", "Massive"},
                             {"unlockDifficultyRequirementType", "GetGradeOrHigherInDifficultyInThisTrack"},
                             {"unlockDifficultyRequirementParams", Json::array({"Invaded", "AAA"})}}});
}

// A number written as 3.0 is a float to the JSON library and does not fit Integer.
bool KindFits(const Json& value, Kind kind) {
    switch (kind) {
        case Kind::Text: return value.is_string();
        case Kind::Flag: return value.is_boolean();
        case Kind::Integer: return value.is_number_integer();
        case Kind::Any: return true;
    }
    return false;
}

// The cast to unsigned char matters: std::tolower is undefined for a negative char, which a byte
// above 127 can be.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Case counts here; lower-case names belong to the chart files alone.
bool IsDifficulty(const std::string& name) {
    return std::any_of(std::begin(kDifficultyNames), std::end(kDifficultyNames),
                       [&](const char* d) { return name == d; });
}

// Folder "nwad" holds "s/nwad"; folder "special_calibration" holds "/special/calibration".
std::string AddressOfFolder(const std::string& folder) {
    // Special addresses begin with a slash, ordinary ones do not. The rest of the folder name is
    // kept as it is, further underscores included: "special_intro_bc" becomes "/special/intro_bc".
    constexpr std::string_view kSpecial = "special_";
    if (folder.starts_with(kSpecial)) return "/special/" + folder.substr(kSpecial.size());
    return "s/" + folder;
}

// Reads one track folder per call of Read and appends the result to the sources. It keeps
// references to all three constructor arguments, so they must outlive it, and file_ changes with
// each call, so one reader cannot serve two threads.
class TrackReader {
public:
    TrackReader(Sources& sources, FaultList& faults, const ChartCheck& checkChart)
        : sources_(sources), faults_(faults), checkChart_(checkChart) {}

    // Faults come in two grades. A missing or wrongly typed field ends the reading and the track
    // is dropped, because later steps convert these values without checking again. Other faults
    // are noted and the reading goes on, so one run reports as much as it can.
    void Read(const std::filesystem::path& folder) {
        file_ = std::filesystem::relative(folder / "track.json", sources_.root);
        std::optional<Json> source = ReadJsonFile(sources_, file_, faults_);
        if (!source) return;
        if (!source->is_object()) {
            Fault("must hold one JSON object");
            return;
        }
        TrackSource track{.file = file_};
        // Refers into track, so it must not be used once track has been moved into the sources.
        Json& record = track.record;
        for (const auto& [name, value] : source->items()) {
            // "score" is accepted although the table lacks it: it serves the build and is not
            // copied into the record.
            const bool known = name == "score" || std::any_of(TrackFields().begin(), TrackFields().end(),
                                                              [&](const Field& f) { return name == f.name; });
            if (!known) Fault(fmt::format("has an unknown field '{}'", name));
        }
        // Walking the table and not the source gives the record its fixed order, however the
        // author arranged the file.
        for (const Field& field : TrackFields()) {
            if (source->contains(field.name)) {
                const Json& value = (*source)[field.name];
                // Stopping here protects the conversions below: "fromFreeDataSingleAlbum": "3"
                // would otherwise throw at get<int>.
                if (!KindFits(value, field.kind)) {
                    Fault(fmt::format("'{}' has the wrong type", field.name));
                    return;
                }
                record[field.name] = value;
            } else if (field.fallback.is_null() && std::string_view(field.name) != "difficultyLockList") {
                Fault(fmt::format("lacks '{}'", field.name));
                return;
            } else {
                // Leaving the locks out gives the default lock on Massive. A track that wants none
                // writes an empty list, which counts as present and is kept.
                record[field.name] =
                    std::string_view(field.name) == "difficultyLockList" ? DefaultLocks() : field.fallback;
            }
        }
        track.address = record["address"].get<std::string>();
        // regex_match covers the whole text, so "s/nwad" passes while "s/Nwad" and "s/a/b" do not.
        // The keys of the charts and of the music are built from this address.
        static const std::regex kAddress("(s|/special)/[a-z0-9_]+");
        if (!std::regex_match(track.address, kAddress)) {
            Fault(fmt::format("address '{}' is not s/ or /special/ and a plain name", track.address));
        }
        if (track.address != AddressOfFolder(folder.filename().string())) {
            Fault(fmt::format("address '{}' differs from its folder's name", track.address));
        }
        if (record["title"].get<std::string>().empty()) Fault("has an empty title");
        const std::string trackType = record["trackType"].get<std::string>();
        if (std::none_of(std::begin(kTrackTypes), std::end(kTrackTypes),
                         [&](const char* t) { return trackType == t; })) {
            Fault(fmt::format("unknown trackType '{}'", trackType));
        }
        const int grouping = record["fromFreeDataSingleAlbum"].get<int>();
        if (grouping < 0 || grouping > kAlbumGroupings) Fault("fromFreeDataSingleAlbum lies in 0..9");
        // Takes the source, since the score's name is not in the record.
        CheckScore(*source, track);
        CheckCharts(folder, track);
        CheckLocks(record);
        sources_.tracks.push_back(std::move(track));
    }

private:
    // Blames the current track.json. Faults inside a chart file go to faults_ directly, under that
    // file's own path.
    void Fault(std::string message) { faults_.Add(file_, std::move(message)); }

    void CheckScore(const Json& source, TrackSource& track) {
        if (!source.contains("score") || !source["score"].is_string()) {
            Fault("lacks 'score', the name of its music");
            return;
        }
        track.score = source["score"].get<std::string>();
        // Looks the score up among those already read, so the scores must be in the sources before
        // the tracks.
        if (!sources_.scores.contains(track.score))
            Fault(fmt::format("names score '{}', and music/{}.score is missing or faulty", track.score, track.score));
    }

    // Checks the list entry by entry, rewrites each well-named entry in its shipped form, collects
    // the chart files found, and last looks for chart files the list does not mention.
    void CheckCharts(const std::filesystem::path& folder, TrackSource& track) {
        Json& charts = track.record["charts"];
        if (!charts.is_array()) {
            Fault("'charts' must be a list");
            return;
        }
        std::set<std::string> seen;
        for (Json& chart : charts) {
            if (!chart.is_object() || !chart.contains("difficulty") || !chart["difficulty"].is_string() ||
                !IsDifficulty(chart["difficulty"].get<std::string>())) {
                Fault("a chart needs a 'difficulty' of Detected, Invaded, Massive, Zorvane or Chaotic");
                continue;
            }
            const std::string difficulty = chart["difficulty"].get<std::string>();
            if (!seen.insert(difficulty).second) Fault(fmt::format("has two {} charts", difficulty));
            // The order of the tests matters: get<int> runs after the field is known to exist and
            // to be a whole number.
            if (!chart.contains("level") || !chart["level"].is_number_integer() || chart["level"].get<int>() < 0 ||
                chart["level"].get<int>() > kHighestLevel) {
                Fault(fmt::format("the {} chart needs a whole 'level' of 0 to {}", difficulty, kHighestLevel));
            }
            // Fixes the order of a chart's fields and fills in those left out. Its keys also serve
            // as the list of known names in the loop below, so a new chart field is added here
            // alone.
            Json shipped = {{"difficulty", difficulty},
                            {"level", chart.value("level", 0)},
                            {"isPlus", chart.value("isPlus", false)},
                            {"noter", chart.value("noter", "")},
                            {"overrideMusicAddress", chart.value("overrideMusicAddress", "")},
                            {"levelSprite", chart.value("levelSprite", "")}};
            for (const auto& [name, value] : chart.items()) {
                if (!shipped.contains(name))
                    Fault(fmt::format("the {} chart has an unknown field '{}'", difficulty, name));
            }
            // Has to follow the loop, which still reads the entry as the author wrote it.
            chart = std::move(shipped);
            // "Massive" is looked for as massive.chart.
            const std::filesystem::path chartFile = folder / (Lower(difficulty) + ".chart");
            const std::filesystem::path relative = std::filesystem::relative(chartFile, sources_.root);
            const std::optional<std::string> text = ReadWholeFile(chartFile);
            if (!text) {
                Fault(fmt::format("lists a {} chart, and {} is missing", difficulty, relative.generic_string()));
                continue;
            }
            // A file of nothing but white space counts as empty and is not handed to the chart
            // check. That check is optional: an empty function skips it.
            if (text->find_first_not_of(" \t\r\n") == std::string::npos)
                faults_.Add(relative, "is empty");
            else if (checkChart_) {
                if (const std::optional<std::string> problem = checkChart_(*text)) faults_.Add(relative, *problem);
            }
            // Added even when the content has a fault, with a key such as "s/nwad/massive".
            track.charts.push_back({track.address + "/" + Lower(difficulty), relative});
        }
        for (const auto& path : std::filesystem::directory_iterator(folder)) {
            if (path.path().extension() != ".chart") continue;
            const std::string stem = path.path().stem().string();
            // Compares with the lower-case name, so a file called Massive.chart is reported even
            // when Massive is listed.
            const bool listed =
                std::any_of(seen.begin(), seen.end(), [&](const std::string& d) { return Lower(d) == stem; });
            if (!listed)
                faults_.Add(std::filesystem::relative(path.path(), sources_.root),
                            "is not listed in the track's charts");
        }
    }

    void CheckLocks(const Json& record) {
        const Json& locks = record["difficultyLockList"];
        if (!locks.is_array()) {
            Fault("'difficultyLockList' must be a list");
            return;
        }
        for (const Json& lock : locks) {
            // The null default turns a missing key into something that is not a string, so the
            // lookup by [] below is reached only where the key exists.
            if (!lock.is_object() || !lock.value("lockedDifficulty", Json()).is_string() ||
                !IsDifficulty(lock["lockedDifficulty"].get<std::string>())) {
                Fault("a difficulty lock needs a 'lockedDifficulty'");
            }
        }
    }

    Sources& sources_;
    FaultList& faults_;
    const ChartCheck& checkChart_;
    // The track.json being read, relative to the root. Read sets it before anything can report a
    // fault.
    std::filesystem::path file_;
};

}  // namespace

// Needs the scores, files and art already in the sources. Reads the folders first and then makes
// the checks that span tracks, since a chart may name music of a track that comes later.
void ReadTracks(Sources& sources, FaultList& faults, const ChartCheck& checkChart) {
    const std::filesystem::path folder = sources.root / "tracks";
    std::error_code error;
    // No tracks folder means no tracks, which is not a fault; the error code keeps the test from
    // throwing.
    if (!std::filesystem::is_directory(folder, error)) return;
    std::vector<std::filesystem::path> trackFolders;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_directory()) trackFolders.push_back(entry.path());
    }
    // Directory order is unspecified; sorting makes the faults come in the same order on each run.
    std::sort(trackFolders.begin(), trackFolders.end());
    TrackReader reader(sources, faults, checkChart);
    for (const auto& trackFolder : trackFolders) reader.Read(trackFolder);

    // Brings equal addresses side by side, which the comparison with the neighbour below depends
    // on.
    std::sort(sources.tracks.begin(), sources.tracks.end(),
              [](const auto& a, const auto& b) { return a.address < b.address; });
    std::set<std::string> musicKeys;
    for (std::size_t i = 0; i < sources.tracks.size(); ++i) {
        musicKeys.insert(sources.tracks[i].address + "/music");
        // Folder names are unique, so a shared address means that at least one of the two also
        // differs from its folder's name and was reported for that as well.
        if (i > 0 && sources.tracks[i].address == sources.tracks[i - 1].address) {
            faults.Add(sources.tracks[i].file, fmt::format("address {} is also used by {}", sources.tracks[i].address,
                                                           sources.tracks[i - 1].file.generic_string()));
        }
    }
    // Level pictures may come from either source, so both sets of keys are pooled.
    std::set<std::string> pictures;
    for (const FileSource& file : sources.files) pictures.insert(file.key);
    for (const ArtSource& picture : sources.art) pictures.insert(picture.key);
    for (const TrackSource& track : sources.tracks) {
        for (const auto& chart : track.record["charts"]) {
            const std::string music = chart["overrideMusicAddress"].get<std::string>();
            // An address without a visible character names no music and is passed over.
            if (music.find_first_not_of(' ') != std::string::npos && !musicKeys.contains(music)) {
                faults.Add(track.file, fmt::format("a chart plays '{}', which no track provides", music));
            }
            const std::string sprite =
                chart["levelSprite"].is_string() ? chart["levelSprite"].get<std::string>() : std::string("?");
            if (!sprite.empty() && !pictures.contains(sprite)) {
                faults.Add(track.file,
                           fmt::format("a chart's level picture '{}' is neither under art/ nor under files/", sprite));
            }
        }
    }
}

}  // namespace zv::packs
