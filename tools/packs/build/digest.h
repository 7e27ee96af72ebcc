// Fingerprints of build inputs (SHA-256) and the checksum the game verifies packs with (CRC-32 of zlib).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zv::packs {

// Accumulates any number of pieces; each piece is length-prefixed so that ("ab", "c") and ("a", "bc") differ.
class Fingerprint {
public:
    Fingerprint& Add(std::string_view piece);
    [[nodiscard]] std::string Hex() const;  // SHA-256 of the pieces, 64 hex digits

private:
    std::string pieces_;
};

[[nodiscard]] std::uint32_t Crc32(std::string_view bytes);

}  // namespace zv::packs
