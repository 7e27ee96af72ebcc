// The content sources under assets/, read and cross-checked: what the build turns into packs.
//   music/NAME.score           a score (see docs/music.md)
//   sounds/NAME.sfx            a hit or interface sound
//   sounds/character/voice/CHARACTER/SKIN/ID.sfx   a line of a character's voice
//   tracks/ID/track.json       one track's catalogue record; its charts beside it as DIFFICULTY.chart
//   catalogue/albums.json, story.json, skins.json, level_rewards.json, characters.json   the other records
//   files/KEY.EXT              any other asset, packed as it is under KEY
//   art/KEY.svg                a vector picture, rendered and packed as the PNG picture KEY
//   video/NAME.video           a short abstract video, rendered and packed as video/NAME
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zv::packs {

// Checks one chart text: none when it parses without warnings, else the first error or warning text.
using ChartCheck = std::function<std::optional<std::string>(const std::string& text)>;

struct ChartSource {
    std::string key;                 // "s/nwad/massive"
    std::filesystem::path file;      // relative to the assets folder
};

struct TrackSource {
    std::filesystem::path file;      // tracks/ID/track.json
    std::string address;             // "s/nwad"
    std::string score;               // name of the score under music/
    std::vector<ChartSource> charts;
    nlohmann::ordered_json record;   // the track as the catalogue ships it
};

struct FileSource {
    std::string key;
    std::filesystem::path file;
    std::string type;
};

struct ArtSource {
    std::string key;                 // "s/nwad/cover"
    std::filesystem::path file;      // art/s/nwad/cover.svg
};

struct VideoSource {
    std::string key;                 // "video/w4t"
    std::filesystem::path file;      // video/w4t.video
};

struct Sources {
    std::filesystem::path root;
    std::map<std::string, std::filesystem::path> scores;   // name -> music/NAME.score
    std::map<std::string, std::filesystem::path> sounds;   // name -> sounds/NAME.sfx (a voice's name is its path)
    std::vector<TrackSource> tracks;                       // by address
    std::vector<FileSource> files;                         // by key
    std::vector<ArtSource> art;                            // by key
    std::vector<VideoSource> videos;                       // by key
    // Catalogue records by key ("meta/songs", "meta/albums", ...), as they ship.
    std::map<std::string, nlohmann::ordered_json> records;
};

// Reads every source and checks that they agree. Throws ContentRefused listing every fault with its file.
// `checkChart` may be empty; then chart texts are only required to exist and be non-empty.
[[nodiscard]] Sources ReadSources(const std::filesystem::path& assets, const ChartCheck& checkChart);

}  // namespace zv::packs
