// The rules of player names, and the checks the name and account-deletion dialogs run every frame.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zv::ui {

struct UsernameValidator {
    // Latin letters, digits, "-" and "_" and the common CJK ideographs; each ideograph weighs 2, anything else 1
    // per UTF-16 unit; valid from 3 to 16.
    [[nodiscard]] static bool ValidateChinaMainlandUsername(std::string_view username);
    // Latin letters, digits, "-" and "_" only, 3 to 16 of them.
    [[nodiscard]] static bool ValidateUsername(std::string_view username);
    // Whether the name field takes a typed character (a code point).
    [[nodiscard]] static bool AcceptsTypedCharacter(char32_t c);
};

// The name dialog's confirm: a valid, non-blank name that differs (trimmed) from the current name's base, which
// is the current name cut at its first "#" and trimmed.
[[nodiscard]] bool UsernameConfirmAllowed(std::string_view typed, const std::optional<std::string>& currentName);
// The account deletion waits for this word, exactly as written.
inline constexpr std::string_view kDeleteAccountWord = "Zorv";

}  // namespace zv::ui
