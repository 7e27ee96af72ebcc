/*
 * Hashes build inputs and checksums byte strings; Fingerprint only gathers text in Add and hashes
 * it in Hex, which leaves the pieces in place so that more can follow.
 */
#include "packs/build/digest.h"

#include <fmt/format.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <stdexcept>

namespace zv::packs {

Fingerprint& Fingerprint::Add(std::string_view piece) {
    // The pieces "ab" and "c" are stored as "2:ab1:c", but "a" and "bc" as "1:a2:bc".
    pieces_ += fmt::format("{}:", piece.size());
    pieces_ += piece;
    return *this;
}

std::string Fingerprint::Hex() const {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(pieces_.data(), pieces_.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("SHA-256 failed");
    }
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) hex += fmt::format("{:02x}", digest[i]);
    return hex;
}

std::uint32_t Crc32(std::string_view bytes) {
    // The start value of zlib's checksum; empty input skips the loop and returns it, which is 0.
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes lengths as uInt; feed large inputs in pieces.
    constexpr std::size_t kPiece = 1u << 30;
    for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
        const std::size_t count = std::min(kPiece, bytes.size() - at);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data() + at), static_cast<uInt>(count));
    }
    return static_cast<std::uint32_t>(crc);
}

}  // namespace zv::packs
