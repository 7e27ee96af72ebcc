// The readers behind ReadSources, one per family of sources; each adds its faults and its shipped records.
#pragma once

#include "packs/build/content_error.h"
#include "packs/build/sources.h"

namespace zv::packs {

// The names that enumerated fields of the records are written with.
inline constexpr const char* kDifficultyNames[] = {"Detected", "Invaded", "Massive", "Zorvane", "Chaotic"};

void ReadTracks(Sources& sources, FaultList& faults, const ChartCheck& checkChart);
// Albums, skins, story, level rewards and characters; run after ReadTracks, since they name tracks.
void ReadCatalogue(Sources& sources, FaultList& faults);

// A JSON file, or none after adding a fault.
[[nodiscard]] std::optional<nlohmann::ordered_json> ReadJsonFile(const Sources& sources,
                                                                 const std::filesystem::path& file, FaultList& faults);

}  // namespace zv::packs
