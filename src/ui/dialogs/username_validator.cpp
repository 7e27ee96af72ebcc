/*
 * Checks player names character by character and decides whether the name dialog may confirm. The
 * mainland check decodes UTF-8 first and sums weights, while the plain check counts bytes, which
 * works because it accepts ASCII alone. UsernameConfirmAllowed runs the mainland check before it
 * compares the typed name with the current one.
 */
#include "ui/dialogs/username_validator.h"

#include <cstdint>
#include <vector>

namespace zv::ui {
namespace {

constexpr char32_t kIdeographFirst = 0x4E00;
constexpr char32_t kIdeographLast = 0x9FA5;
constexpr int kMinWeight = 3;
constexpr int kMaxWeight = 16;

// Code points of UTF-8 text; a malformed byte stands for itself, which no rule accepts.
std::vector<char32_t> Decode(std::string_view text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        // A stray continuation byte, an invalid lead or a sequence cut off by the end of the text
        // yields U+FFFD and advances one byte, so the loop still ends.
        if (length == 0 || i + size_t(length) > text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead: for E4 BD A0 it leaves 4, and the two
        // following bytes bring the value to 0x4F60.
        char32_t c = length == 1 ? lead : char32_t(lead & (0x7F >> length));
        for (int k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + size_t(k)]) & 0x3F);
        out.push_back(c);
        i += size_t(length);
    }
    return out;
}

bool IsLatinNameCharacter(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_';
}

bool IsIdeograph(char32_t c) { return c >= kIdeographFirst && c <= kIdeographLast; }

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c == 0x3000; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(char32_t(static_cast<unsigned char>(text.front())))) text.remove_prefix(1);
    while (!text.empty() && IsSpace(char32_t(static_cast<unsigned char>(text.back())))) text.remove_suffix(1);
    return text;
}

}  // namespace

bool UsernameValidator::ValidateChinaMainlandUsername(std::string_view username) {
    int weight = 0;
    for (char32_t c : Decode(username)) {
        if (!IsLatinNameCharacter(c) && !IsIdeograph(c)) return false;
        // Eight ideographs reach 16 and pass, nine reach 18 and fail; a single one weighs 2 and is
        // too short.
        weight += IsIdeograph(c) ? 2 : 1;
    }
    return weight >= kMinWeight && weight <= kMaxWeight;
}

bool UsernameValidator::ValidateUsername(std::string_view username) {
    for (char c : username) {
        if (!IsLatinNameCharacter(char32_t(static_cast<unsigned char>(c)))) return false;
    }
    return username.size() >= size_t(kMinWeight) && username.size() <= size_t(kMaxWeight);
}

// Judges one character without the length limits, so a name can pass through lengths that are
// still too short.
bool UsernameValidator::AcceptsTypedCharacter(char32_t c) { return IsLatinNameCharacter(c) || IsIdeograph(c); }

bool UsernameConfirmAllowed(std::string_view typed, const std::optional<std::string>& currentName) {
    if (!UsernameValidator::ValidateChinaMainlandUsername(typed)) return false;
    const std::string_view trimmed = Trim(typed);
    if (trimmed.empty()) return false;
    if (!currentName) return true;
    std::string_view base = *currentName;
    // A current name of Player#12 is compared as Player, so typing Player again is refused.
    if (const size_t hash = base.find('#'); hash != std::string_view::npos) base = base.substr(0, hash);
    return trimmed != Trim(base);
}

}  // namespace zv::ui
