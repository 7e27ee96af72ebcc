/*
 * Reads the asset folders into one Sources value. Scores, sounds, pictures and video recipes are
 * parsed or rendered once and the result is dropped, so that their errors surface here. The
 * readers in the anonymous namespace add a fault for a bad item and go on to the next, and
 * ReadSources throws once at the end. Items are stored by key with their path relative to the
 * assets folder. ReadFiles has to run before ReadArt and ReadVideos, since both compare their keys
 * with sources.files.
 */
#include "packs/build/sources.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "base/durable_file.h"
#include "packs/art/svg_picture.h"
#include "packs/build/source_readers.h"
#include "packs/music/score.h"
#include "packs/sound/sound_effect.h"
#include "packs/video/abstract_video.h"

namespace zv::packs {
namespace {

// Media types by file extension, for the files/ folder.
const std::map<std::string, std::string, std::less<>>& MediaTypes() {
    // The keys keep the leading dot because path::extension() returns it. Lookups are
    // case-sensitive, so ".PNG" is not found.
    static const std::map<std::string, std::string, std::less<>> types = {
        {".png", "image/png"},  {".webp", "image/webp"},  {".svg", "image/svg+xml"},   {".json", "application/json"},
        {".txt", "text/plain"}, {".csv", "text/csv"},     {".xml", "application/xml"}, {".ogg", "audio/ogg"},
        {".opus", "audio/ogg"}, {".wav", "audio/wav"},    {".webm", "video/webm"},     {".ttf", "font/ttf"},
        {".otf", "font/otf"},   {".story", "text/plain"},
    };
    return types;
}

// Looks at files directly in `folder`, not in subfolders. A missing folder yields an empty list,
// not a fault.
std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder, std::string_view extension) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) return files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == extension) files.push_back(entry.path());
    }
    // Directory iteration has no defined order; sorting keeps results and faults in the same order
    // from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

// An empty name, an uppercase letter, a dot or a slash fails: "boss.v2.score" has the stem
// "boss.v2" and is refused.
bool IsPlainName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

void ReadScores(Sources& sources, FaultList& faults) {
    for (const auto& path : FilesIn(sources.root / "music", ".score")) {
        const std::filesystem::path relative = std::filesystem::relative(path, sources.root);
        const std::string name = path.stem().string();
        if (!IsPlainName(name)) {
            faults.Add(relative, "score names use a-z, 0-9, '_' and '-'");
            continue;
        }
        const std::optional<std::string> text = ReadWholeFile(path);
        if (!text) {
            faults.Add(relative, "cannot be read");
            continue;
        }
        try {
            (void)music::ParseScore(*text, relative.generic_string());
            // Reached only when ParseScore has returned, so the map holds just the scores that
            // parse. Only a ScoreError becomes a fault here; another exception would leave
            // ReadSources at once.
            sources.scores[name] = relative;
        } catch (const music::ScoreError& error) {
            faults.Add(relative, error.what());
        }
    }
}

// One sound effect: rendered once to check it, then listed under `name`.
void ReadSound(Sources& sources, FaultList& faults, const std::filesystem::path& path, const std::string& name) {
    const std::filesystem::path relative = std::filesystem::relative(path, sources.root);
    const std::optional<std::string> text = ReadWholeFile(path);
    if (!text) {
        faults.Add(relative, "cannot be read");
        return;
    }
    // Any std::exception from the rendering is charged to this file, and the sound is then left
    // out of the map.
    try {
        (void)RenderSoundEffect(*text, relative.generic_string());
        sources.sounds[name] = relative;
    } catch (const std::exception& error) {
        faults.Add(relative, error.what());
    }
}

// Works in two passes: first the flat folder, where FilesIn does not descend, then the voice tree.
// Names from the two cannot clash, since a voice's name contains slashes and IsPlainName refuses
// them in the others.
void ReadSounds(Sources& sources, FaultList& faults) {
    for (const auto& path : FilesIn(sources.root / "sounds", ".sfx")) {
        const std::string name = path.stem().string();
        if (!IsPlainName(name)) {
            faults.Add(std::filesystem::relative(path, sources.root), "sound names use a-z, 0-9, '_' and '-'");
            continue;
        }
        ReadSound(sources, faults, path, name);
    }
    // The characters' voices: sounds/character/voice/CHARACTER/SKIN/ID.sfx ships as character/voice/CHARACTER/SKIN/ID.
    const std::filesystem::path voices = sources.root / "sounds" / "character" / "voice";
    // The error_code overload gives false for a missing folder instead of throwing, so having no
    // voices is accepted.
    std::error_code error;
    if (!std::filesystem::is_directory(voices, error)) return;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(voices)) {
        if (entry.is_regular_file() && entry.path().extension() == ".sfx") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        std::filesystem::path key = std::filesystem::relative(path, sources.root / "sounds");
        key.replace_extension();
        // Iterating a path yields its parts without the slashes; testing the key as a whole would
        // always fail on '/'.
        const bool plain = std::all_of(key.begin(), key.end(),
                                       [](const std::filesystem::path& part) { return IsPlainName(part.string()); });
        if (!plain) {
            faults.Add(std::filesystem::relative(path, sources.root), "voice paths use a-z, 0-9, '_' and '-'");
            continue;
        }
        ReadSound(sources, faults, path, key.generic_string());
    }
}

// Lists each file under its path without the extension, with the media type that its extension
// maps to. The contents are not opened, and names are not held to IsPlainName.
void ReadFiles(Sources& sources, FaultList& faults) {
    const std::filesystem::path folder = sources.root / "files";
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) return;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const std::filesystem::path relative = std::filesystem::relative(entry.path(), sources.root);
        const auto type = MediaTypes().find(entry.path().extension().string());
        if (type == MediaTypes().end()) {
            faults.Add(relative, "has a file type the game cannot load");
            continue;
        }
        // files/ui/logo.png gets the key "ui/logo", while `relative` stays "files/ui/logo.png" for
        // the faults.
        std::filesystem::path key = std::filesystem::relative(entry.path(), folder);
        key.replace_extension();
        sources.files.push_back({key.generic_string(), relative, type->second});
    }
    // Dropping the extension can make two files meet: theme.ogg and theme.opus both become
    // "theme". Sorting puts equal keys side by side, so comparing neighbours finds them; three
    // files with one key give two faults. The entries stay in the list, but the fault makes
    // ReadSources throw before anyone receives it.
    std::sort(sources.files.begin(), sources.files.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    for (std::size_t i = 1; i < sources.files.size(); ++i) {
        if (sources.files[i].key == sources.files[i - 1].key) {
            faults.Add(sources.files[i].file, fmt::format("key '{}' is also taken by {}", sources.files[i].key,
                                                          sources.files[i - 1].file.generic_string()));
        }
    }
}

// art/: every SVG becomes a picture under its path without the extension. Notes beside them (.md) are skipped.
void ReadArt(Sources& sources, FaultList& faults) {
    const std::filesystem::path folder = sources.root / "art";
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) return;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const std::filesystem::path relative = std::filesystem::relative(entry.path(), sources.root);
        const std::string extension = entry.path().extension().string();
        // Has to come before the SVG test, which would report the notes as faults.
        if (extension == ".md") continue;
        if (extension != ".svg") {
            faults.Add(relative, "art/ holds SVG pictures only");
            continue;
        }
        const std::optional<std::string> text = ReadWholeFile(entry.path());
        if (!text) {
            faults.Add(relative, "cannot be read");
            continue;
        }
        try {
            (void)CheckSvg(*text, "");  // the fault names the file
        } catch (const std::exception& refused) {
            faults.Add(relative, refused.what());
            continue;
        }
        std::filesystem::path key = std::filesystem::relative(entry.path(), folder);
        key.replace_extension();
        // The special tracks' addresses start with a slash ("/special/calibration"), and so do their pictures' keys.
        const std::string name = key.generic_string();
        // Only a leading "special/" gets the slash; a key such as "s/special/cover" stays as it
        // is.
        sources.art.push_back({name.starts_with("special/") ? "/" + name : name, relative});
    }
    // Sorted once the slash is in place, so the order follows the final keys. Two pictures cannot
    // share a key, as all have the same extension.
    std::sort(sources.art.begin(), sources.art.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    // A clash arises when art/s/nwad/cover.svg and files/s/nwad/cover.png both claim
    // "s/nwad/cover".
    std::set<std::string> fileKeys;
    for (const FileSource& file : sources.files) fileKeys.insert(file.key);
    for (const ArtSource& picture : sources.art) {
        if (fileKeys.contains(picture.key))
            faults.Add(picture.file, fmt::format("key '{}' is also taken by a file under files/", picture.key));
    }
}

// video/: every recipe becomes the video video/NAME.
void ReadVideos(Sources& sources, FaultList& faults) {
    // A file files/video/w4t.webm already has the key "video/w4t" that the recipe video/w4t.video
    // would take. Two recipes cannot clash, since they share one folder and one extension.
    std::set<std::string> taken;
    for (const FileSource& file : sources.files) taken.insert(file.key);
    for (const auto& path : FilesIn(sources.root / "video", ".video")) {
        const std::filesystem::path relative = std::filesystem::relative(path, sources.root);
        const std::string name = path.stem().string();
        if (!IsPlainName(name)) {
            faults.Add(relative, "video names use a-z, 0-9, '_' and '-'");
            continue;
        }
        const std::optional<std::string> text = ReadWholeFile(path);
        if (!text) {
            faults.Add(relative, "cannot be read");
            continue;
        }
        try {
            (void)ParseVideoRecipe(*text, "");  // the fault names the file
        } catch (const std::exception& refused) {
            faults.Add(relative, refused.what());
            continue;
        }
        const std::string key = "video/" + name;
        if (taken.contains(key))
            faults.Add(relative, fmt::format("key '{}' is also taken by a file under files/", key));
        sources.videos.push_back({key, relative});
    }
}

}  // namespace

// `file` is relative to sources.root, and faults name it the same way. Only reading and syntax are
// checked; what the JSON holds is left to the caller. Object members keep their order from the
// file, as ordered_json does.
std::optional<nlohmann::ordered_json> ReadJsonFile(const Sources& sources, const std::filesystem::path& file,
                                                   FaultList& faults) {
    const std::optional<std::string> text = ReadWholeFile(sources.root / file);
    if (!text) {
        faults.Add(file, "cannot be read");
        return std::nullopt;
    }
    try {
        // The library uses one parse_error type for json and ordered_json, so the handler below
        // covers this call.
        return nlohmann::ordered_json::parse(*text);
    } catch (const nlohmann::json::parse_error& error) {
        faults.Add(file, fmt::format("is not valid JSON: {}", error.what()));
        return std::nullopt;
    }
}

Sources ReadSources(const std::filesystem::path& assets, const ChartCheck& checkChart) {
    Sources sources;
    sources.root = assets;
    FaultList faults;
    std::error_code error;
    if (!std::filesystem::is_directory(assets, error)) {
        // The fault just added makes ThrowIfAny throw, so no reader runs. Without this check a
        // mistyped path would pass the readers above as a set of empty folders.
        faults.Add(assets, "is not a folder");
        faults.ThrowIfAny();
    }
    ReadScores(sources, faults);
    ReadSounds(sources, faults);
    ReadFiles(sources, faults);
    ReadArt(sources, faults);
    ReadVideos(sources, faults);
    ReadTracks(sources, faults, checkChart);
    ReadCatalogue(sources, faults);
    // A bad item in one family does not keep the later readers from running, so this throw carries
    // the faults of them all.
    faults.ThrowIfAny();
    return sources;
}

}  // namespace zv::packs
