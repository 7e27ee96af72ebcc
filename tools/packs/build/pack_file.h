// The pack file: a small index and the files it carries, laid out so that the catalog can point at each one by
// offset and size. Layout, little-endian:
//   "ZVPK", u32 format (1), u32 entry count, u32 index bytes,
//   per entry: u16 key bytes, key, u16 type bytes, type, u64 offset from the file start, u64 size, u32 CRC-32,
//   then the contents, each starting on a 16-byte boundary, in index order (keys sorted).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zv::packs {

inline constexpr std::uint32_t kPackFormat = 1;

struct PackEntry {
    std::string key;   // asset key, e.g. "s/nwad/music"
    std::string type;  // media type, e.g. "audio/ogg"
    std::string bytes;
};

struct PackIndexEntry {
    std::string key;
    std::string type;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::uint32_t crc32 = 0;
};

struct PackImage {
    std::string bytes;                  // the whole file
    std::vector<PackIndexEntry> index;  // as written, keys sorted
};

// Entries in any order; the image is the same for the same set. Throws std::invalid_argument on a repeated key.
[[nodiscard]] PackImage MakePack(std::vector<PackEntry> entries);

// Reads the index back; throws std::runtime_error when the bytes are no pack or are cut short.
[[nodiscard]] std::vector<PackIndexEntry> ReadPackIndex(std::string_view bytes);

}  // namespace zv::packs
