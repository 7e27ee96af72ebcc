// One content build: sources in, catalog, checksum document and packs out.
//   OUT/content.json          {"version", "catalog", "checksum"}: what the backend publishes
//   OUT/catalog_DVERSION.json every asset key with its pack, offset and size; the packs with size, CRC and labels
//   OUT/checksums.json        pack file name -> CRC-32
//   OUT/packs/*.zvpk          the packs (see pack_file.h)
//   OUT/work/                 rendered audio and stamps kept between builds
#pragma once

#include <filesystem>

#include "packs/build/sources.h"
#include "packs/build/steps.h"

namespace zv::packs {

// Every pack carries this label; the title screen downloads by it.
inline constexpr const char* kDownloadLabel = "PostDownloadPack";
inline constexpr int kCatalogFormat = 1;

struct BuildOptions {
    std::filesystem::path assets;
    std::filesystem::path out;
    std::filesystem::path soundFont;
    int jobs = 1;
    ChartCheck checkChart;  // may be empty
    ProgressSink progress;  // may be empty
};

struct BuildSummary {
    StepTally steps;
    int packs = 0;
    int packsWritten = 0;  // the others were already as they would be written
    int assets = 0;
    int catalogVersion = 0;
};

// Throws ContentRefused for inconsistent sources or failed steps, std::runtime_error when the output cannot be
// written. The output is the same, byte for byte, for the same sources and sound font.
BuildSummary Build(const BuildOptions& options);

}  // namespace zv::packs
