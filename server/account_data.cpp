/*
 * Turns one account's database rows into the JSON the game receives, and applies the changes that
 * several operations share: mail, styles, wallet, name and rating. None of these functions opens a
 * transaction; they run inside the caller's, so a refusal part-way can be undone as a whole.
 * Styles, mail and names are written to the database at once, whereas balances change only in the
 * `Account` object and last only if the caller saves it. The insert functions let the database
 * drop duplicates and report from the row count whether anything was added.
 */
#include "server/account_data.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>
#include <limits>

#include "server/content.h"
#include "server/secrets.h"
#include "server/store.h"

namespace zv::server {
namespace {

constexpr int kRatedPlays = 20;       // the best plays that count towards the rating
constexpr int kRatingPerScore = 160;  // a perfect 1,000,000 on every rated chart gives 160.0000
constexpr int kScoreCeiling = 1000000;
constexpr int kSecondsPerDay = 86400;
// Bytes and characters are limited separately: 16 three-byte characters just fit, but of four-byte
// ones only 12 do.
constexpr std::size_t kMaxNameBytes = 48;  // up to 16 characters of three UTF-8 bytes each
constexpr std::size_t kMaxNameCharacters = 16;

// Counts code points by skipping UTF-8 continuation bytes, those of the form 10xxxxxx. "é" is C3
// A9: C3 is counted, A9 is not, so the result is 1.
std::size_t CountCharacters(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char ch) {
        return (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    }));
}

// Works byte by byte, so in the default C locale only A to Z change and multi-byte characters pass
// through whole. The lambda takes `unsigned char` because `tolower` is undefined for negative
// values.
std::string Folded(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return text;
}

}  // namespace

Json UserInfoJson(Store& store, const Account& a, std::int64_t now) {
    // An expiry of 0 means the mail never expires. Mail whose expiry equals `now` already counts
    // as expired. EXISTS yields exactly one row, so the result of the step needs no test.
    SQLite::Statement unread(store.Db(), "SELECT EXISTS(SELECT 1 FROM mail WHERE uid = ? AND is_read = 0 AND "
                                         "(expire_time = 0 OR expire_time > ?))");
    unread.bind(1, a.uid);
    unread.bind(2, now);
    unread.executeStep();
    Json j = Ok();
    j["eco"] = {{"dp", a.dp}, {"navi", a.navi}};
    j["username"] = a.username;
    j["username_id"] = a.usernameId;
    j["has_unread_mail"] = unread.getColumn(0).getInt() != 0;
    j["rating"] = a.rating;
    j["is_fool_sp"] = a.isFoolSp;
    j["timestamp"] = now;
    j["max_clear_common_challenge"] = a.maxClearCommonChallenge;
    j["style"] = {{"background", a.background}, {"title", a.title}};
    return j;
}

Json StyleListJson(SQLite::Database& db, std::int64_t uid) {
    // Both arrays are created up front, so an account without styles still gets two empty lists.
    Json wrap = {{"title", Json::array()}, {"background", Json::array()}};
    SQLite::Statement q(db, "SELECT style_type, style_id, get_time, is_new FROM styles WHERE uid = ? ORDER BY seq");
    q.bind(1, uid);
    while (q.executeStep()) {
        const std::string type = q.getColumn(0).getString();
        // Other types, such as the "skin" rows that GrantItems adds, are left out; indexing `wrap`
        // with them would add a new key to the reply.
        if (type != "title" && type != "background") continue;
        wrap[type].push_back({{"id", q.getColumn(1).getString()},
                              {"get_time", q.getColumn(2).getInt64()},
                              {"is_new", q.getColumn(3).getInt() != 0}});
    }
    return wrap;
}

Json BestListJson(SQLite::Database& db, std::int64_t uid) {
    Json list = Json::array();
    // Columns are read by position below, so the order in this SELECT and the indexes must change
    // together.
    SQLite::Statement q(db,
                        "SELECT decrypted_plus_count, decrypted_count, received_count, lost_count, combo, max_combo, "
                        "score, grade, chart_id, total_decrypted, total_received, total_lost, play_times "
                        "FROM bests WHERE uid = ? ORDER BY seq");
    q.bind(1, uid);
    while (q.executeStep()) {
        list.push_back({{"decrypted_plus_count", q.getColumn(0).getInt()},
                        {"decrypted_count", q.getColumn(1).getInt()},
                        {"received_count", q.getColumn(2).getInt()},
                        {"lost_count", q.getColumn(3).getInt()},
                        {"combo", q.getColumn(4).getInt()},
                        {"max_combo", q.getColumn(5).getInt()},
                        {"score", q.getColumn(6).getInt()},
                        {"grade", q.getColumn(7).getInt()},
                        {"chart_id", q.getColumn(8).getString()},
                        {"play_statistic",
                         {{"decrypted", q.getColumn(9).getInt()},
                          {"received", q.getColumn(10).getInt()},
                          {"lost", q.getColumn(11).getInt()},
                          {"play_times", q.getColumn(12).getInt()}}}});
    }
    return list;
}

// Each value is stored as JSON text and parsed again, so it nests in the reply as JSON and not as
// a quoted string. An account without entries gives an empty object.
Json SaveDataJson(SQLite::Database& db, std::int64_t uid) {
    Json data = Json::object();
    SQLite::Statement q(db, "SELECT key, value FROM save_entries WHERE uid = ? ORDER BY seq");
    q.bind(1, uid);
    while (q.executeStep()) data[q.getColumn(0).getString()] = Json::parse(q.getColumn(1).getString());
    return data;
}

bool SendMail(SQLite::Database& db, std::int64_t uid, const MailTemplate& mail, std::string_view templateName,
              std::int64_t now) {
    SQLite::Statement insert(db,
                             "INSERT OR IGNORE INTO mail (mail_id, uid, template, title, sender_name, content, "
                             "send_time, expire_time, items, links) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, RandomToken(12));
    insert.bind(2, uid);
    // Without a template name NULL is stored. SQLite treats NULLs as distinct in a unique index,
    // so such mails never clash with each other there.
    if (templateName.empty())
        insert.bind(3);
    else
        insert.bind(3, std::string(templateName));
    insert.bind(4, mail.title);
    insert.bind(5, mail.senderName);
    insert.bind(6, mail.content);
    insert.bind(7, now);
    // Zero or fewer days means no expiry, stored as 0; 7 days gives `now` + 604,800. The cast
    // makes the product 64-bit.
    insert.bind(8, mail.expireDays > 0 ? now + static_cast<std::int64_t>(mail.expireDays) * kSecondsPerDay : 0);
    insert.bind(9, mail.items.dump());
    insert.bind(10, mail.links.dump());
    // The row count is 0 when the insert was ignored as a duplicate.
    return insert.exec() > 0;
}

bool GrantStyle(SQLite::Database& db, std::int64_t uid, std::string_view type, std::string_view id, bool isNew,
                std::int64_t now) {
    // A style already owned keeps its first `get_time` and its `is_new` mark, because the second
    // insert is ignored.
    SQLite::Statement insert(
        db, "INSERT OR IGNORE INTO styles (uid, style_type, style_id, get_time, is_new) VALUES (?, ?, ?, ?, ?)");
    insert.bind(1, uid);
    insert.bind(2, std::string(type));
    insert.bind(3, std::string(id));
    insert.bind(4, now);
    insert.bind(5, isNew ? 1 : 0);
    return insert.exec() > 0;
}

bool OwnsStyle(SQLite::Database& db, std::int64_t uid, std::string_view type, std::string_view id) {
    SQLite::Statement q(db, "SELECT 1 FROM styles WHERE uid = ? AND style_type = ? AND style_id = ?");
    q.bind(1, uid);
    q.bind(2, std::string(type));
    q.bind(3, std::string(id));
    return q.executeStep();
}

void ChangeBalance(int& balance, long long change, int cap, bool refuseOverdraft) {
    // Added in 64 bits so that a large change cannot overflow `int`. With a cap of 1000, 990 plus
    // 20 ends at 1000; 50 minus 80 is refused or ends at 0. `balance` is assigned last, so a
    // refusal leaves it as it was.
    long long next = static_cast<long long>(balance) + change;
    if (next < 0) {
        if (refuseOverdraft) Refuse(Reason::Overdraft, "overdraft");
        next = 0;
    }
    balance = static_cast<int>(std::min<long long>(next, cap));
}

// Balances change only in `account`, which the caller must save afterwards; styles go straight to
// the database. Unknown types are passed over.
void GrantItems(SQLite::Database& db, Account& account, const Json& items, std::int64_t now) {
    for (const auto& item : items) {
        const std::string type = item.value("type", "");
        const int count = item.value("count", 0);
        const std::string id = item.value("id", "");
        // A missing count reads as 0, so an entry needs a count of at least 1 even when it is a
        // style.
        if (count < 1) continue;
        if (type == "dp")
            ChangeBalance(account.dp, count, kDataParticleCap, false);
        else if (type == "navi")
            ChangeBalance(account.navi, count, kNavidataCap, false);
        else if (type == "title")
            GrantStyle(db, account.uid, "title", id, true, now);
        else if (type == "bg")
            GrantStyle(db, account.uid, "background", id, true, now);
        else if (type == "skin")
            GrantStyle(db, account.uid, "skin", id, true, now);
    }
}

void SetAccountName(SQLite::Database& db, const ServerContent& content, std::int64_t uid, const std::string& name) {
    // Angle brackets are refused too: names are shown in rich text and on web pages.
    const bool controls = std::any_of(name.begin(), name.end(), [](char ch) {
        // Without the cast, bytes from 0x80 up would be negative where `char` is signed and every
        // non-ASCII name would look like control characters.
        return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F || ch == '<' || ch == '>';
    });
    if (name.empty() || name.size() > kMaxNameBytes || CountCharacters(name) > kMaxNameCharacters || controls ||
        name.find_first_not_of(' ') == std::string::npos)
        Refuse(Reason::NameInvalid, "name not allowed");
    // The folded form serves both the blocked words and the uniqueness check. Words match anywhere
    // inside the name, and must be in lower case to match at all.
    const std::string key = Folded(name);
    for (const auto& word : content.blockedNameWords)
        if (key.find(word) != std::string::npos) Refuse(Reason::NameBlocked, "name blocked");
    // The account's own row is left out so that a player can change just the letter case, say from
    // "Bob" to "BOB".
    SQLite::Statement taken(db, "SELECT 1 FROM accounts WHERE username_key = ? AND uid <> ?");
    taken.bind(1, key);
    taken.bind(2, uid);
    if (taken.executeStep()) Refuse(Reason::NameTaken, "name taken");
    SQLite::Statement update(db, "UPDATE accounts SET username = ?, username_key = ? WHERE uid = ?");
    update.bind(1, name);
    update.bind(2, key);
    update.bind(3, uid);
    update.exec();
}

// A single play of 950,000 gives 950,000 * 160 / 100 / 20 = 76,000, which is 7.6000.
int ComputeRating(SQLite::Database& db, std::int64_t uid) {
    SQLite::Statement q(db, "SELECT score FROM bests WHERE uid = ? ORDER BY score DESC LIMIT ?");
    q.bind(1, uid);
    q.bind(2, kRatedPlays);
    // Needs 64 bits: twenty perfect scores times 160 come to 3,200,000,000, more than an `int`
    // holds.
    long long sum = 0;
    while (q.executeStep()) sum += std::clamp(q.getColumn(0).getInt(), 0, kScoreCeiling);
    // Mean over kRatedPlays slots (missing plays count as 0), scaled to ten-thousandths.
    return static_cast<int>(sum * kRatingPerScore / 100 / kRatedPlays);
}

}  // namespace zv::server
