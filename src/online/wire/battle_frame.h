// The live battle's frames, both ways: Base64 of a fresh 16-byte vector followed by AES-128-CBC (PKCS7) of one
// compact JSON object. The same sealing wraps the body of an opponent report.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zv::wire {

inline constexpr std::size_t kBattleKeyLength = 16;

// The frame key: 16 characters of lower-case letters and digits, whose bytes are the AES key. A setting that the
// game and the battle service share.
class BattleKey {
public:
    [[nodiscard]] static std::optional<BattleKey> FromText(std::string_view text);
    [[nodiscard]] static BattleKey Random();
    [[nodiscard]] const std::string& Text() const { return text_; }

private:
    explicit BattleKey(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

[[nodiscard]] std::string SealBattleFrame(const BattleKey& key, std::string_view plain);
// The plain text, or nothing when the frame is not Base64, too short, or does not decipher.
[[nodiscard]] std::optional<std::string> OpenBattleFrame(const BattleKey& key, std::string_view frame);

// A random (version 4) UUID in lower case, 8-4-4-4-12.
[[nodiscard]] std::string NewNonce();

// A client message: {"action", "timestamp", "data", "nonce"}, in that order.
[[nodiscard]] std::string BattleEnvelope(std::string_view action, std::int64_t unixSeconds,
                                         const nlohmann::ordered_json& data, std::string_view nonce);

}  // namespace zv::wire
