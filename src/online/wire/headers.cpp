/*
 * Gathers the text side of a backend call: building the list of request headers, looking up reply
 * headers, and Base64 in both directions. The functions keep no state between calls. The encoder
 * and decoder share one alphabet, in which a character's position is its value.
 */
#include "online/wire/headers.h"

#include <array>
#include <cctype>

namespace zv::wire {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The '=' sign is not in the alphabet and gives -1, so Base64Decode refuses it wherever it does
// not count as padding.
int Sextet(char c) {
    const auto at = kAlphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

}  // namespace

HeaderList RequestHeaders(const ClientHeaders& client) {
    // A field that is not set still sends its header, with an empty value.
    return {
        {std::string(header::kLanguage), client.language},
        {std::string(header::kGameVersion), client.gameVersion},
        {std::string(header::kGameBuild), client.gameBuild},
        {std::string(header::kApiVersion), std::to_string(kApiVersion)},
        {std::string(header::kPlatform), std::string(kPlatform)},
        {std::string(header::kDeviceId), client.deviceId},
        {std::string(header::kSession), client.session},
        {std::string(header::kUid), client.uid},
    };
}

bool HeaderNameEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The casts are needed because tolower is undefined for negative values, which a plain
        // char above 127 can have.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::optional<std::string> FindHeader(const HeaderList& headers, std::string_view name) {
    for (const auto& [key, value] : headers) {
        // Stops at the first match. A caller that wants every value of a repeated header, as
        // kBanMessage may be, has to walk the list itself.
        if (HeaderNameEquals(key, name)) return value;
    }
    return std::nullopt;
}

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    // Four characters for each group of three bytes, a partial one included: 4 bytes need (4 + 2)
    // / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        std::uint32_t group = static_cast<std::uint8_t>(bytes[i]) << 16;
        if (left > 1) group |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
        if (left > 2) group |= static_cast<std::uint8_t>(bytes[i + 2]);
        out.push_back(kAlphabet[(group >> 18) & 63]);
        out.push_back(kAlphabet[(group >> 12) & 63]);
        // Missing bytes count as zero bits in the group and show up as '='. "Ma" makes the group
        // 0x4D6100, whose values 19, 22 and 4 give "TWE=".
        out.push_back(left > 1 ? kAlphabet[(group >> 6) & 63] : '=');
        out.push_back(left > 2 ? kAlphabet[group & 63] : '=');
    }
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    // Empty text passes this test and decodes to an empty string, not to nothing.
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        std::array<int, 4> s{};
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + k];
            // Padding counts only in the last two places of the last group, so "T===" fails at its
            // second character.
            if (c == '=' && last && k >= 2) {
                ++padding;
                s[k] = 0;
                continue;
            }
            if (padding > 0) return std::nullopt;  // data after padding
            s[k] = Sextet(c);
            if (s[k] < 0) return std::nullopt;
        }
        const std::uint32_t group = (s[0] << 18) | (s[1] << 12) | (s[2] << 6) | s[3];
        out.push_back(static_cast<char>((group >> 16) & 0xFF));
        // Each '=' stands for one byte less: "TWE=" has one and gives the two bytes of "Ma".
        if (padding < 2) out.push_back(static_cast<char>((group >> 8) & 0xFF));
        if (padding < 1) out.push_back(static_cast<char>(group & 0xFF));
    }
    return out;
}

}  // namespace zv::wire
