// The save store and the currency reports: "/user/update_save", "/user/sync_save", "/user/add_coin".
#include <SQLiteCpp/SQLiteCpp.h>

#include "base/clock.h"
#include "online/wire/save_value.h"
#include "server/account_data.h"
#include "server/content.h"
#include "server/store.h"

namespace zv::server {
namespace {

constexpr std::size_t kMaxEntriesPerUpdate = 20000;
constexpr std::size_t kMaxKeyBytes = 256;
constexpr std::string_view kStormRageKey = "/sp/storm_rage_mail";
constexpr std::size_t kMaxOperationIdBytes = 64;

long long Change(const Json& eco, std::string_view name) {
    const auto it = eco.find(name);
    if (it == eco.end() || it->is_null()) return 0;
    return IntMember(eco, name);
}

// Entries and currency go in together or not at all: every check runs before the first write, and a refusal
// thrown later still rolls back the request's transaction.
Json UpdateSave(RouteContext& c) {
    const Json& data = Member(c.body, "update_data");
    if (!data.is_object()) Refuse(Reason::BadInput, "update_data is not an object");
    if (data.size() > kMaxEntriesPerUpdate) Refuse(Reason::BadInput, "too many entries");
    for (const auto& [key, value] : data.items()) {
        if (key.empty() || key.size() > kMaxKeyBytes) Refuse(Reason::BadInput, "bad key");
        if (auto problem = wire::SaveValueProblem(value)) Refuse(Reason::BadInput, key + ": " + *problem);
    }
    const auto ecoIt = c.body.find("eco_operation");
    const Json eco = ecoIt == c.body.end() || ecoIt->is_null() ? Json::object() : *ecoIt;
    if (!eco.is_object()) Refuse(Reason::BadInput, "eco_operation is not an object");

    const long long dp = Change(eco, "dp");
    const long long navi = Change(eco, "navi");
    auto account = c.store.FindAccount(c.uid);
    if (!account) Refuse(Reason::BadInput, "no account");
    // A change that carries an id is applied once: the same request again (its answer lost on the way) changes
    // nothing more, while its entries are written again as they stand.
    bool apply = true;
    if (const auto id = eco.find("id"); id != eco.end() && !id->is_null()) {
        const std::string text = TextMember(eco, "id", kMaxOperationIdBytes);
        SQLite::Statement once(c.db, "INSERT OR IGNORE INTO eco_operations (uid, id) VALUES (?, ?)");
        once.bind(1, c.uid);
        once.bind(2, text);
        apply = once.exec() == 1;
    }
    if (apply) {
        ChangeBalance(account->dp, dp, kDataParticleCap, true);
        ChangeBalance(account->navi, navi, kNavidataCap, true);
        c.store.SaveAccount(*account);
    }

    SQLite::Statement next(c.db, "SELECT next_save_seq FROM accounts WHERE uid = ?");
    next.bind(1, c.uid);
    next.executeStep();
    std::int64_t seq = next.getColumn(0).getInt64();
    SQLite::Statement upsert(c.db,
                             "INSERT INTO save_entries (uid, key, seq, value) VALUES (?, ?, ?, ?) "
                             "ON CONFLICT (uid, key) DO UPDATE SET value = excluded.value");
    for (const auto& [key, value] : data.items()) {
        upsert.bind(1, c.uid);
        upsert.bind(2, key);
        upsert.bind(3, seq++);
        upsert.bind(4, value.dump());
        upsert.exec();
        upsert.reset();
    }
    SQLite::Statement store(c.db, "UPDATE accounts SET next_save_seq = ? WHERE uid = ?");
    store.bind(1, seq);
    store.bind(2, c.uid);
    store.exec();

    // The hidden page's reward: its save entry brings one mail, once.
    const auto storm = data.find(kStormRageKey);
    if (storm != data.end() && storm->is_number_integer() && storm->get<long long>() == 1)
        SendMail(c.db, c.uid, c.content.mails.at("storm_rage"), "storm_rage", c.calendar.UnixSeconds());
    return Ok();
}

Json SyncSave(RouteContext& c) {
    Json reply = Ok();
    reply["data"] = SaveDataJson(c.db, c.uid);
    return reply;
}

// Rewards are declared by the client; the balances stop at zero and at their caps as the game's wallet does.
Json AddCoin(RouteContext& c) {
    const Json& list = Member(c.body, "coin_list");
    if (!list.is_array() || list.empty()) Refuse(Reason::BadInput, "coin_list is empty");
    auto account = c.store.FindAccount(c.uid);
    if (!account) Refuse(Reason::BadInput, "no account");
    for (const auto& coin : list) {
        if (!coin.is_object()) Refuse(Reason::BadInput, "coin is not an object");
        const std::string kind = TextMember(coin, "type", 8);
        const int count = IntMember(coin, "count");
        if (kind == "dp")
            ChangeBalance(account->dp, count, kDataParticleCap, false);
        else if (kind == "navi")
            ChangeBalance(account->navi, count, kNavidataCap, false);
        else
            Refuse(Reason::BadInput, "unknown currency");
    }
    c.store.SaveAccount(*account);
    return UserInfoJson(c.store, *account, c.calendar.UnixSeconds());
}

}  // namespace

std::vector<Route> SaveRoutes() {
    return {
        {"/user/update_save", true, UpdateSave},
        {"/user/sync_save", false, SyncSave},
        {"/user/add_coin", true, AddCoin},
    };
}

}  // namespace zv::server
