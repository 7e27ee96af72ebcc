// Packs as the game meets them: a catalog and a pack file from outside. The first two bytes (little-endian) give
// the length of the catalog text, the rest is the pack. The pack's index either reads or is refused; a catalog that
// parses has every asset read from that pack on disk, and an asset that comes back is exactly its slice of the
// pack with the checksum the catalog gives.
#include <unistd.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/clock.h"
#include "engine/assets/assets.h"
#include "engine/assets/catalog.h"
#include "engine/scene/world.h"
#include "packs/build/pack_file.h"

namespace {

struct Rig {
    zv::SteadyClock clock;
    zv::World world{clock};
    zv::Assets assets{world};
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zv-fuzz-packs-" + std::to_string(::getpid()));
    Rig() { std::filesystem::create_directories(folder / "packs"); }
    ~Rig() { std::filesystem::remove_all(folder); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Rig rig;
    if (size < 2) return 0;
    const std::size_t catalogBytes = std::min<std::size_t>(data[0] | (std::size_t{data[1]} << 8), size - 2);
    const std::string_view catalogText(reinterpret_cast<const char*>(data + 2), catalogBytes);
    const std::string_view pack(reinterpret_cast<const char*>(data + 2 + catalogBytes), size - 2 - catalogBytes);

    try {
        for (const auto& entry : zv::packs::ReadPackIndex(pack)) {
            if (entry.offset > pack.size() || entry.size > pack.size() - entry.offset) std::abort();
        }
    } catch (const std::runtime_error&) {
    }

    zv::Catalog catalog;
    if (zv::Catalog::Parse(catalogText, catalog)) return 0;
    {
        std::ofstream out(rig.folder / "packs/p.zvpk", std::ios::binary | std::ios::trunc);
        out.write(pack.data(), static_cast<std::streamsize>(pack.size()));
    }
    const auto keys = catalog.KeysWithPrefix("");
    rig.assets.SetCatalog(std::move(catalog), rig.folder);
    for (const std::string& key : keys) {
        const auto bytes = rig.assets.ReadNow(key);
        if (!bytes) continue;
        const zv::CatalogEntry& entry = *rig.assets.GetCatalog().Find(key);
        if (entry.pack != "packs/p.zvpk" || entry.offset > pack.size() || bytes->size() != entry.size ||
            pack.substr(entry.offset, entry.size) != *bytes)
            std::abort();
        const auto crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(bytes->data()), static_cast<uInt>(bytes->size())));
        if (crc != entry.crc32) std::abort();
    }
    return 0;
}
