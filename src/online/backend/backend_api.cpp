/*
 * Sends the account and shop requests as coroutines and spreads their replies over the save,
 * GlobalStaticInfo and this object's own fields. Each routine passes one callback per outcome
 * (reply, refusal code, network message) and awaits the call. The Resolve methods apply the data
 * and are shared between the start-up request, which brings several parts in one reply, and the
 * refresh of the user info.
 */
#include "online/backend/backend_api.h"

#include <nlohmann/json.hpp>

#include "base/log.h"
#include "core/handover/global_static_info.h"
#include "core/save/dict_storage.h"
#include "core/save/save_state.h"
#include "online/host/operation_host.h"
#include "online/request/network_utils.h"
#include "online/request/send_typed.h"

namespace zv {

using Json = nlohmann::ordered_json;

namespace {

void WarnLe(int code) { log::Warning("LE {}", code); }
void WarnNe(const std::string& message) { log::Warning("NE {}", message); }

// Puts the kept error hook back however the request ends.
class HookRestore {
public:
    // Expects a hook that the caller has already taken out of `net`, which must outlive this
    // object.
    HookRestore(NetworkUtils& net, std::function<Routine(std::string)> kept) : net_(&net), kept_(std::move(kept)) {}
    // A copy would write the hook back a second time, at the end of its own life.
    HookRestore(const HookRestore&) = delete;
    HookRestore& operator=(const HookRestore&) = delete;
    // Runs on a normal end, on an exception and when a suspended coroutine is destroyed. It
    // overwrites any hook set in the meantime.
    ~HookRestore() { net_->KgGlobalErrorHook = std::move(kept_); }

private:
    NetworkUtils* net_;
    std::function<Routine(std::string)> kept_;
};

}  // namespace

std::string_view StyleTypeWireName(StyleKind type) {
    switch (type) {
        case StyleKind::Title: return "title";
        case StyleKind::Background: return "background";
        case StyleKind::Skin: return "skin";
    }
    // Reached only by a value outside the enumerators, which is then sent as a title.
    return "title";
}

BackendAPI::BackendAPI(NetworkUtils& net, OperationHost& host, SaveState& save, BackendPorts ports)
    : net_(&net), host_(&host), save_(&save), ports_(std::move(ports)),
      storeList_(std::make_shared<Json>(Json::object())) {}

// Refreshes assign into this same object, so the reference stays good, but references to entries
// inside it do not survive a refresh.
Json& BackendAPI::StoreList() { return *storeList_; }

RoutineHandle BackendAPI::Run(Routine routine) { return host_->Run(std::move(routine)); }

void BackendAPI::StartSync(std::function<void()> onDone) { StartKVSync(std::move(onDone)); }
void BackendAPI::RefreshUserInfo() { Run(RefreshUserInfoRoutine()); }

Routine BackendAPI::FusedInitializeRoutine() {
    // Lives in the coroutine frame, so the callback may fill it by reference while the routine is
    // suspended.
    std::optional<wire::TResBase> reply;
    auto call = SendKgServerEncrypted<wire::TResBase>(
        *net_, "/user/init_client", std::nullopt, [&](std::optional<wire::TResBase> r) { reply = std::move(r); },
        [](int code) { log::Warning("INIT LE {}", code); },
        [](std::string message) { log::Warning("INIT NE {}", message); });
    co_await call;
    // The title screen learns whether the account came in whole: a refusal, a network failure or a part that
    // cannot be resolved all leave it set. Resolution still stops at the first part it cannot take.
    InitialisationFailed = true;
    if (!reply) co_return;
    try {
        // Throws on malformed text, as a record that cannot be read may do; the catch below takes
        // both, and InitialisationFailed stays true.
        const Json all = Json::parse(reply->raw);
        // A part that is absent or null is skipped and does not count as a failure. Parts already
        // applied are not rolled back: if best_result throws, the user info stays in place while
        // the save and the styles are not taken.
        if (auto it = all.find("user_info"); it != all.end() && !it->is_null())
            ResolveUserInfo(wire::ReadRecord<wire::UserInfoRes>(*it));
        if (auto it = all.find("best_result"); it != all.end() && !it->is_null())
            ResolveBestItems(wire::ReadRecord<std::vector<wire::ScoreFullFetchItem>>(*it));
        if (auto it = all.find("save"); it != all.end() && it->is_object()) {
            if (auto data = it->find("data"); data != it->end()) ResolveSave(*data);
        }
        if (auto it = all.find("style_list"); it != all.end() && !it->is_null())
            ResolveStyles(wire::ReadRecord<wire::StyleWrap>(*it));
        // Reached only when no part has thrown.
        InitialisationFailed = false;
    } catch (const std::exception& error) {
        log::Error("INIT resolve: {}", error.what());
    }
}

Routine BackendAPI::RefreshUserInfoRoutine() {
    // The callback uses `this`, so this object must live until the request has ended.
    auto call1 = SendKgServerEncrypted<wire::UserInfoRes>(
        *net_, "/user/get_info", std::nullopt, [this](std::optional<wire::UserInfoRes> r) { ResolveUserInfo(r); },
        WarnLe, WarnNe);
    co_await call1;
}

Routine BackendAPI::SetUsernameRoutine(std::string username, std::function<void(int)> onResult) {
    // 400 stands unless a reply said otherwise: a request that ends without a callback (expired login, ban) did
    // not set the name.
    int code = 400;
    {
        // The global hook is out of the way for this request, so a failure shows up in `code`
        // alone. The block ends before the refresh below, which runs with the hook back in place.
        HookRestore restore(*net_, std::exchange(net_->KgGlobalErrorHook, nullptr));
        auto call2 = SendKgServerEncrypted<wire::TResBase>(
            *net_, "/user/set_name", Json{{"name", username}},
            [&](std::optional<wire::TResBase>) {
                code = 0;
                // `code` ends as 0 for success, the server's reason for a refusal, or 400 for a
                // network failure.
                log::Info("Changed username to {}", username);
            },
            [&](int reason) { code = reason; }, [&](std::string) { code = 400; });
        co_await call2;
    }
    // Runs whatever the outcome, and before onResult, so a successful refresh has already updated
    // Username when the caller hears the result.
    co_await RefreshUserInfoRoutine();
    if (onResult) onResult(code);
}

// The callback gets 0 on success or the server's reason on refusal. A network failure is only
// logged and does not run it.
Routine BackendAPI::GiftCode(std::string code, std::function<void(int)> callback) {
    auto call3 = SendKgServerEncrypted<wire::TResBase>(
        *net_, "/user/gift_code", Json{{"code", code}},
        [callback](std::optional<wire::TResBase>) { if (callback) callback(0); },
        [callback](int reason) { if (callback) callback(reason); }, WarnNe);
    co_await call3;
}

// The callback runs only for a reply; refusals and network failures are just logged.
Routine BackendAPI::GetQolmGiftCode(std::string code,
                                    std::function<void(std::optional<wire::IQolmGiftResp>)> callback) {
    auto call4 = SendKgServerEncrypted<wire::IQolmGiftResp>(
        *net_, "/user/qolm_gift_code", Json{{"gift_code", code}},
        [callback](std::optional<wire::IQolmGiftResp> r) { if (callback) callback(std::move(r)); },
        [](int reason) { log::Warning("QOLM Gift Code LE {}", reason); },
        [](std::string message) { log::Warning("QOLM Gift Code NE {}", message); });
    co_await call4;
}

// Answers true for a reply and false for a refusal. A network failure is logged without an answer,
// so the caller must not read silence as either.
Routine BackendAPI::BeforPlayCheck(std::function<void(bool)> callback) {
    auto call5 = SendKgServerEncrypted<wire::TResBase>(
        *net_, "/check", std::nullopt, [callback](std::optional<wire::TResBase>) { if (callback) callback(true); },
        [callback](int) { if (callback) callback(false); }, WarnNe);
    co_await call5;
}

Routine BackendAPI::StoreListRoutine() {
    // The callback holds its own share of the list, so it does not depend on this object when the
    // reply arrives.
    auto store = storeList_;
    auto call6 = SendKgServerEncrypted<wire::TResBase>(
        *net_, "/shop/get_list", std::nullopt,
        [store](std::optional<wire::TResBase> r) {
            if (!r) return;
            // Parsed without exceptions; anything but a JSON object leaves the former list as it
            // was.
            Json parsed = Json::parse(r->raw, nullptr, false);
            if (parsed.is_object()) *store = std::move(parsed);
        },
        [](int reason) { log::Warning("Store list LE {}", reason); }, WarnNe);
    co_await call6;
}

void BackendAPI::ResolveUserInfo(const std::optional<wire::UserInfoRes>& x) {
    if (!x) return;
    DictStorage dict(*save_);
    dict.SetDataParticle(x->eco.dp);
    dict.SetNavidata(x->eco.navi);
    dict.SetRating(x->rating);
    dict.SetIsFoolSp(x->is_fool_sp);
    dict.SetMaxClearCommonChallenge(x->max_clear_common_challenge);
    GlobalStaticInfo::timestamp = x->timestamp;
    Username = x->username;
    UsernameId = x->username_id;
    HasUnreadMails = x->has_unread_mail;

    std::optional<std::string> background = ports_.styles ? ports_.styles->Background(x->style.background) : std::nullopt;
    // An id that the styles port does not know, or no port at all, falls back to the default, so
    // the save never keeps the unresolved id. The title below works alike.
    if (!background) {
        log::Warning("Unknown background style '{}'", x->style.background);
        background = kDefaultBackground;
    }
    dict.SetCurrentBackground(*background);
    std::optional<StyleTitle> title = ports_.styles ? ports_.styles->Title(x->style.title) : std::nullopt;
    if (!title) {
        log::Warning("Unknown title style '{}'", x->style.title);
        title = StyleTitle{};
    }
    dict.SetCurrentTitle(*title);
}

// For a reply that wraps the items in `data`; the start-up reply carries the bare list and calls
// ResolveBestItems directly.
void BackendAPI::ResolveBest(const std::optional<wire::ScoreFullFetchRes>& x) {
    if (x) ResolveBestItems(x->data);
}

void BackendAPI::ResolveBestItems(const std::vector<wire::ScoreFullFetchItem>& items) {
    BestScoreStorage table(save_->bestScores);
    for (const auto& item : items) {
        auto record = std::make_shared<BestScoreItem>();
        record->chartAddress = item.chart_id;
        // The backend splits this count in two while the record holds the sum: 300 plus and 20
        // ordinary give decrypted = 320, with the 20 also stored below as decryptedEarly.
        record->decrypted = item.decrypted_plus_count + item.decrypted_count;
        record->received = item.received_count;
        record->lost = item.lost_count;
        record->combo = item.combo;
        record->maxCombo = item.max_combo;
        // The backend keeps early and late decrypted notes as one count; it comes back as early.
        record->decryptedEarly = item.decrypted_count;
        record->score = item.score;
        record->flags = item.grade;
        record->playTotalTimes = item.play_statistic.play_times;
        record->totalDecryptedNoteCount = item.play_statistic.decrypted;
        record->totalReceivedNoteCount = item.play_statistic.received;
        record->totalLostNoteCount = item.play_statistic.lost;
        table.Store(record);
    }
}

void BackendAPI::ResolveSave(const Json& object) {
    save_->kvdb.ResolveServerCopy(object);  // logs "Sync save successful" after the last key
}

void BackendAPI::ResolveStyles(const std::optional<wire::StyleWrap>& x) {
    if (!x) return;
    // Only titles and backgrounds are taken from this reply. The pointers refer into `x` and are
    // used only within this call.
    const std::pair<StyleKind, const std::vector<wire::StyleResult>*> kinds[] = {
        {StyleKind::Title, &x->title}, {StyleKind::Background, &x->background}};
    for (const auto& [type, list] : kinds) {
        for (const auto& style : *list) {
            // StyleOwnSet gets the kind together with the id, whereas NewStyleOwnList gets the id
            // alone, so the kind of a new style cannot be read from that list.
            StyleOwnSet.emplace(type, style.id);
            if (style.is_new) NewStyleOwnList.push_back(style.id);
        }
    }
}

}  // namespace zv
