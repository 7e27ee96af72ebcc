// "/user/login", "/user/init_client", the user record, the player name, gift codes and the pre-play check.
#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>

#include "base/clock.h"
#include "online/wire/headers.h"
#include "server/account_data.h"
#include "server/content.h"
#include "server/secrets.h"
#include "server/store.h"

namespace zv::server {
namespace {

constexpr std::size_t kMaxGiftCodeLength = 64;

// Returns a copy, so changes to it reach the database only through SaveAccount.
Account Load(RouteContext& c) {
    auto account = c.store.FindAccount(c.uid);
    if (!account) Refuse(Reason::BadInput, "no account");
    return *account;
}

Json Login(RouteContext& c) {
    Account account = Load(c);
    // Copied before it is overwritten, since the reply reports the device of the sign-in before
    // this one.
    const std::string previousDevice = account.lastDeviceId;
    account.lastDeviceId = std::string(c.deviceId.substr(0, 64));
    c.store.SaveAccount(account);
    // Fresh tokens for the battle service and the in-game pages; only their hashes are kept.
    const std::string battleToken = RandomToken();
    const std::string webToken = RandomToken();
    // Deleting before inserting leaves one battle and one web session per account, so signing in
    // again ends the earlier ones. The game session that authorised this request is another kind
    // and stays.
    for (const auto& [token, kind] : {std::pair{battleToken, "battle"}, std::pair{webToken, "web"}}) {
        SQLite::Statement drop(c.db, "DELETE FROM sessions WHERE uid = ? AND kind = ?");
        drop.bind(1, c.uid);
        drop.bind(2, kind);
        drop.exec();
        SQLite::Statement insert(c.db, "INSERT INTO sessions (token_hash, uid, kind, created) VALUES (?, ?, ?, ?)");
        insert.bind(1, HashToken(token));
        insert.bind(2, c.uid);
        insert.bind(3, kind);
        insert.bind(4, c.calendar.UnixSeconds());
        insert.exec();
    }
    Json reply = Ok();
    reply["last_device_id"] = previousDevice;
    reply["latest_ver"] = wire::kApiVersion;
    reply["api_min_ver"] = wire::kApiVersion;
    reply["battle_token"] = battleToken;
    reply["web_token"] = webToken;
    reply["timestamp"] = c.calendar.UnixSeconds();
    return reply;
}

Json InitClient(RouteContext& c) {
    const Account account = Load(c);
    Json reply = Ok();
    reply["user_info"] = UserInfoJson(c.store, account, c.calendar.UnixSeconds());
    reply["best_result"] = BestListJson(c.db, c.uid);
    reply["save"] = {{"data", SaveDataJson(c.db, c.uid)}};
    reply["style_list"] = StyleListJson(c.db, c.uid);
    return reply;
}

Json GetInfo(RouteContext& c) { return UserInfoJson(c.store, Load(c), c.calendar.UnixSeconds()); }

Json SetName(RouteContext& c) {
    const Json& value = Member(c.body, "name");
    // Tested here because reading a non-string as text would throw a JSON error, which is not a
    // refusal the caller turns into a reply.
    if (!value.is_string()) Refuse(Reason::NameInvalid, "name is not text");
    SetAccountName(c.db, c.content, c.uid, value.get<std::string>());
    return Ok();
}

// Codes are looked up in upper case, so "abc1" finds "ABC1". The returned reference points into
// the loaded content, not into anything local.
const GiftCode& Redeem(RouteContext& c, const std::string& field) {
    std::string code = TextMember(c.body, field, kMaxGiftCodeLength);
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char ch) { return std::toupper(ch); });
    const auto found = c.content.giftCodes.find(code);
    if (found == c.content.giftCodes.end()) Refuse(Reason::GiftCodeNotValid, "unknown code");
    // Recording the redemption comes before the grant and doubles as the test for an earlier use:
    // an ignored insert changes no row. Both run in the request's transaction, so a later refusal
    // also takes back this record.
    SQLite::Statement insert(c.db, "INSERT OR IGNORE INTO gift_redemptions (uid, code, redeemed) VALUES (?, ?, ?)");
    insert.bind(1, c.uid);
    insert.bind(2, code);
    insert.bind(3, c.calendar.UnixSeconds());
    if (insert.exec() == 0) Refuse(Reason::GiftCodeAlreadyUsed, "code used");
    Account account = Load(c);
    GrantItems(c.db, account, found->second.items, c.calendar.UnixSeconds());
    // GrantItems has changed the balances only in the local copy; without this save the currencies
    // would be lost while the code stayed used.
    c.store.SaveAccount(account);
    return found->second;
}

Json GiftCodeRoute(RouteContext& c) {
    (void)Redeem(c, "code");
    return Ok();
}

Json PublisherGiftCode(RouteContext& c) {
    const GiftCode& gift = Redeem(c, "gift_code");
    Json reply = Ok();
    reply["msg"] = gift.message;
    return reply;
}

// Does nothing itself: the session has been checked before any route runs, so reaching this point
// is the answer.
Json Check(RouteContext&) { return Ok(); }

}  // namespace

// Paths are relative to the API base path. The flag marks the operations that need POST; only
// those get a deciphered body, the others see an empty object.
std::vector<Route> AccountRoutes() {
    return {
        {"/user/login", false, Login},
        {"/user/init_client", false, InitClient},
        {"/user/get_info", false, GetInfo},
        {"/user/set_name", true, SetName},
        {"/user/gift_code", true, GiftCodeRoute},
        {"/user/qolm_gift_code", true, PublisherGiftCode},
        {"/check", false, Check},
    };
}

}  // namespace zv::server
