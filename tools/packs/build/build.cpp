/*
 * Turns content sources into packs and the JSON documents that describe them, in two stages linked
 * through the work folder. First, every score, sound, video and picture becomes a Step with a
 * fingerprint and a closure that renders it to a file. Once the steps have run, the rendered files
 * are read back, joined with records, charts and plain files, and grouped into packs, whose
 * indexes fill the catalog. Both stages work out the file names on their own from the same keys,
 * so a changed name must be changed in both.
 */
#include "packs/build/build.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <set>

#include "base/durable_file.h"
#include "packs/build/content_error.h"
#include "packs/build/digest.h"
#include "packs/build/pack_file.h"
#include "packs/art/svg_picture.h"
#include "packs/video/abstract_video.h"
#include "packs/music/score.h"
#include "packs/music/track_audio.h"
#include "packs/sound/sound_effect.h"

namespace zv::packs {
namespace {

using Json = nlohmann::ordered_json;

// Raised whenever a change to the renderer or synthesiser changes what the same source sounds like.
constexpr std::string_view kMusicRecipe = "music-3";
// Like the music recipe, these three go into the fingerprints of their kind of step. Raising one
// changes the fingerprint of every sound, picture or video even though the sources stay the same.
constexpr std::string_view kSoundRecipe = "sound-1";
constexpr std::string_view kArtRecipe = "art-1";
constexpr std::string_view kVideoRecipe = "video-2";
constexpr const char* kWebmType = "video/webm";
constexpr const char* kPngType = "image/png";
constexpr const char* kOpusType = "audio/ogg";
constexpr const char* kWavType = "audio/wav";
constexpr const char* kJsonType = "application/json";
constexpr const char* kChartType = "text/plain";
// Clears the top bit of a 32-bit number, so the catalog version fits a signed int and is never
// negative.
constexpr std::uint32_t kVersionMask = 0x7fffffff;

std::string ReadOrThrow(const std::filesystem::path& path) {
    std::optional<std::string> bytes = ReadWholeFile(path);
    if (!bytes) throw std::runtime_error(fmt::format("cannot read {}", path.string()));
    // The move is spelled out because *bytes is not a plain local variable: without it the whole
    // file would be copied on return.
    return std::move(*bytes);
}

void WriteOrThrow(const std::filesystem::path& path, std::string_view bytes) {
    // The result of WriteFileDurably holds a message when the write failed and is empty on
    // success, hence the throw when it is set.
    if (auto error = WriteFileDurably(path, bytes)) throw std::runtime_error(fmt::format("cannot write {}: {}", path.string(), *error));
}

// Members are initialised in the order they are declared, so work has to stay ahead of the folders
// built from it.
struct Paths {
    std::filesystem::path work, stamps, music, sounds, art, video, packs;
    explicit Paths(const std::filesystem::path& out)
        : work(out / "work"), stamps(work / "stamps"), music(work / "music"), sounds(work / "sounds"), art(work / "art"),
          video(work / "video"), packs(out / "packs") {}
};

// The sound font is read and hashed once per build; each music step then adds this short hash to
// its fingerprint instead of the font's bytes.
std::string SoundFontFingerprint(const std::filesystem::path& soundFont) {
    return Fingerprint().Add(ReadOrThrow(soundFont)).Hex();
}

// Every source is read and every score and video recipe parsed here, before any step runs, so an
// unreadable file or a bad score stops the build early. The closures capture the text by value:
// what a step renders is exactly what its fingerprint was made from, even if the file is edited
// meanwhile. The steps come out as videos, music, sounds, pictures.
std::vector<Step> PlanSteps(const Sources& sources, const BuildOptions& options, const Paths& paths) {
    std::vector<Step> steps;
    const std::string font = SoundFontFingerprint(options.soundFont);
    // The longest pieces render first, so that no long render is left running alone at the end.
    std::vector<std::pair<double, std::string>> byLength;
    for (const auto& [name, file] : sources.scores) {
        const music::Score score = music::ParseScore(ReadOrThrow(sources.root / file), file.generic_string());
        byLength.emplace_back(-score.Seconds(score.endPulse), name);
    }
    // Lengths are stored negated, so an ascending sort puts the longest first: pieces of 90 s and
    // 200 s become -90 and -200, and -200 leads. Equal lengths are ordered by name.
    std::sort(byLength.begin(), byLength.end());
    for (const auto& [length, name] : byLength) {
        const std::filesystem::path& file = sources.scores.at(name);
        const std::string text = ReadOrThrow(sources.root / file);
        const std::filesystem::path music = paths.music / (name + ".opus");
        const std::filesystem::path preview = paths.music / (name + ".preview.opus");
        const std::filesystem::path report = paths.music / (name + ".json");
        steps.push_back({
            .name = "music/" + name,
            .source = file,
            .fingerprint = Fingerprint().Add(kMusicRecipe).Add(text).Add(font).Hex(),
            .outputs = {music, preview, report},
            .run = [=, soundFont = options.soundFont] {
                // The path called music does not hide the namespace here, because a name in front
                // of :: is looked up among namespaces and types alone. The reference file was
                // copied into the closure by [=], so the step does not depend on the sources
                // staying alive.
                const music::Score score = music::ParseScore(text, file.generic_string());
                const music::TrackAudio audio = music::MakeTrackAudio(score, soundFont);
                WriteOrThrow(music, audio.music);
                WriteOrThrow(preview, audio.preview);
                const Json measured = {{"seconds", audio.seconds},   {"loudness", audio.loudness},
                                       {"peak", audio.peak},         {"alignmentFrames", audio.alignmentFrames},
                                       {"previewStart", audio.previewStart}, {"notes", score.notes.size()}};
                WriteOrThrow(report, measured.dump(2) + "\n");
                // The peak is a linear level, so 0.5 reads as -6.0 dBFS. The floor of 1e-6 makes a
                // silent track read -120 dBFS, where the logarithm of zero would give minus
                // infinity.
                return fmt::format("{:.1f} s, {:.1f} LUFS, peak {:.1f} dBFS", audio.seconds, audio.loudness,
                                   20.0 * std::log10(std::max(audio.peak, 1e-6f)));
            },
        });
    }
    for (const auto& [name, file] : sources.sounds) {
        const std::string text = ReadOrThrow(sources.root / file);
        const std::filesystem::path wav = paths.sounds / (name + ".wav");
        steps.push_back({
            .name = "sound/" + name,
            .source = file,
            .fingerprint = Fingerprint().Add(kSoundRecipe).Add(text).Hex(),
            .outputs = {wav},
            .run = [=] {
                // A voice's name contains slashes, so its file lies in subfolders of the sounds
                // folder, which have to exist before the write.
                std::filesystem::create_directories(wav.parent_path());
                const std::vector<float> samples = RenderSoundEffect(text, file.generic_string());
                WriteOrThrow(wav, EncodeWav(samples, kEffectSampleRate));
                // Each sample counts as one tick of the rate, so half as many samples as
                // kEffectSampleRate reads as 500 ms.
                return fmt::format("{:.0f} ms", 1000.0 * static_cast<double>(samples.size()) / kEffectSampleRate);
            },
        });
    }
    const std::string encoder = VideoEncoderVersion();
    // Videos go first, longest first: the ending alone takes as long as several pieces of music.
    std::vector<std::pair<int, const VideoSource*>> byFrames;
    for (const VideoSource& video : sources.videos) {
        // The pointers lead into sources.videos, which is const and outlives this function's use
        // of them; the closures below copy what they need and keep no pointer.
        byFrames.emplace_back(-ParseVideoRecipe(ReadOrThrow(sources.root / video.file), "").Frames(), &video);
    }
    // Compares the frame counts alone, so that the order does not come to depend on where the
    // sources happen to lie in memory.
    std::sort(byFrames.begin(), byFrames.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Step> videoSteps;
    for (const auto& [frames, source] : byFrames) {
        const VideoSource& video = *source;
        const std::string text = ReadOrThrow(sources.root / video.file);
        // Just the last part of the key names the file: a key a/b/intro gives intro.webm.
        // PlanPacks derives the same name when it collects the videos.
        const std::filesystem::path webm = paths.video / (std::filesystem::path(video.key).filename().string() + ".webm");
        videoSteps.push_back({
            .name = video.key,
            .source = video.file,
            .fingerprint = Fingerprint().Add(kVideoRecipe).Add(encoder).Add(text).Hex(),
            .outputs = {webm},
            .run = [=] {  // a failed step is blamed on its source already
                const VideoRecipe recipe = ParseVideoRecipe(text, "");
                const std::string bytes = RenderVideo(recipe, "");
                WriteOrThrow(webm, bytes);
                return fmt::format("{} x {}, {} frames, {:.1f} MB", recipe.width, recipe.height, recipe.Frames(), bytes.size() / 1048576.0);
            },
        });
    }
    // The videos are gathered in a list of their own and put in front here, which keeps their
    // longest-first order ahead of the music.
    steps.insert(steps.begin(), videoSteps.begin(), videoSteps.end());
    const std::string renderer = SvgRendererVersion();
    for (const ArtSource& picture : sources.art) {
        const std::string text = ReadOrThrow(sources.root / picture.file);
        const std::filesystem::path png = paths.art / (picture.key + ".png");
        steps.push_back({
            .name = "art/" + picture.key,
            .source = picture.file,
            .fingerprint = Fingerprint().Add(kArtRecipe).Add(renderer).Add(text).Hex(),
            .outputs = {png},
            .run = [=] {  // a failed step is blamed on its source already
                // CheckSvg supplies the size for the message and throws on an unusable picture
                // before anything is written.
                const SvgSize size = CheckSvg(text, "");
                WriteOrThrow(png, RenderSvgToPng(text, ""));
                return fmt::format("{} x {}", size.width, size.height);
            },
        });
    }
    return steps;
}

struct PackPlan {
    std::string path;  // relative to OUT, "packs/NAME.zvpk"
    std::vector<PackEntry> entries;
};

// Reads the rendered files from disk, so it may run only after the steps have finished; a missing
// one throws. The core pack is always planned, while the music, files, video and art packs are
// dropped when they have no entries.
std::vector<PackPlan> PlanPacks(const Sources& sources, const Paths& paths) {
    std::vector<PackPlan> packs;
    std::set<std::string> trackScores;
    for (const TrackSource& track : sources.tracks) {
        // The pack is named after the folder that holds the track's file, so songs/abc/track.json
        // would give packs/track_abc.zvpk.
        PackPlan pack{.path = fmt::format("packs/track_{}.zvpk", track.file.parent_path().filename().string())};
        pack.entries.push_back({track.address + "/music", kOpusType, ReadOrThrow(paths.music / (track.score + ".opus"))});
        pack.entries.push_back({track.address + "/preview", kOpusType, ReadOrThrow(paths.music / (track.score + ".preview.opus"))});
        for (const ChartSource& chart : track.charts) pack.entries.push_back({chart.key, kChartType, ReadOrThrow(sources.root / chart.file)});
        // A score that ships in a track's pack is remembered here, so the music pack below leaves
        // it out and does not carry the same audio a second time.
        trackScores.insert(track.score);
        packs.push_back(std::move(pack));
    }
    PackPlan core{.path = "packs/core.zvpk"};
    for (const auto& [key, record] : sources.records) core.entries.push_back({key, kJsonType, record.dump(1) + "\n"});
    for (const auto& [name, file] : sources.sounds) {
        // A voice ships under its own path (character/voice/...); every other sound under sounds/.
        const std::string key = name.find('/') == std::string::npos ? "sounds/" + name : name;
        core.entries.push_back({key, kWavType, ReadOrThrow(paths.sounds / (name + ".wav"))});
    }
    packs.push_back(std::move(core));
    PackPlan music{.path = "packs/music.zvpk"};
    for (const auto& [name, file] : sources.scores) {
        if (trackScores.contains(name)) continue;
        music.entries.push_back({"music/" + name, kOpusType, ReadOrThrow(paths.music / (name + ".opus"))});
        music.entries.push_back({"music/" + name + "/preview", kOpusType, ReadOrThrow(paths.music / (name + ".preview.opus"))});
    }
    if (!music.entries.empty()) packs.push_back(std::move(music));
    PackPlan files{.path = "packs/files.zvpk"};
    for (const FileSource& file : sources.files) files.entries.push_back({file.key, file.type, ReadOrThrow(sources.root / file.file)});
    if (!files.entries.empty()) packs.push_back(std::move(files));
    PackPlan videos{.path = "packs/video.zvpk"};
    for (const VideoSource& video : sources.videos) {
        const std::string name = std::filesystem::path(video.key).filename().string();
        videos.entries.push_back({video.key, kWebmType, ReadOrThrow(paths.video / (name + ".webm"))});
    }
    if (!videos.entries.empty()) packs.push_back(std::move(videos));
    PackPlan art{.path = "packs/art.zvpk"};
    for (const ArtSource& picture : sources.art) art.entries.push_back({picture.key, kPngType, ReadOrThrow(paths.art / (picture.key + ".png"))});
    if (!art.entries.empty()) packs.push_back(std::move(art));
    // The catalog lists packs in this order and its version is a hash of that text, so a fixed
    // order keeps the version from changing when the sources are merely listed differently.
    std::sort(packs.begin(), packs.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    return packs;
}

// Writes a pack unless the file already holds exactly these bytes, so an unchanged pack keeps its time stamp.
bool WritePackIfChanged(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code error;
    // Comparing sizes first avoids reading a file that must differ anyway. If either query fails,
    // the test does not hold and the pack is written.
    if (std::filesystem::exists(path, error) && std::filesystem::file_size(path, error) == bytes.size()) {
        // An unreadable file gives an empty optional, which equals no string, so it is written
        // anew.
        if (ReadWholeFile(path) == bytes) return false;
    }
    WriteOrThrow(path, bytes);
    return true;
}

// Renders and stamps of sources that are gone, so the work folder does not grow without end.
void RemoveStaleWork(const Paths& paths, const std::vector<Step>& steps) {
    std::set<std::filesystem::path> keep;
    for (const Step& step : steps) {
        // Paths are compared by their text, so the kept ones must be put together from the same
        // folders that are listed below.
        keep.insert(paths.stamps / (step.name + ".stamp"));
        keep.insert(step.outputs.begin(), step.outputs.end());
    }
    std::error_code error;
    for (const std::filesystem::path& folder : {paths.music, paths.sounds, paths.video, paths.stamps / "music", paths.stamps / "sound",
                                                paths.stamps / "video"}) {
        // A kind of content that was never built has no folder yet, and directory_iterator would
        // throw on it.
        if (!std::filesystem::is_directory(folder, error)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.is_regular_file() && !keep.contains(entry.path())) std::filesystem::remove(entry.path(), error);
        }
    }
    // Pictures sit in folders of their keys; emptied folders go too, deepest first.
    for (const std::filesystem::path& folder : {paths.art, paths.stamps / "art"}) {
        if (!std::filesystem::is_directory(folder, error)) continue;
        std::vector<std::filesystem::path> folders;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            // Folders are collected now and removed after the walk, since a folder can be judged
            // empty only once its stale files are gone.
            if (entry.is_directory()) folders.push_back(entry.path());
            else if (entry.is_regular_file() && !keep.contains(entry.path())) std::filesystem::remove(entry.path(), error);
        }
        // Sorting through reverse iterators gives descending order, in which a child precedes its
        // parent: a/b/c, a/b, a. Once a/b/c is removed, a/b may be empty in its turn when the loop
        // reaches it.
        std::sort(folders.rbegin(), folders.rend());
        for (const auto& empty : folders) {
            if (std::filesystem::is_empty(empty, error)) std::filesystem::remove(empty, error);
        }
    }
}

// Removes packs and catalogs that this build did not produce. The names in keep are relative to
// OUT with forward slashes, like PackPlan::path. Other files directly in OUT, such as
// content.json, are left alone.
void RemoveStale(const std::filesystem::path& out, const std::set<std::string>& keep) {
    std::error_code error;
    for (const std::filesystem::path& folder : {out, out / "packs"}) {
        if (!std::filesystem::is_directory(folder, error)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (!entry.is_regular_file()) continue;
            const std::string relative = std::filesystem::relative(entry.path(), out).generic_string();
            const bool ours = relative.starts_with("packs/") || relative.starts_with("catalog_D");
            if (ours && !keep.contains(relative)) std::filesystem::remove(entry.path(), error);
        }
    }
}

}  // namespace

// The order matters: steps run before their files are packed, packs are complete before the
// catalog describes them, and old files go last.
BuildSummary Build(const BuildOptions& options) {
    const Sources sources = ReadSources(options.assets, options.checkChart);
    const Paths paths(options.out);
    BuildSummary summary;
    const std::vector<Step> steps = PlanSteps(sources, options, paths);
    summary.steps = RunSteps(steps, paths.stamps, options.jobs, options.progress);
    RemoveStaleWork(paths, steps);

    Json packsJson = Json::object();
    Json assetsJson = Json::object();
    Json checksums = Json::object();
    Json labelled = Json::array();
    // Json here keeps the order of insertion, so the assets are collected in a map first and enter
    // the catalog sorted by key, whichever pack they come from.
    std::map<std::string, Json> assetEntries;
    std::set<std::string> keep;
    for (PackPlan& plan : PlanPacks(sources, paths)) {
        // The entries are moved out of the plan, so from here on only its path may be used.
        const PackImage image = MakePack(std::move(plan.entries));
        if (WritePackIfChanged(options.out / plan.path, image.bytes)) {
            ++summary.packsWritten;
            if (options.progress) options.progress(fmt::format("packed {} ({:.1f} MB)", plan.path, image.bytes.size() / 1048576.0));
        }
        // Computed for unchanged packs too, because the catalog is put together in full on every
        // build.
        const std::uint32_t crc = Crc32(image.bytes);
        packsJson[plan.path] = {{"size", image.bytes.size()}, {"crc32", crc}, {"labels", Json::array({kDownloadLabel})},
                                {"dependencies", Json::array()}};
        checksums[std::filesystem::path(plan.path).filename().string()] = crc;
        labelled.push_back(plan.path);
        keep.insert(plan.path);
        for (const PackIndexEntry& entry : image.index) {
            assetEntries[entry.key] = {{"pack", plan.path}, {"type", entry.type}, {"offset", entry.offset},
                                       {"size", entry.size}, {"crc32", entry.crc32}};
        }
        ++summary.packs;
    }
    for (auto& [key, entry] : assetEntries) assetsJson[key] = std::move(entry);
    summary.assets = static_cast<int>(assetEntries.size());

    Json body = {{"format", kCatalogFormat}, {"labels", {{kDownloadLabel, labelled}}}, {"packs", packsJson}, {"assets", assetsJson}};
    // The version follows from the content, so equal content keeps its catalog file name and changed content gets
    // a new one that no device has cached.
    const std::string digest = Fingerprint().Add(body.dump()).Hex();
    // The first eight hex digits make a 32-bit number, whose top bit is then cleared: ffffffff
    // becomes 2147483647 and 80000001 becomes 1.
    summary.catalogVersion = static_cast<int>(std::stoul(digest.substr(0, 8), nullptr, 16) & kVersionMask);
    // The catalog is assembled again rather than extended, so that the version stands right after
    // the format; the format is then skipped in the copy.
    Json catalog = {{"format", kCatalogFormat}, {"version", summary.catalogVersion}};
    for (auto& [key, value] : body.items()) {
        if (key != "format") catalog[key] = value;
    }
    const std::string catalogName = fmt::format("catalog_D{}.json", summary.catalogVersion);
    keep.insert(catalogName);
    WritePackIfChanged(options.out / catalogName, catalog.dump(1) + "\n");
    WritePackIfChanged(options.out / "checksums.json", checksums.dump(1) + "\n");
    const Json content = {{"version", summary.catalogVersion}, {"catalog", catalogName}, {"checksum", "checksums.json"}};
    // Written after the packs, the catalog and the checksums, so the files it names are already in
    // place. The previous catalog is removed only after this, so content.json does not point at a
    // deleted file in between.
    WritePackIfChanged(options.out / "content.json", content.dump(1) + "\n");
    RemoveStale(options.out, keep);
    return summary;
}

}  // namespace zv::packs
