// The two account servers that sign in with credentials of their own: e-mail with password or code (the global
// edition) and phone with password after an SMS code (the China iOS edition). Codes that would go out by mail or
// text message are written to DIR/outbox.txt instead. Plain JSON both ways.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "server/http_types.h"

namespace SQLite {
class Database;
}

namespace zv {
class Calendar;
}

namespace zv::server {

inline constexpr std::string_view kGlobalAccountPrefix = "/global";  // the e-mail account server's base
inline constexpr std::string_view kPhoneAccountPrefix = "/ios";      // the phone account server's base

struct CredentialContext {
    SQLite::Database& db;
    const Calendar& calendar;
    const std::filesystem::path& outbox;
};

// The answer when `path` (with its prefix) belongs to one of the two servers; nothing otherwise.
[[nodiscard]] std::optional<HttpReply> HandleCredentialAccounts(std::string_view path, const HttpRequest& request,
                                                                CredentialContext& context);

// For the forgotten-password page of the e-mail accounts: a reset code to the outbox, then a new password with it.
// Each returns the code of a refusal, or nothing on success.
[[nodiscard]] std::optional<std::string> SendPasswordResetCode(CredentialContext& context, const std::string& email);
[[nodiscard]] std::optional<std::string> ResetPassword(CredentialContext& context, const std::string& email,
                                                       const std::string& code, const std::string& password);

// PBKDF2-HMAC-SHA-256 with a per-account salt, both as hex; for checking a password later.
struct PasswordHash {
    std::string salt;
    std::string hash;
};
[[nodiscard]] PasswordHash HashPassword(std::string_view password);
[[nodiscard]] bool PasswordMatches(std::string_view password, const PasswordHash& stored);

}  // namespace zv::server
