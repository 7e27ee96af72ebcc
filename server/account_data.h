// Reads and writes of one account's data that several operations share: the user record, styles, bests,
// the save, mail and the wallet.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "server/route.h"

namespace zv::server {

struct Account;
struct MailTemplate;

[[nodiscard]] Json UserInfoJson(Store& store, const Account& account, std::int64_t now);
[[nodiscard]] Json StyleListJson(SQLite::Database& db, std::int64_t uid);
[[nodiscard]] Json BestListJson(SQLite::Database& db, std::int64_t uid);
[[nodiscard]] Json SaveDataJson(SQLite::Database& db, std::int64_t uid);

// Sends a mail made from a template; with a template name, at most once per account. True when sent.
bool SendMail(SQLite::Database& db, std::int64_t uid, const MailTemplate& mail, std::string_view templateName,
              std::int64_t now);

// True when the style was not owned before.
bool GrantStyle(SQLite::Database& db, std::int64_t uid, std::string_view type, std::string_view id, bool isNew,
                std::int64_t now);
[[nodiscard]] bool OwnsStyle(SQLite::Database& db, std::int64_t uid, std::string_view type, std::string_view id);

// Applies a change to one balance within its cap. With `refuseOverdraft`, a change below zero is refused;
// without, the balance stops at zero as the game's own wallet does.
void ChangeBalance(int& balance, long long change, int cap, bool refuseOverdraft);

// Applies mail or gift attachments: currencies into the account, styles into the owned set.
void GrantItems(SQLite::Database& db, Account& account, const Json& items, std::int64_t now);

// Names are at most 16 characters, without control characters or angle brackets, free of blocked words and not
// taken by another account (letter case aside). Refuses otherwise.
void SetAccountName(SQLite::Database& db, const ServerContent& content, std::int64_t uid, const std::string& name);

// The rating in ten-thousandths over the account's best plays (see docs/backend.md).
[[nodiscard]] int ComputeRating(SQLite::Database& db, std::int64_t uid);

}  // namespace zv::server
