// The reply records of the game backend and of the account server, with their wire field names.
// Each record lists its fields once (`Fields`), in wire order; record_json.h reads and writes them from that list.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace zv::wire {

// Empty type that carries T into overload resolution, so a record's Fields can be chosen without
// an object of it. Tag<LoginRes> does not convert to Tag<TResBase>, so a derived record needs a
// Fields overload of its own: the base's is not picked up, and ReadValue then stops at its
// static_assert.
template <class T>
struct Tag {};

template <class Owner, class T>
struct Field {
    // A view, not a copy: the characters must outlive the tuple, as the string literals used below
    // do.
    std::string_view name;
    // Reached as owner.*member; a pointer into TResBase also works on an object of a derived
    // record.
    T Owner::*member;
};
// Takes Owner and T from the member pointer while the literal converts to string_view, so entries
// need no template arguments.
template <class Owner, class T>
Field(std::string_view, T Owner::*) -> Field<Owner, T>;

// Base of every game-backend reply. An empty or absent status, or "OK" in any letter case, is success.
struct TResBase {
    // Pass this to IsSuccessStatus rather than comparing it with "OK" directly, since an empty
    // status counts as success too.
    std::string status;
    std::string code;
    // Must be a JSON whole number when given; the text "31" makes the reply unreadable.
    int reason = 0;
    std::string raw;  // the whole deciphered reply text; set by the reader, never sent
};
// The `reason` of a refused claim of mail attachments that the backend has already granted: a claim whose answer
// was lost on the way comes back with it when tried again.
inline constexpr int kReasonMailAlreadyClaimed = 31;

// `raw` has no entry here, so WriteRecord leaves it out and a "raw" key in a reply is not read;
// ParseReply fills it afterwards. The same holds for a member added to another record: until its
// Fields lists it, it keeps its default and is not written.
constexpr auto Fields(Tag<TResBase>) {
    return std::tuple{Field{"status", &TResBase::status}, Field{"code", &TResBase::code},
                      Field{"reason", &TResBase::reason}};
}
// Looks at the status text alone; code and reason play no part.
[[nodiscard]] bool IsSuccessStatus(std::string_view status);

// Puts the base's entries before the record's own: UploadResultRes is written as status, code,
// reason, rating, result_id. Derived is spelled out by the caller, and More is deduced from the
// entries.
template <class Derived, class... More>
constexpr auto WithBase(More... more) {
    return std::tuple_cat(Fields(Tag<TResBase>{}), std::tuple{more...});
}

// "/user/login"
struct LoginRes : TResBase {
    std::string last_device_id;
    int latest_ver = 0;
    int api_min_ver = 0;
    std::string battle_token;
    std::string web_token;
    // 64 bits wide, so values above 2147483647 are read and not refused as out of range.
    std::int64_t timestamp = 0;
    // Three cases stay apart: a missing or null key leaves it unset, "" gives a set but empty
    // text, and other text is kept. While unset, WriteRecord omits the key instead of writing
    // null.
    std::optional<std::string> watermark_str;  // stored only when present
};
constexpr auto Fields(Tag<LoginRes>) {
    return WithBase<LoginRes>(Field{"last_device_id", &LoginRes::last_device_id},
                              Field{"latest_ver", &LoginRes::latest_ver},
                              Field{"api_min_ver", &LoginRes::api_min_ver},
                              Field{"battle_token", &LoginRes::battle_token},
                              Field{"web_token", &LoginRes::web_token}, Field{"timestamp", &LoginRes::timestamp},
                              Field{"watermark_str", &LoginRes::watermark_str});
}

// Shared by UserInfoRes and RankResultRes as their "eco" object. If that object is missing, both
// amounts stay 0, which looks the same as a real balance of 0.
struct UserEco {
    int dp = 0;    // data particles
    int navi = 0;  // navidata
};
constexpr auto Fields(Tag<UserEco>) { return std::tuple{Field{"dp", &UserEco::dp}, Field{"navi", &UserEco::navi}}; }

// Read from the "style" object of UserInfoRes; a plain text under that key is refused as not an
// object.
struct StyleCurrent {
    std::string background;
    std::string title;
};
constexpr auto Fields(Tag<StyleCurrent>) {
    return std::tuple{Field{"background", &StyleCurrent::background}, Field{"title", &StyleCurrent::title}};
}

// "/user/get_info", "/user/add_coin" and the "user_info" part of "/user/init_client".
struct UserInfoRes : TResBase {
    UserEco eco;
    std::string username;
    std::string username_id;
    // Needs JSON true or false; 0 or 1 is refused.
    bool has_unread_mail = false;
    // For example, 163400 stands for 16.34.
    int rating = 0;  // ten-thousandths
    // A number on the wire: true or false here is refused as not a whole number.
    int is_fool_sp = 0;
    std::int64_t timestamp = 0;
    int max_clear_common_challenge = 0;
    StyleCurrent style;
};
// When nested as "user_info", the record goes through ReadValue alone, so its `raw` stays empty;
// ParseReply sets `raw` just on the outermost record.
constexpr auto Fields(Tag<UserInfoRes>) {
    return WithBase<UserInfoRes>(
        Field{"eco", &UserInfoRes::eco}, Field{"username", &UserInfoRes::username},
        Field{"username_id", &UserInfoRes::username_id}, Field{"has_unread_mail", &UserInfoRes::has_unread_mail},
        Field{"rating", &UserInfoRes::rating}, Field{"is_fool_sp", &UserInfoRes::is_fool_sp},
        Field{"timestamp", &UserInfoRes::timestamp},
        Field{"max_clear_common_challenge", &UserInfoRes::max_clear_common_challenge},
        Field{"style", &UserInfoRes::style});
}

// Arrives as an object under "play_statistic", whereas PlayUpload carries its statistic fields
// flat, beside the score.
struct Statistics {
    int decrypted = 0;
    int received = 0;
    int lost = 0;
    int play_times = 0;
};
constexpr auto Fields(Tag<Statistics>) {
    return std::tuple{Field{"decrypted", &Statistics::decrypted}, Field{"received", &Statistics::received},
                      Field{"lost", &Statistics::lost}, Field{"play_times", &Statistics::play_times}};
}

struct ScoreFullFetchItem {
    int decrypted_plus_count = 0;
    int decrypted_count = 0;
    int received_count = 0;
    int lost_count = 0;
    int combo = 0;
    int max_combo = 0;
    int score = 0;
    int grade = 0;
    std::string chart_id;
    Statistics play_statistic;
};
constexpr auto Fields(Tag<ScoreFullFetchItem>) {
    using S = ScoreFullFetchItem;
    // This order is independent of PlayUpload's, though many names are shared: score comes first
    // there and seventh here.
    return std::tuple{Field{"decrypted_plus_count", &S::decrypted_plus_count},
                      Field{"decrypted_count", &S::decrypted_count},
                      Field{"received_count", &S::received_count},
                      Field{"lost_count", &S::lost_count},
                      Field{"combo", &S::combo},
                      Field{"max_combo", &S::max_combo},
                      Field{"score", &S::score},
                      Field{"grade", &S::grade},
                      Field{"chart_id", &S::chart_id},
                      Field{"play_statistic", &S::play_statistic}};
}

// "/play/get_best"
struct ScoreFullFetchRes : TResBase {
    // A missing or null list reads as empty. A null inside the list is not skipped: ReadField
    // passes over null for named fields, but an element goes straight to ReadValue, which throws,
    // and the whole reply is lost.
    std::vector<ScoreFullFetchItem> data;
};
constexpr auto Fields(Tag<ScoreFullFetchRes>) { return WithBase<ScoreFullFetchRes>(Field{"data", &ScoreFullFetchRes::data}); }

// The body of "/play/upload_result" and, with the totals, each element of "/play/upload_multi_result".
struct PlayUpload {
    int score = 0;
    // A full combo that is also a clear is 1 + 4 = 5; all three together are 7.
    int grade = 0;  // 1 full combo, 2 all decrypted, 4 clear, added together
    int decrypted_plus_count = 0;
    int decrypted_count = 0;
    int received_count = 0;
    int lost_count = 0;
    std::string chart_id;
    int combo = 0;
    int max_combo = 0;
    // This and the next three are left out of the body while unset. A total of 0 must be set as 0,
    // since an unset one writes no key at all.
    std::optional<int> decrypted_statistic;
    std::optional<int> received_statistic;
    std::optional<int> lost_statistic;
    std::optional<int> play_times;
};
constexpr auto Fields(Tag<PlayUpload>) {
    using P = PlayUpload;
    // The optionals are listed like the other members; WriteValue decides for each object whether
    // their keys are written.
    return std::tuple{Field{"score", &P::score},
                      Field{"grade", &P::grade},
                      Field{"decrypted_plus_count", &P::decrypted_plus_count},
                      Field{"decrypted_count", &P::decrypted_count},
                      Field{"received_count", &P::received_count},
                      Field{"lost_count", &P::lost_count},
                      Field{"chart_id", &P::chart_id},
                      Field{"combo", &P::combo},
                      Field{"max_combo", &P::max_combo},
                      Field{"decrypted_statistic", &P::decrypted_statistic},
                      Field{"received_statistic", &P::received_statistic},
                      Field{"lost_statistic", &P::lost_statistic},
                      Field{"play_times", &P::play_times}};
}

struct UploadResultRes : TResBase {
    int rating = 0;
    std::string result_id;
};
constexpr auto Fields(Tag<UploadResultRes>) {
    return WithBase<UploadResultRes>(Field{"rating", &UploadResultRes::rating},
                                     Field{"result_id", &UploadResultRes::result_id});
}

// Element of both lists in StyleWrap; the list it sits in, not a field, tells a title from a
// background.
struct StyleResult {
    std::string id;
    int get_time = 0;
    bool is_new = false;
};
constexpr auto Fields(Tag<StyleResult>) {
    return std::tuple{Field{"id", &StyleResult::id}, Field{"get_time", &StyleResult::get_time},
                      Field{"is_new", &StyleResult::is_new}};
}

struct StyleWrap {
    std::vector<StyleResult> title;
    std::vector<StyleResult> background;
};
// Title before background, the reverse of StyleCurrent. The order shapes written text, while
// reading finds keys by name.
constexpr auto Fields(Tag<StyleWrap>) {
    return std::tuple{Field{"title", &StyleWrap::title}, Field{"background", &StyleWrap::background}};
}

struct StyleReturn : TResBase {
    // The lists sit one level down, at data.title and data.background, while ScoreFullFetchRes has
    // its list directly in data.
    StyleWrap data;
};
constexpr auto Fields(Tag<StyleReturn>) { return WithBase<StyleReturn>(Field{"data", &StyleReturn::data}); }

struct IQolmGiftResp : TResBase {
    std::string msg;
};
constexpr auto Fields(Tag<IQolmGiftResp>) { return WithBase<IQolmGiftResp>(Field{"msg", &IQolmGiftResp::msg}); }

struct MailEntry {
    struct Item {
        std::string type;
        int count = 0;
        std::string id;
    };
    struct Link {
        std::string addr;
        std::string text;
    };
    std::string mail_id;
    std::string content;
    std::string title;
    std::string sender_name;
    bool is_read = false;
    bool is_get_item = false;
    // A double takes whole and fractional JSON numbers alike, 100 or 100.5, where an integer
    // member would refuse the second.
    double send_time = 0;    // Unix seconds
    // Test for 0 before comparing with the clock; otherwise a mail without an end counts as long
    // expired.
    double expire_time = 0;  // Unix seconds; 0 never expires
    // Item has its own Fields overload, so each element is read as a record. An empty list is
    // written as [] and not left out.
    std::vector<Item> item;
    std::vector<Link> link;
};
// Overloads for nested types also stand at namespace scope: the call with Tag<MailEntry::Item> is
// looked up through its argument in zv::wire, where Tag lives.
constexpr auto Fields(Tag<MailEntry::Item>) {
    using I = MailEntry::Item;
    return std::tuple{Field{"type", &I::type}, Field{"count", &I::count}, Field{"id", &I::id}};
}
constexpr auto Fields(Tag<MailEntry::Link>) {
    using L = MailEntry::Link;
    return std::tuple{Field{"addr", &L::addr}, Field{"text", &L::text}};
}
constexpr auto Fields(Tag<MailEntry>) {
    using M = MailEntry;
    return std::tuple{Field{"mail_id", &M::mail_id},         Field{"content", &M::content},
                      Field{"title", &M::title},             Field{"sender_name", &M::sender_name},
                      Field{"is_read", &M::is_read},         Field{"is_get_item", &M::is_get_item},
                      Field{"send_time", &M::send_time},     Field{"expire_time", &M::expire_time},
                      Field{"item", &M::item},               Field{"link", &M::link}};
}

// One mail that cannot be read makes ParseReply give nothing for the entire list.
struct MailEntries : TResBase {
    std::vector<MailEntry> mail;
};
constexpr auto Fields(Tag<MailEntries>) { return WithBase<MailEntries>(Field{"mail", &MailEntries::mail}); }

struct CatalogURLStruct {
    std::string catalog;
    std::string checksum;
};
constexpr auto Fields(Tag<CatalogURLStruct>) {
    return std::tuple{Field{"catalog", &CatalogURLStruct::catalog}, Field{"checksum", &CatalogURLStruct::checksum}};
}

// "/hotassets/catalog"
struct HotUpdateCatalogRes : TResBase {
    // An object with catalog and checksum, so a bare text under "url" is refused.
    CatalogURLStruct url;
    int version = 0;
};
constexpr auto Fields(Tag<HotUpdateCatalogRes>) {
    return WithBase<HotUpdateCatalogRes>(Field{"url", &HotUpdateCatalogRes::url},
                                         Field{"version", &HotUpdateCatalogRes::version});
}

struct ChallengeRewardResItem {
    std::string id;
    // Parameters are text even where they hold numbers: ["3"] is read, [3] is refused. The same
    // goes for reward_params.
    std::vector<std::string> condition_params;
    std::vector<std::string> reward_params;
};
constexpr auto Fields(Tag<ChallengeRewardResItem>) {
    using R = ChallengeRewardResItem;
    return std::tuple{Field{"id", &R::id}, Field{"condition_params", &R::condition_params},
                      Field{"reward_params", &R::reward_params}};
}

struct ChallengeResItem {
    std::string id;
    bool is_new = false;
    int type = 0;  // 0 common, 1 special
    int play_cost_type = 0;
    int play_cost = 0;
    int gauge_type = 0;
    bool is_time_limited = false;
    // Read independently of is_time_limited: neither field is checked against the other here.
    std::int64_t until_time = 0;
    int decrypted_plus = 0;
    int decrypted = 0;
    int received = 0;
    int lost = 0;
    int max_hp = 0;
    // Elements must be whole numbers that fit an int; a single 1.5 loses the reply.
    std::vector<int> borders;
    std::vector<int> star_borders;
    std::vector<std::string> chart_list;
    std::vector<ChallengeRewardResItem> challenge_reward;
};
// The last entry recurses: each challenge_reward element is read and written through the Fields of
// ChallengeRewardResItem.
constexpr auto Fields(Tag<ChallengeResItem>) {
    using C = ChallengeResItem;
    return std::tuple{Field{"id", &C::id},
                      Field{"is_new", &C::is_new},
                      Field{"type", &C::type},
                      Field{"play_cost_type", &C::play_cost_type},
                      Field{"play_cost", &C::play_cost},
                      Field{"gauge_type", &C::gauge_type},
                      Field{"is_time_limited", &C::is_time_limited},
                      Field{"until_time", &C::until_time},
                      Field{"decrypted_plus", &C::decrypted_plus},
                      Field{"decrypted", &C::decrypted},
                      Field{"received", &C::received},
                      Field{"lost", &C::lost},
                      Field{"max_hp", &C::max_hp},
                      Field{"borders", &C::borders},
                      Field{"star_borders", &C::star_borders},
                      Field{"chart_list", &C::chart_list},
                      Field{"challenge_reward", &C::challenge_reward}};
}

// Uses the same "data" key as GetChallengeQueryInfoRes with a different element type. Since
// unknown keys are ignored, a reply read into the wrong record can succeed with mostly default
// values, so the record must be chosen by the request made.
struct GetChallengeListRes : TResBase {
    std::vector<ChallengeResItem> data;
};
constexpr auto Fields(Tag<GetChallengeListRes>) {
    return WithBase<GetChallengeListRes>(Field{"data", &GetChallengeListRes::data});
}

struct ChallengeQueryInfoResItem {
    std::string id;
    int fc_ad_state = 0;
    int clear_state = 0;
    int result_total_score = 0;
    int pass_star_count = 0;
    int play_cost = 0;
    std::vector<std::string> get_reward_id_list;
    int max_view_chart_count = 0;
};
constexpr auto Fields(Tag<ChallengeQueryInfoResItem>) {
    using Q = ChallengeQueryInfoResItem;
    return std::tuple{Field{"id", &Q::id},
                      Field{"fc_ad_state", &Q::fc_ad_state},
                      Field{"clear_state", &Q::clear_state},
                      Field{"result_total_score", &Q::result_total_score},
                      Field{"pass_star_count", &Q::pass_star_count},
                      Field{"play_cost", &Q::play_cost},
                      Field{"get_reward_id_list", &Q::get_reward_id_list},
                      Field{"max_view_chart_count", &Q::max_view_chart_count}};
}

struct ContestData {
    std::string contest_id;
    int stage = 0;
};
constexpr auto Fields(Tag<ContestData>) {
    return std::tuple{Field{"contest_id", &ContestData::contest_id}, Field{"stage", &ContestData::stage}};
}

struct GetChallengeQueryInfoRes : TResBase {
    std::vector<ChallengeQueryInfoResItem> data;
    // Without a "contest_info" object this keeps an empty contest_id and stage 0, just as if the
    // object had held those values.
    ContestData contest_info;
};
constexpr auto Fields(Tag<GetChallengeQueryInfoRes>) {
    return WithBase<GetChallengeQueryInfoRes>(Field{"data", &GetChallengeQueryInfoRes::data},
                                              Field{"contest_info", &GetChallengeQueryInfoRes::contest_info});
}

struct RankStartPlayRes : TResBase {
    // Empty when the key was missing: the reader reports no error for that.
    std::string play_id;
};
constexpr auto Fields(Tag<RankStartPlayRes>) { return WithBase<RankStartPlayRes>(Field{"play_id", &RankStartPlayRes::play_id}); }

struct RankResultRes : TResBase {
    bool has_new_style = false;
    UserEco eco;
};
constexpr auto Fields(Tag<RankResultRes>) {
    return WithBase<RankResultRes>(Field{"has_new_style", &RankResultRes::has_new_style},
                                   Field{"eco", &RankResultRes::eco});
}

// The account server's "/account/login": plain JSON both ways, every field always written.
struct AccessStruct {
    // The record has no `raw` member, so ParseReply cannot be used with it; ReadRecord can. Its
    // status is a field of its own, not the one from TResBase.
    std::int64_t uid = 0;
    std::string access_token;
    std::string status;
    std::string session;
    std::string msg;
    std::string sdkmsg;
};
// None of the members is optional, so empty texts and a uid of 0 are written too.
constexpr auto Fields(Tag<AccessStruct>) {
    using A = AccessStruct;
    return std::tuple{Field{"uid", &A::uid},       Field{"access_token", &A::access_token},
                      Field{"status", &A::status}, Field{"session", &A::session},
                      Field{"msg", &A::msg},       Field{"sdkmsg", &A::sdkmsg}};
}

// The common envelope of the account server's replies; code 0 is success.
struct KgResponseBody {
    int code = 0;
    // Read as a text and left unparsed; an object placed directly here is refused as not a text.
    std::string json;
    std::string msg;
};
constexpr auto Fields(Tag<KgResponseBody>) {
    return std::tuple{Field{"code", &KgResponseBody::code}, Field{"json", &KgResponseBody::json},
                      Field{"msg", &KgResponseBody::msg}};
}

// The server-state document.
struct TipsMessage {
    // Each text is read on its own, so one can be empty while the others are filled.
    std::string zh;
    std::string tc;
    std::string en;
    std::string jp;
};
constexpr auto Fields(Tag<TipsMessage>) {
    return std::tuple{Field{"zh", &TipsMessage::zh}, Field{"tc", &TipsMessage::tc}, Field{"en", &TipsMessage::en},
                      Field{"jp", &TipsMessage::jp}};
}

struct ServerState {
    std::int64_t startTime = 0;  // Unix seconds
    // Check for 0 before working out the time left, or an open end looks like one long past.
    std::int64_t endTime = 0;    // Unix seconds; 0 while the end is not known
    bool isInMaintenance = false;
    TipsMessage tipsMsg;
};
// Names here are camel case, unlike the snake case of the game replies, and are matched exactly,
// letter case included.
constexpr auto Fields(Tag<ServerState>) {
    return std::tuple{Field{"startTime", &ServerState::startTime}, Field{"endTime", &ServerState::endTime},
                      Field{"isInMaintenance", &ServerState::isInMaintenance},
                      Field{"tipsMsg", &ServerState::tipsMsg}};
}

struct ServersInfo {
    // A server missing from the document reads as a default ServerState, with isInMaintenance
    // false and both times 0.
    ServerState mainServer;
    ServerState battleServer;
};
// Reading goes down level by level: for mainServer.tipsMsg.en, ReadValue calls itself through
// ReadField for each object on the way.
constexpr auto Fields(Tag<ServersInfo>) {
    return std::tuple{Field{"mainServer", &ServersInfo::mainServer},
                      Field{"battleServer", &ServersInfo::battleServer}};
}

}  // namespace zv::wire
