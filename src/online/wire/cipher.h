// The body cipher of every backend request and reply: a fresh 16-byte vector, then AES-128-CBC with PKCS7 padding.
// No length field and no authentication tag: the peer reads exactly this layout, so it stays as it is.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zv::wire {

inline constexpr std::size_t kKeySize = 16;
inline constexpr std::size_t kIvSize = 16;
inline constexpr std::size_t kBlockSize = 16;

using Iv = std::array<std::uint8_t, kIvSize>;

// The shared request key. Its value is a setting (32 hex digits) that the game and its backend must agree on.
class RequestKey {
public:
    explicit RequestKey(const std::array<std::uint8_t, kKeySize>& bytes) : bytes_(bytes) {}
    // Exactly 32 hex digits, either case; anything else gives nothing.
    [[nodiscard]] static std::optional<RequestKey> FromHex(std::string_view hex);
    [[nodiscard]] static RequestKey Random();
    [[nodiscard]] std::string ToHex() const;
    [[nodiscard]] const std::array<std::uint8_t, kKeySize>& Bytes() const { return bytes_; }

private:
    std::array<std::uint8_t, kKeySize> bytes_;
};

// A fresh random vector from the system's generator.
[[nodiscard]] Iv RandomIv();

// The vector followed by the cipher text of `plain`. Always at least one block of cipher text.
[[nodiscard]] std::string Seal(const RequestKey& key, std::string_view plain, const Iv& iv);
[[nodiscard]] std::string Seal(const RequestKey& key, std::string_view plain);

// The plain text of a sealed body, or nothing when it is too short, not whole blocks, or badly padded
// (which is also what a wrong key usually gives).
[[nodiscard]] std::optional<std::string> Open(const RequestKey& key, std::string_view sealed);

}  // namespace zv::wire
