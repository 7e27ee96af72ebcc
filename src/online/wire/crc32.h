// The CRC-32 of ISO-HDLC (IEEE 802.3; the one zlib and PNG use), which the checksum document of the packs holds.
#pragma once

#include <cstdint>
#include <string_view>

namespace zv::wire {

// Continues `crc` over `bytes`; start with 0. Feeding a file in pieces gives the same value as feeding it whole.
[[nodiscard]] std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc = 0);

}  // namespace zv::wire
