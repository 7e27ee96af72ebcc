/*
 * Computes the checksum one byte at a time from a table built at compile time.
 */
#include "online/wire/crc32.h"

#include <array>

namespace zv::wire {
namespace {

constexpr std::uint32_t kReflectedPolynomial = 0xEDB88320u;

constexpr std::array<std::uint32_t, 256> MakeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) c = (c & 1u) ? kReflectedPolynomial ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr auto kTable = MakeTable();

}  // namespace

std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc) {
    // Undoes the inversion that ended the previous call, which is what lets a checksum continue
    // across pieces. Empty input returns crc unchanged.
    crc = ~crc;
    for (const char ch : bytes) crc = kTable[(crc ^ static_cast<std::uint8_t>(ch)) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

}  // namespace zv::wire
