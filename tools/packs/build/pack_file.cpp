/*
 * Writes and reads the pack layout. MakePack sorts the entries, works out the index size and each
 * content's offset, and only then writes, because the index stands before the contents it points
 * at. ReadPackIndex walks the fields in the order MakePack wrote them, so a change on one side
 * needs the same change on the other.
 */
#include "packs/build/pack_file.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "packs/build/digest.h"

namespace zv::packs {
namespace {

constexpr std::string_view kMagic = "ZVPK";
// The magic and three u32 fields: 4 + 3 * 4 = 16.
constexpr std::size_t kHeaderBytes = 16;
constexpr std::size_t kAlignment = 16;

// Shifting keeps the layout independent of the machine's byte order: 0x0102 as a u16 goes out as
// 02 01.
template <class T>
void Put(std::string& out, T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out.push_back(static_cast<char>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xff));
}

template <class T>
T Get(std::string_view bytes, std::size_t& at) {
    if (at + sizeof(T) > bytes.size()) throw std::runtime_error("the pack is cut short");
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    at += sizeof(T);
    return static_cast<T>(value);
}

std::string GetText(std::string_view bytes, std::size_t& at) {
    const auto length = Get<std::uint16_t>(bytes, at);
    if (at + length > bytes.size()) throw std::runtime_error("the pack is cut short");
    std::string text(bytes.substr(at, length));
    at += length;
    return text;
}

// Rounds up to a multiple of 16: 61 becomes 64, and 64 stays 64.
std::size_t Aligned(std::size_t value) {
    return (value + kAlignment - 1) / kAlignment * kAlignment;
}

}  // namespace

PackImage MakePack(std::vector<PackEntry> entries) {
    std::sort(entries.begin(), entries.end(), [](const PackEntry& a, const PackEntry& b) { return a.key < b.key; });
    // Sorting has put equal keys side by side, so comparing neighbours finds every repeat.
    for (std::size_t i = 1; i < entries.size(); ++i) {
        if (entries[i].key == entries[i - 1].key)
            throw std::invalid_argument(fmt::format("asset {} is packed twice", entries[i].key));
    }
    std::size_t indexBytes = 0;
    for (const PackEntry& entry : entries) {
        // Both lengths are written as u16 below, where the cast would cut a larger value.
        if (entry.key.size() > 0xffff || entry.type.size() > 0xffff)
            throw std::invalid_argument("key or type too long");
        // Must match the fields written below. Key "s/nwad/music" (12) with type "audio/ogg" (9)
        // takes 2 + 12 + 2 + 9 + 20 = 45 bytes, so a lone entry's content starts at Aligned(16 +
        // 45) = 64.
        indexBytes += 2 + entry.key.size() + 2 + entry.type.size() + 8 + 8 + 4;
    }
    PackImage image;
    std::size_t offset = Aligned(kHeaderBytes + indexBytes);
    for (const PackEntry& entry : entries) {
        image.index.push_back({entry.key, entry.type, offset, entry.bytes.size(), Crc32(entry.bytes)});
        offset = Aligned(offset + entry.bytes.size());
    }
    std::string& out = image.bytes;
    out.reserve(offset);
    out += kMagic;
    Put<std::uint32_t>(out, kPackFormat);
    Put<std::uint32_t>(out, static_cast<std::uint32_t>(entries.size()));
    Put<std::uint32_t>(out, static_cast<std::uint32_t>(indexBytes));
    for (const PackIndexEntry& entry : image.index) {
        Put<std::uint16_t>(out, static_cast<std::uint16_t>(entry.key.size()));
        out += entry.key;
        Put<std::uint16_t>(out, static_cast<std::uint16_t>(entry.type.size()));
        out += entry.type;
        Put<std::uint64_t>(out, entry.offset);
        Put<std::uint64_t>(out, entry.size);
        Put<std::uint32_t>(out, entry.crc32);
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Zeros fill the gap up to the offset already written in the index.
        out.resize(image.index[i].offset, '\0');
        out += entries[i].bytes;
    }
    out.resize(Aligned(out.size()), '\0');
    return image;
}

std::vector<PackIndexEntry> ReadPackIndex(std::string_view bytes) {
    // substr stops at the end of the input, so fewer than four bytes are refused here too.
    if (bytes.substr(0, kMagic.size()) != kMagic) throw std::runtime_error("not a pack");
    std::size_t at = kMagic.size();
    if (Get<std::uint32_t>(bytes, at) != kPackFormat) throw std::runtime_error("unknown pack format");
    const auto count = Get<std::uint32_t>(bytes, at);
    // The index size is not used, but reading it moves `at` on to the first entry.
    Get<std::uint32_t>(bytes, at);
    std::vector<PackIndexEntry> index;
    for (std::uint32_t i = 0; i < count; ++i) {
        PackIndexEntry entry;
        entry.key = GetText(bytes, at);
        entry.type = GetText(bytes, at);
        entry.offset = Get<std::uint64_t>(bytes, at);
        entry.size = Get<std::uint64_t>(bytes, at);
        entry.crc32 = Get<std::uint32_t>(bytes, at);
        // Testing the offset first keeps the subtraction from wrapping; offset + size could
        // overflow.
        if (entry.offset > bytes.size() || entry.size > bytes.size() - entry.offset)
            throw std::runtime_error("the pack is cut short");
        index.push_back(std::move(entry));
    }
    return index;
}

}  // namespace zv::packs
