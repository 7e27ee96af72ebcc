// The backend's own keys: the request key that its clients share and the key that signs file addresses.
// Made at random on the first start in a data folder and kept there, readable by the owner only.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

#include "online/wire/cipher.h"

namespace zv::server {

struct Secrets {
    wire::RequestKey requestKey;
    std::array<std::uint8_t, 32> signingKey{};
};

// Reads DIR/secrets.json, or makes it when absent. A file that exists but cannot be read is reported, not replaced.
[[nodiscard]] std::variant<Secrets, std::string> LoadOrCreateSecrets(const std::filesystem::path& dataDir);

// Writes `bytes` durably to `path` with owner-only permissions from the first byte on.
[[nodiscard]] std::optional<std::string> WritePrivateFile(const std::filesystem::path& path, std::string_view bytes);

// Lowercase hex of a SHA-256 digest: how tokens are kept.
[[nodiscard]] std::string HashToken(std::string_view token);

// A fresh random token of `bytes` random bytes, as hex.
[[nodiscard]] std::string RandomToken(std::size_t bytes = 32);

// HMAC-SHA-256 of `message`, as hex.
[[nodiscard]] std::string Sign(const Secrets& secrets, std::string_view message);

// Compares without leaking where the texts differ.
[[nodiscard]] bool SameSecret(std::string_view a, std::string_view b);

}  // namespace zv::server
