// Save-store synchronisation, the currency report and the full save fetch.
#include <nlohmann/json.hpp>

#include <algorithm>

#include "base/log.h"
#include "core/save/dict_storage.h"
#include "core/save/save_state.h"
#include "online/backend/backend_api.h"
#include "online/request/network_utils.h"
#include "online/request/send_typed.h"
#include "online/wire/battle_frame.h"

namespace zv {

using Json = nlohmann::ordered_json;

namespace {
// The wallet's bounds, as the wallet operations keep them.
constexpr int kDataParticleCap = 999999;
constexpr int kNavidataCap = 9999;

int Capped(long long value, int cap) { return static_cast<int>(std::clamp<long long>(value, 0, cap)); }
}  // namespace

RoutineHandle BackendAPI::StartKVSync(std::function<void()> onDone, bool quiet, int navi, int dp) {
    return Run(SyncRoutine(std::move(onDone), quiet, navi, dp, false));
}

Routine BackendAPI::SyncRoutine(std::function<void()> onDone, bool quiet, int navi, int dp, bool secondStash) {
    KVDB& kvdb = save_->kvdb;
    PendingUpload upload = kvdb.TakeUpload(secondStash);
    if (upload.entries.empty()) {
        // Nothing to send: the currency changes are neither sent nor applied.
        if (onDone) onDone();
        co_return;
    }
    Json body = Json::object();
    body["update_data"] = SaveMapToJson(upload.entries);
    Json eco{{"dp", dp}, {"navi", navi}};
    // The request layer sends a request again when the player asks after a lost answer, and the backend may have
    // applied it already: a currency change carries an id by which the backend applies it once.
    if (dp != 0 || navi != 0) eco["id"] = wire::NewNonce();
    body["eco_operation"] = std::move(eco);

    const std::uint64_t serial = ++syncSerial_;
    ++syncsInFlight_;
    struct InFlight {
        BackendAPI* api;
        ~InFlight() {
            if (--api->syncsInFlight_ == 0) api->confirmed_.clear();
        }
    } inFlight{this};

    bool ok = false;
    bool answerLost = false;
    auto call = SendKgServerEncrypted<wire::TResBase>(
        *net_, "/user/update_save", std::move(body), [&](std::optional<wire::TResBase>) { ok = true; },
        [](int code) { log::Warning("LE {}", code); },
        [&answerLost](std::string message) {
            answerLost = true;
            log::Warning("NE {}", message);
        },
        SendOptions{.quiet = quiet});
    co_await call;
    if (!ok) {
        kvdb.AbandonUpload(upload);
        // A network failure leaves the outcome unknown: the backend may have applied the update before its answer
        // was lost. When it carried a spend or a currency change, read back what the backend holds, so that an
        // unlock it kept shows as owned and the wallet as charged, and nothing is bought twice.
        if (answerLost && (secondStash || dp != 0 || navi != 0)) {
            Routine readBack = ReadBackSaveAndWallet();
            co_await readBack;
        }
        co_return;
    }
    log::Info("Update save successful");
    kvdb.ConfirmUpload(upload);
    // A later upload of the same keys may have been confirmed first (a retried request comes back late). The
    // server now holds this older value, so the newer one goes back into the stash for the next upload, unless
    // the stash holds a still newer value already.
    for (const auto& [key, sent] : upload.entries) {
        auto& latest = confirmed_[key];
        if (latest.first > serial) {
            if (kvdb.Stash().find(key) == nullptr && !(latest.second == sent)) kvdb.Upsert(key, latest.second);
        } else {
            latest = {serial, sent};
        }
    }
    if (dp != 0 || navi != 0) {
        if (ports_.applyCurrencyChange) {
            ports_.applyCurrencyChange(dp, navi);
        } else {
            DictStorage dict(*save_);
            if (dp != 0) dict.SetDataParticle(Capped(static_cast<long long>(dict.DataParticle()) + dp, kDataParticleCap));
            if (navi != 0) dict.SetNavidata(Capped(static_cast<long long>(dict.Navidata()) + navi, kNavidataCap));
        }
    }
    if (onDone) onDone();
}

Routine BackendAPI::SyncAsOneChange(std::function<void()> write, int navi, int dp, std::function<void(bool)> done) {
    // Until the pending entries have gone, the change must not start: the second form takes the whole stash, and
    // a refusal would drop those entries with it.
    bool flushed = false;
    Routine before = SyncRoutine([&flushed] { flushed = true; }, false, 0, 0, false);
    co_await before;
    if (!flushed) {
        if (done) done(false);
        co_return;
    }
    if (write) write();
    bool ok = false;
    Routine change = SyncRoutine([&ok] { ok = true; }, false, navi, dp, true);
    co_await change;
    if (done) done(ok);
}

Routine BackendAPI::AddEco(std::string kind, int amount) {
    Json body{{"coin_list", Json::array({Json{{"type", kind}, {"count", amount}}})}};
    auto call1 = SendKgServerEncrypted<wire::UserInfoRes>(
        *net_, "/user/add_coin", std::move(body),
        [this, kind, amount](std::optional<wire::UserInfoRes> r) {
            log::Info("AddEco {0} x{1} OK", kind, amount);
            if (!r) return;
            DictStorage dict(*save_);
            dict.SetDataParticle(r->eco.dp);
            dict.SetNavidata(r->eco.navi);
        },
        [](int code) { log::Warning("LE {}", code); }, [](std::string message) { log::Warning("NE {}", message); });
    co_await call1;
}

Routine BackendAPI::FetchRoutine() { return FetchSave(false); }

Routine BackendAPI::FetchSave(bool quiet) {
    std::optional<std::string> raw;
    auto call2 = SendKgServerEncrypted<wire::TResBase>(
        *net_, "/user/sync_save", std::nullopt,
        [&](std::optional<wire::TResBase> r) {
            if (r) raw = r->raw;
        },
        [](int code) { log::Warning("LE {}", code); }, [](std::string message) { log::Warning("NE {}", message); },
        SendOptions{.quiet = quiet});
    co_await call2;
    if (!raw) co_return;
    const Json all = Json::parse(*raw, nullptr, false);
    if (all.is_object() && all.contains("data")) ResolveSave(all["data"]);
}

Routine BackendAPI::ReadBackSaveAndWallet() {
    try {
        Routine save = FetchSave(true);
        co_await save;
    } catch (const SaveError& e) {
        log::Warning("the save read back after a lost answer stopped: {}", e.what());
    }
    auto wallet = SendKgServerEncrypted<wire::UserInfoRes>(
        *net_, "/user/get_info", std::nullopt, [this](std::optional<wire::UserInfoRes> r) { ResolveUserInfo(r); },
        [](int code) { log::Warning("LE {}", code); }, [](std::string message) { log::Warning("NE {}", message); },
        SendOptions{.quiet = true});
    co_await wallet;
}

}  // namespace zv
