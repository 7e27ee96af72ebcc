/*
 * Turns battle messages into text frames and back. BattleEnvelope writes the JSON, SealBattleFrame
 * enciphers it and encodes the result as Base64, and OpenBattleFrame undoes both steps. A frame
 * that cannot be opened gives an empty optional.
 */
#include "online/wire/battle_frame.h"

#include <nlohmann/json.hpp>
#include <openssl/rand.h>

#include <algorithm>
#include <stdexcept>

#include "online/wire/cipher.h"
#include "online/wire/headers.h"

namespace zv::wire {
namespace {

// The key's characters are used as they are, not read as hex: 'a' becomes the byte 0x61. The copy
// fits because a BattleKey holds 16 characters, the same number as kKeySize.
RequestKey AesKey(const BattleKey& key) {
    std::array<std::uint8_t, kKeySize> bytes{};
    std::copy(key.Text().begin(), key.Text().end(), bytes.begin());
    return RequestKey(bytes);
}

bool KeyCharacter(char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9'); }

}  // namespace

std::optional<BattleKey> BattleKey::FromText(std::string_view text) {
    if (text.size() != kBattleKeyLength || !std::all_of(text.begin(), text.end(), KeyCharacter)) return std::nullopt;
    return BattleKey(std::string(text));
}

BattleKey BattleKey::Random() {
    static constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::array<unsigned char, kBattleKeyLength> noise{};
    if (RAND_bytes(noise.data(), static_cast<int>(noise.size())) != 1) throw std::runtime_error("no random bytes");
    std::string text;
    // 252 is the largest multiple of 36 below 256: values above it are redrawn so every character is as likely.
    for (unsigned char byte : noise) {
        while (byte >= 252) RAND_bytes(&byte, 1);
        // The byte is now at most 251, so seven byte values lead to each character. For example,
        // 251 % 36 is 35, which is '9'.
        text.push_back(kAlphabet[byte % kAlphabet.size()]);
    }
    return BattleKey(std::move(text));
}

std::string SealBattleFrame(const BattleKey& key, std::string_view plain) {
    return Base64Encode(Seal(AesKey(key), plain));
}

std::optional<std::string> OpenBattleFrame(const BattleKey& key, std::string_view frame) {
    const auto sealed = Base64Decode(frame);
    // The least is 32 bytes, the vector and one block. Open also checks that the rest is whole
    // blocks.
    if (!sealed || sealed->size() < kIvSize + kBlockSize) return std::nullopt;
    return Open(AesKey(key), *sealed);
}

std::string NewNonce() {
    std::array<unsigned char, 16> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) throw std::runtime_error("no random bytes");
    // The high half of byte 6 becomes the version, 4: 0xB7 turns into 0x47. In byte 8 the top two
    // bits become 10, so 0xFF turns into 0xBF and that group starts with 8, 9, a or b.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
        text.push_back(kHex[bytes[i] >> 4]);
        text.push_back(kHex[bytes[i] & 0x0F]);
    }
    return text;
}

std::string BattleEnvelope(std::string_view action, std::int64_t unixSeconds, const nlohmann::ordered_json& data,
                           std::string_view nonce) {
    nlohmann::ordered_json envelope;
    envelope["action"] = action;
    envelope["timestamp"] = unixSeconds;
    // Anything but an object, null included, is sent as {}, so the receiver finds an object under
    // "data" in every message.
    envelope["data"] = data.is_object() ? data : nlohmann::ordered_json::object();
    envelope["nonce"] = nonce;
    return envelope.dump();
}

}  // namespace zv::wire
