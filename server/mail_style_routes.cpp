// The mailbox and the owned styles: "/user/get_mail", "/user/read_mail", "/user/get_mail_item" and the style list.
#include <SQLiteCpp/SQLiteCpp.h>

#include "base/clock.h"
#include "server/account_data.h"
#include "server/store.h"

namespace zv::server {
namespace {

// Text limits are handed to TextMember by StyleId; the list limit bounds UpdateStyle and
// ReadStyle, where each element costs at least a parse and usually a statement.
constexpr std::size_t kMaxStyleId = 128;
constexpr std::size_t kMaxStyleList = 1000;
// Styles every player has from the start, which may be selected without a grant.
constexpr std::string_view kDefaultBackground = "BGDefault";
constexpr std::string_view kDefaultTitle = "NWelcomeBack";

// An expire_time of 0 means the mail never expires. Otherwise the comparison is strict: a mail
// with expire_time 1000 is still listed at second 999 and gone at 1000. The newest comes first,
// and seq settles the order of mails sent in the same second.
Json GetMail(RouteContext& c) {
    SQLite::Statement q(c.db,
                        "SELECT mail_id, content, title, sender_name, is_read, is_get_item, send_time, expire_time, "
                        "items, links FROM mail WHERE uid = ? AND (expire_time = 0 OR expire_time > ?) "
                        "ORDER BY send_time DESC, seq DESC");
    q.bind(1, c.uid);
    q.bind(2, c.calendar.UnixSeconds());
    // Starting from an explicit array makes an empty mailbox reply with [] rather than null.
    Json mail = Json::array();
    // The column numbers follow the order of the SELECT list, so a column added there must go last
    // or every number after it shifts. The items and links columns hold JSON text, and parse
    // throws when that text is malformed.
    while (q.executeStep()) {
        mail.push_back({{"mail_id", q.getColumn(0).getString()},
                        {"content", q.getColumn(1).getString()},
                        {"title", q.getColumn(2).getString()},
                        {"sender_name", q.getColumn(3).getString()},
                        {"is_read", q.getColumn(4).getInt() != 0},
                        {"is_get_item", q.getColumn(5).getInt() != 0},
                        {"send_time", static_cast<double>(q.getColumn(6).getInt64())},
                        {"expire_time", static_cast<double>(q.getColumn(7).getInt64())},
                        {"item", Json::parse(q.getColumn(8).getString())},
                        {"link", Json::parse(q.getColumn(9).getString())}});
    }
    Json reply = Ok();
    reply["mail"] = std::move(mail);
    return reply;
}

Json ReadMail(RouteContext& c) {
    SQLite::Statement update(c.db, "UPDATE mail SET is_read = 1 WHERE mail_id = ? AND uid = ?");
    update.bind(1, TextMember(c.body, "mail_id"));
    update.bind(2, c.uid);
    // SQLite counts matched rows even when the value stays the same, so reading a mail twice
    // succeeds. Zero means that this player has no such mail.
    if (update.exec() == 0) Refuse(Reason::UnknownMail, "unknown mail");
    return Ok();
}

// Attachments are granted once: the claim mark is set in the same transaction as the grant.
Json GetMailItem(RouteContext& c) {
    const std::string mailId = TextMember(c.body, "mail_id");
    // The same expiry rule as in GetMail, so a mail that has left the list can't be claimed
    // either. An unknown, an expired and another player's mail all get the same answer.
    SQLite::Statement q(c.db, "SELECT items, is_get_item FROM mail WHERE mail_id = ? AND uid = ? AND "
                              "(expire_time = 0 OR expire_time > ?)");
    q.bind(1, mailId);
    q.bind(2, c.uid);
    q.bind(3, c.calendar.UnixSeconds());
    if (!q.executeStep()) Refuse(Reason::UnknownMail, "unknown mail");
    if (q.getColumn(1).getInt() != 0) Refuse(Reason::MailAlreadyClaimed, "already claimed");
    const Json items = Json::parse(q.getColumn(0).getString());
    auto account = c.store.FindAccount(c.uid);
    if (!account) Refuse(Reason::BadInput, "no account");
    // The grant is given the loaded account as well as the database, so the account has to be
    // saved after it and not before.
    GrantItems(c.db, *account, items, c.calendar.UnixSeconds());
    c.store.SaveAccount(*account);
    // Claiming also marks the mail as read. The mail id alone is enough here because the SELECT
    // above has already tied it to this player.
    SQLite::Statement mark(c.db, "UPDATE mail SET is_get_item = 1, is_read = 1 WHERE mail_id = ?");
    mark.bind(1, mailId);
    mark.exec();
    return Ok();
}

// UpdateStyle tests only for "title" and treats anything else as a background, so other texts have
// to be stopped here.
std::string StyleType(const Json& body) {
    const std::string type = TextMember(body, "style_type", 16);
    if (type != "title" && type != "background") Refuse(Reason::UnknownStyle, "unknown style type");
    return type;
}

std::string StyleId(const Json& body) {
    const std::string id = TextMember(body, "style_id", kMaxStyleId);
    if (id.empty()) Refuse(Reason::UnknownStyle, "empty style id");
    return id;
}

Json StyleReply(RouteContext& c) {
    Json reply = Ok();
    reply["data"] = StyleListJson(c.db, c.uid);
    return reply;
}

Json GetStyleList(RouteContext& c) { return StyleReply(c); }

// Styles earned on the device are declared by the game, as its rewards are.
Json UnlockStyle(RouteContext& c) {
    const std::string type = StyleType(c.body);
    const std::string id = StyleId(c.body);
    const Json& isNew = Member(c.body, "is_new");
    // Checked first because get<bool> throws a type error on any other JSON type.
    if (!isNew.is_boolean()) Refuse(Reason::BadInput, "is_new is not a truth value");
    GrantStyle(c.db, c.uid, type, id, isNew.get<bool>(), c.calendar.UnixSeconds());
    return Ok();
}

// Changes are collected in the loaded account and saved once after the loop, so a refused element
// leaves the stored account as it was. When a list names two titles, the later one wins.
Json UpdateStyle(RouteContext& c) {
    const Json& list = Member(c.body, "update_list");
    if (!list.is_array() || list.size() > kMaxStyleList) Refuse(Reason::BadInput, "update_list is not a list");
    auto account = c.store.FindAccount(c.uid);
    if (!account) Refuse(Reason::BadInput, "no account");
    for (const auto& element : list) {
        if (!element.is_object()) Refuse(Reason::BadInput, "style is not an object");
        const std::string type = StyleType(element);
        const std::string id = StyleId(element);
        // The two defaults have no need of a grant, so they skip the ownership lookup; the default
        // is chosen by type, and the default title is not accepted as a background.
        const bool isDefault = id == (type == "title" ? kDefaultTitle : kDefaultBackground);
        if (!isDefault && !OwnsStyle(c.db, c.uid, type, id)) Refuse(Reason::StyleNotOwned, "style not owned");
        (type == "title" ? account->title : account->background) = id;
    }
    c.store.SaveAccount(*account);
    return Ok();
}

Json ReadStyle(RouteContext& c) {
    const Json& list = Member(c.body, "style_list");
    if (!list.is_array() || list.size() > kMaxStyleList) Refuse(Reason::BadInput, "style_list is not a list");
    // One prepared statement serves the whole list. A style the player doesn't own matches no row
    // and is passed over without an error.
    SQLite::Statement seen(c.db, "UPDATE styles SET is_new = 0 WHERE uid = ? AND style_type = ? AND style_id = ?");
    for (const auto& element : list) {
        if (!element.is_object()) Refuse(Reason::BadInput, "style is not an object");
        seen.bind(1, c.uid);
        seen.bind(2, StyleType(element));
        seen.bind(3, StyleId(element));
        seen.exec();
        // SQLite refuses new bindings on a statement that has been stepped until it is reset, so
        // the next element would fail without this.
        seen.reset();
    }
    // Built after the updates, so the list sent back already shows the cleared marks.
    return StyleReply(c);
}

}  // namespace

// The routes flagged false are the ones whose handlers never read the request body.
std::vector<Route> MailStyleRoutes() {
    return {
        {"/user/get_mail", false, GetMail},
        {"/user/read_mail", true, ReadMail},
        {"/user/get_mail_item", true, GetMailItem},
        {"/user/get_style_list", false, GetStyleList},
        {"/user/unlock_style", true, UnlockStyle},
        {"/user/update_style", true, UpdateStyle},
        {"/user/read_style", true, ReadStyle},
    };
}

}  // namespace zv::server
