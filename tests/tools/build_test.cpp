/*
 * Builds small content trees in temporary folders and checks what comes out on disk, what a second
 * build leaves alone and what is refused. WriteSources lays down a tree that builds, Options turns
 * the folder into a request, and Tree or ReadJson read the result back for comparison. The success
 * tests follow the chain from content.json to the catalog to the packs. The refusal tests damage
 * one thing in the same tree and look for the fault in the thrown ContentRefused. Sources must be
 * written before Build runs, and a later build into the same out folder sees what the earlier one
 * left there.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <sstream>

#include "packs/build/build.h"
#include "packs/build/content_error.h"
#include "packs/build/pack_file.h"
#include "packs/music/render.h"
#include "temp_folder.h"

namespace zv::packs {
namespace {

using testing::TempFolder;
using Json = nlohmann::ordered_json;

// One bar of sixteen steps: four kicks and a single held key, so a render stays short. The raw
// string opens with a newline, so edits find their place by searching for text and not by a fixed
// position.
constexpr std::string_view kScore = R"(
tempo 150
voice drums kit=0
voice keys program=4 low=c4
pattern drums beat
  kick  x...x...x...x...
pattern keys hold
  c -*15
section a 1
  chords C
  drums beat
  keys hold
form a
)";

// The score field names assets/music/tone.score, and the Detected entry is matched by
// detected.chart in the track's folder. Several refusal cases cut exact snippets out of this text,
// spacing included, so a change of wording here must be carried over to them.
constexpr std::string_view kTrack = R"({
  "title": "Test Tone", "bpm": "150", "address": "s/tone", "score": "tone",
  "charts": [{"difficulty": "Detected", "level": 2, "noter": "N"}]
})";

// The prelude holds one map section and two rewards, and chapter1 unlocks through the prelude's
// key. That gives the refusal cases references they can break: a guid, a skin id and a chapter
// key.
constexpr std::string_view kStory = R"({
  "mainChapters": [
    {"key": "prelude", "map": [{"section": {"key": "0-1", "songAddr": "s/tone"}, "bossType": "Killer"}],
     "rewardLevels": [{"guid": "a1", "rewardType": "StorySection", "requiredExplore": 0},
                      {"guid": "a2", "rewardType": "Skin", "skinId": "vuderi/default", "requiredExplore": 500}]},
    {"key": "chapter1", "unlockChapterRequirementType": "CompletePreviousChapter", "requirementParams": ["prelude"],
     "rewardLevels": [{"guid": "b1", "rewardType": "Track", "songAddr": "s/tone"}]}
  ]
})";

// A small but complete set of sources: one track with a chart, a sound, albums, skins and a story.
void WriteSources(const TempFolder& folder) {
    // File names matter here: tone.score answers the track's score field, and the folder name tone
    // must agree with the address s/tone.
    folder.Write("assets/music/tone.score", kScore);
    folder.Write("assets/sounds/tick.sfx", "length 0.03\nlayer sine freq=3000 decay=0.004\n");
    folder.Write("assets/tracks/tone/track.json", kTrack);
    // The E line doubles as the marker that the chart checker test searches for.
    folder.Write("assets/tracks/tone/detected.chart", "InitBeat,150,4\nE,0,0,4.5,0\n");
    folder.Write("assets/catalogue/skins.json", R"([{"id": "vuderi/default"}])");
    folder.Write("assets/catalogue/albums.json", R"([{"scopedId": "all", "arrangedPlayableContents": [{"trackId": "s/tone"}]}])");
    folder.Write("assets/catalogue/story.json", kStory);
    folder.Write("assets/files/ui/logo.svg", "<svg xmlns='http://www.w3.org/2000/svg'/>");
}

// The lines pointer is captured by the progress callback, so the vector must outlive the build.
// Without it no callback is set. The out name lets one test build the same sources into separate
// folders.
BuildOptions Options(const TempFolder& folder, const std::string& out, std::vector<std::string>* lines = nullptr) {
    BuildOptions options{.assets = folder.Path() / "assets", .out = folder.Path() / out, .soundFont = music::FindSoundFont(), .jobs = 4};
    if (lines) options.progress = [lines](const std::string& line) { lines->push_back(line); };
    return options;
}

// Maps each regular file's path, relative to root and with forward slashes, to its bytes. Two
// trees are then equal only if they have the same names and the same contents.
std::map<std::string, std::string> Tree(const std::filesystem::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const std::string relative = std::filesystem::relative(entry.path(), root).generic_string();
        // The work folder holds intermediate renders and stamps, which are not part of the result
        // being compared.
        if (relative.starts_with("work/")) continue;
        // Binary mode keeps the bytes unchanged on platforms that translate line ends, so the pack
        // offsets still fit.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        files[relative] = bytes.str();
    }
    return files;
}

Json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    return Json::parse(in);
}

// Walks from content.json to the catalog it names and checks each asset entry against the index
// inside its pack, then reads a few records back through those offsets.
TEST(Build, WritesACatalogWhoseEntriesPointIntoTheirPacks) {
    TempFolder folder;
    WriteSources(folder);
    const BuildSummary summary = Build(Options(folder, "out"));
    const std::filesystem::path out = folder.Path() / "out";
    const Json content = ReadJson(out / "content.json");
    EXPECT_EQ(content["version"].get<int>(), summary.catalogVersion);
    const Json catalog = ReadJson(out / content["catalog"].get<std::string>());
    const Json checksums = ReadJson(out / "checksums.json");
    for (const auto& [key, asset] : catalog["assets"].items()) {
        const std::string pack = asset["pack"].get<std::string>();
        const std::map<std::string, std::string> tree = Tree(out);
        ASSERT_TRUE(tree.contains(pack)) << key;
        const std::vector<PackIndexEntry> index = ReadPackIndex(tree.at(pack));
        // Key, offset and size must agree within one index entry; a key found at another offset
        // does not count.
        EXPECT_TRUE(std::any_of(index.begin(), index.end(), [&](const PackIndexEntry& e) {
            return e.key == key && e.offset == asset["offset"].get<std::uint64_t>() && e.size == asset["size"].get<std::uint64_t>();
        })) << key;
        // The checksums file is keyed by the bare file name while the catalog uses the path below
        // out, so packs/core.zvpk is looked up as core.zvpk.
        EXPECT_EQ(checksums[std::filesystem::path(pack).filename().string()].get<std::uint32_t>(),
                  catalog["packs"][pack]["crc32"].get<std::uint32_t>());
    }
    for (const char* key : {"s/tone/music", "s/tone/preview", "s/tone/detected", "sounds/tick", "meta/songs", "meta/story",
                            "meta/albums", "meta/skins", "ui/logo"}) {
        EXPECT_TRUE(catalog["assets"].contains(key)) << key;
    }
    // The shipped song record gets the defaults; the story gets its derived reward fields.
    std::map<std::string, std::string> tree = Tree(out);
    // A reference into tree, which must therefore stay alive as long as the lambda below is used.
    const std::string& core = tree.at("packs/core.zvpk");
    // Offsets count from the first byte of the pack file, so the record is cut straight out of the
    // file's bytes and must parse as JSON as it stands.
    const auto record = [&](const std::string& key) {
        const Json& entry = catalog["assets"][key];
        return Json::parse(core.substr(entry["offset"].get<std::size_t>(), entry["size"].get<std::size_t>()));
    };
    const Json song = record("meta/songs")[0];
    // The track source has neither a lock list nor isPlus, so both values come from the build. The
    // score field goes the other way: the source has it and the shipped record does not.
    EXPECT_EQ(song["difficultyLockList"][0]["lockedDifficulty"], "Massive");
    EXPECT_EQ(song["charts"][0]["isPlus"], false);
    EXPECT_FALSE(song.contains("score"));
    const Json levels = record("meta/story")["mainChapters"][0]["rewardLevels"];
    // The first reward is a StorySection and takes the prelude's only map point, 0-1 with its
    // Killer. The second is a Skin: its sum is 0 + 500 = 500, and it gets no boss.
    EXPECT_EQ(levels[0]["poiKey"], "0-1");
    EXPECT_EQ(levels[0]["bossType"], "Killer");
    EXPECT_EQ(levels[1]["cumsumExplore"], 500);
    EXPECT_EQ(levels[1]["bossType"], "None");
}

// Runs a series of builds over one source tree, each relying on the state the one before left in
// folder one. The order of the blocks therefore matters.
TEST(Build, IsDeterministicAndSkipsWhatIsUpToDate) {
    TempFolder folder;
    WriteSources(folder);
    const BuildSummary first = Build(Options(folder, "one"));
    // Two steps: the score's render and the sound's.
    EXPECT_EQ(first.steps.ran, 2);
    // The comma expression builds two before its tree is read, and the extra parentheses keep the
    // macro from taking that comma as an argument separator.
    EXPECT_EQ(Tree(folder.Path() / "one"), (Build(Options(folder, "two")), Tree(folder.Path() / "two")));

    std::vector<std::string> lines;
    const BuildSummary again = Build(Options(folder, "one", &lines));
    EXPECT_EQ(again.steps.ran, 0);
    EXPECT_EQ(again.steps.upToDate, 2);
    EXPECT_EQ(again.packsWritten, 0);
    // The callback stays silent when no work is done. This must be checked before the next build
    // appends to the same vector.
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(again.catalogVersion, first.catalogVersion);

    // A changed score renders again; the sound stays as it was, and the catalog gets a new version.
    folder.Write("assets/music/tone.score", std::string(kScore) + "# a second thought\n");
    const BuildSummary changed = Build(Options(folder, "one", &lines));
    EXPECT_EQ(changed.steps.ran, 1);
    EXPECT_EQ(changed.steps.upToDate, 1);
    // Written from kScore again, so the added remark is gone and the tempo is the only difference
    // from the first build. The 9 is the length of "tempo 150".
    folder.Write("assets/music/tone.score", std::string(kScore).replace(kScore.find("tempo 150"), 9, "tempo 140"));
    const BuildSummary retuned = Build(Options(folder, "one"));
    EXPECT_NE(retuned.catalogVersion, first.catalogVersion);
    const auto tree = Tree(folder.Path() / "one");
    // Three catalogs have been due by now, yet just one may remain: a build clears away those it
    // replaces.
    EXPECT_EQ(std::count_if(tree.begin(), tree.end(), [](const auto& f) { return f.first.starts_with("catalog_D"); }), 1);

    // A track taken out takes its pack with it.
    std::filesystem::remove_all(folder.Path() / "assets/tracks");
    // Both files refer to s/tone. An album naming a track that is gone is refused, so they have to
    // leave together with the track.
    std::filesystem::remove(folder.Path() / "assets/catalogue/albums.json");
    std::filesystem::remove(folder.Path() / "assets/catalogue/story.json");
    Build(Options(folder, "one"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "one/packs/track_tone.zvpk"));
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "one/packs/music.zvpk"));  // the score now ships on its own

    // A score taken out takes its renders and stamp with it.
    std::filesystem::remove(folder.Path() / "assets/music/tone.score");
    Build(Options(folder, "one"));
    // The render and its stamp go, while the sound's stamp stays: cleaning up covers only sources
    // that vanished. With nothing left to hold, the music pack goes as well.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "one/work/music/tone.opus"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "one/work/stamps/music/tone.stamp"));
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "one/work/stamps/sound/tick.stamp"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "one/packs/music.zvpk"));
}

// One row of the refusal table: a label for failure output, an edit made to a complete source
// tree, and the fault expected from it.
struct Breakage {
    const char* what;
    std::function<void(const TempFolder&)> apply;
    const char* file;     // the file the refusal must name
    const char* message;  // part of its fault
};

TEST(Build, RefusesInconsistentContentNamingTheFile) {
    // Paths are relative to the assets folder and messages are fragments, so the rest of a message
    // may be reworded freely. Replace lengths are counted by hand from the snippet searched for.
    // If that snippet is no longer in the fixture, find returns npos and replace throws
    // std::out_of_range, which fails the test.
    const std::vector<Breakage> cases = {
        {"missing chart", [](const TempFolder& f) { std::filesystem::remove(f.Path() / "assets/tracks/tone/detected.chart"); },
         "tracks/tone/track.json", "detected.chart is missing"},
        {"unlisted chart", [](const TempFolder& f) { f.Write("assets/tracks/tone/massive.chart", "InitBeat,150,4\n"); },
         "tracks/tone/massive.chart", "not listed"},
        {"unknown level picture", [](const TempFolder& f) {
             std::string track(kTrack);
             // The snippet "noter": "N" is 12 characters long with its quotes; it is written back
             // with a levelSprite behind it.
             track.replace(track.find("\"noter\": \"N\""), 12, "\"noter\": \"N\", \"levelSprite\": \"chart/level/x\"");
             f.Write("assets/tracks/tone/track.json", track);
         }, "tracks/tone/track.json", "level picture 'chart/level/x'"},
        {"unknown score", [](const TempFolder& f) { std::filesystem::remove(f.Path() / "assets/music/tone.score"); },
         "tracks/tone/track.json", "score 'tone'"},
        {"faulty score", [](const TempFolder& f) { f.Write("assets/music/tone.score", "tempo 150\nvoice v program=1\nform x\n"); },
         "music/tone.score", "music/tone.score:3: unknown section 'x'"},
        {"reward without guid", [](const TempFolder& f) {
             std::string story(kStory);
             // The 14 characters include the comma and the space after it, so the object stays
             // valid JSON and only the guid is absent.
             story.replace(story.find("\"guid\": \"a2\", "), 14, "");
             f.Write("assets/catalogue/story.json", story);
         }, "catalogue/story.json", "stable 'guid'"},
        {"unknown skin", [](const TempFolder& f) { f.Write("assets/catalogue/skins.json", R"([{"id": "vuderi/update"}])"); },
         "catalogue/story.json", "unknown skin 'vuderi/default'"},
        {"unknown chapter", [](const TempFolder& f) {
             std::string story(kStory);
             // The brackets are part of the search, so the hit is the requirement and not the
             // prelude's own key.
             story.replace(story.find("[\"prelude\"]"), 11, "[\"prologue\"]");
             f.Write("assets/catalogue/story.json", story);
         }, "catalogue/story.json", "unknown chapter"},
        {"album of an unknown track", [](const TempFolder& f) {
             f.Write("assets/catalogue/albums.json", R"([{"scopedId": "all", "arrangedPlayableContents": [{"trackId": "s/gone"}]}])");
         }, "catalogue/albums.json", "unknown track 's/gone'"},
        {"misspelt field", [](const TempFolder& f) {
             std::string track(kTrack);
             track.replace(track.find("\"bpm\""), 5, "\"bmp\"");
             f.Write("assets/tracks/tone/track.json", track);
         }, "tracks/tone/track.json", "unknown field 'bmp'"},
        {"address of another folder", [](const TempFolder& f) {
             std::string track(kTrack);
             // The first s/tone in the track is its address. The folder is still called tone, so
             // the two disagree.
             track.replace(track.find("s/tone"), 6, "s/tune");
             f.Write("assets/tracks/tone/track.json", track);
         }, "tracks/tone/track.json", "differs from its folder"},
        {"sound with leading silence", [](const TempFolder& f) { f.Write("assets/sounds/tick.sfx", "length 0.1\nlayer sine delay=0.05\n"); },
         "sounds/tick.sfx", "silence"},
        {"unknown file type", [](const TempFolder& f) { f.Write("assets/files/ui/notes.doc", "x"); }, "files/ui/notes.doc", "file type"},
        {"program the sound font lacks", [](const TempFolder& f) {
             std::string score(kScore);
             // The message names bank before program, hence 77:4.
             score.replace(score.find("program=4"), 9, "program=4 bank=77");
             f.Write("assets/music/tone.score", score);
         }, "music/tone.score", "no program 77:4"},
    };
    for (const Breakage& breakage : cases) {
        // A fresh folder for each row keeps one breakage from leaking into the next.
        TempFolder folder;
        WriteSources(folder);
        breakage.apply(folder);
        try {
            Build(Options(folder, "out"));
            ADD_FAILURE() << breakage.what << ": accepted";
        } catch (const ContentRefused& refused) {
            const auto& faults = refused.Faults();
            // One damaged file can lead to several faults, so others may stand beside the expected
            // one, but file and message must match in the same fault.
            EXPECT_TRUE(std::any_of(faults.begin(), faults.end(), [&](const ContentFault& fault) {
                return fault.file.generic_string() == breakage.file && fault.message.find(breakage.message) != std::string::npos;
            })) << breakage.what << ":\n" << refused.what();
        }
        // A refused build must not leave a content.json, the file that points to a catalog.
        EXPECT_FALSE(std::filesystem::exists(folder.Path() / "out/content.json")) << breakage.what;
    }
}

TEST(Build, RefusesAChartTheCheckerFaults) {
    TempFolder folder;
    WriteSources(folder);
    BuildOptions options = Options(folder, "out");
    // The hook gets the chart's text and returns a fault, or nullopt to accept it. Here it faults
    // the one chart in the tree by its E line.
    options.checkChart = [](const std::string& text) -> std::optional<std::string> {
        if (text.find("E,0,0,4.5,0") != std::string::npos) return "Warning: PA0091 pos out of range";
        return std::nullopt;
    };
    try {
        Build(options);
        ADD_FAILURE() << "accepted";
    } catch (const ContentRefused& refused) {
        // An assertion and not an expectation, because the next lines index the first fault.
        ASSERT_EQ(refused.Faults().size(), 1u);
        EXPECT_EQ(refused.Faults()[0].file.generic_string(), "tracks/tone/detected.chart");
        EXPECT_EQ(refused.Faults()[0].message, "Warning: PA0091 pos out of range");
    }
}

}  // namespace
}  // namespace zv::packs
