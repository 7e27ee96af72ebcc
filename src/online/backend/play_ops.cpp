// Play records: the upload after every play, and the full upload and fetch of the best records.
#include <nlohmann/json.hpp>

#include "base/log.h"
#include "core/save/dict_storage.h"
#include "core/save/save_state.h"
#include "online/backend/backend_api.h"
#include "online/backend/challenge_session_port.h"
#include "online/request/network_utils.h"
#include "online/request/send_typed.h"

namespace zv {

using Json = nlohmann::ordered_json;

namespace {

// Turns a local record into its wire form for both uploads. `totals` adds the counts accumulated
// over all plays, which only the full upload sends.
wire::PlayUpload UploadOf(const BestScoreItem& item, bool totals) {
    wire::PlayUpload up;
    up.score = item.score;
    up.grade = item.flags;
    // `item.decrypted` includes the early and late ones, which the wire counts apart. With 500
    // decrypted, 20 early and 10 late, the plus count is 470 and the other 30; together they must
    // give 500 again.
    up.decrypted_plus_count = item.decrypted - item.decryptedEarly - item.decryptedLate;
    up.decrypted_count = item.decryptedEarly + item.decryptedLate;
    up.received_count = item.received;
    up.lost_count = item.lost;
    up.chart_id = item.chartAddress;
    up.combo = item.combo;
    up.max_combo = item.maxCombo;
    if (totals) {
        up.decrypted_statistic = item.totalDecryptedNoteCount;
        up.received_statistic = item.totalReceivedNoteCount;
        up.lost_statistic = item.totalLostNoteCount;
        up.play_times = item.playTotalTimes;
    }
    return up;
}

void WarnLe(int code) { log::Warning("LE {}", code); }
void WarnNe(const std::string& message) { log::Warning("NE {}", message); }

}  // namespace

// `callback` hears only true, and only from the success callback. The failure handlers just log,
// so a caller must not wait for a false.
Routine BackendAPI::ScoreUploadRoutine(BestScoreItem item, std::function<void(bool)> callback) {
    auto call = SendKgServerEncrypted<wire::UploadResultRes>(
        *net_, "/play/upload_result", wire::WriteRecord(UploadOf(item, false)),
        [this, callback](std::optional<wire::UploadResultRes> r) {
            if (r) {
                // The rating is stored before `onRating` is called, because that port is promised
                // a rating already in the save.
                DictStorage(*save_).SetRating(r->rating);
                if (ports_.onRating) ports_.onRating(r->rating);
                if (ports_.onResultId) ports_.onResultId(r->result_id);
                // The holder collects these ids and RankResultRoutine sends them as
                // `result_id_list`, so each play's upload should be answered before the course's
                // result request is made.
                if (ports_.challenge) ports_.challenge->RecordChallengeResult(r->result_id);
            }
            log::Info("Update play successful");
            // This stands outside the test of `r`: an accepted upload whose reply has no data
            // still reports true, though no rating or result id was taken.
            if (callback) callback(true);
        },
        WarnLe, WarnNe);
    co_await call;
}

Routine BackendAPI::ScoreFullSyncRoutine() {
    Json list = Json::array();
    // All records go into one request, each with its totals, and nothing local is changed by the
    // reply.
    for (const auto& record : BestScoreStorage(save_->bestScores).AllRecords(true))
        list.push_back(wire::WriteRecord(UploadOf(*record, true)));
    auto call1 = SendKgServerEncrypted<wire::TResBase>(
        *net_, "/play/upload_multi_result", Json{{"result_list", std::move(list)}},
        [](std::optional<wire::TResBase>) { log::Info("Update multi play successful"); }, WarnLe, WarnNe);
    co_await call1;
}

Routine BackendAPI::ScoreFullFetchRoutine() {
    auto call2 = SendKgServerEncrypted<wire::ScoreFullFetchRes>(
        *net_, "/play/get_best", std::nullopt, [this](std::optional<wire::ScoreFullFetchRes> r) { ResolveBest(r); },
        WarnLe, WarnNe);
    co_await call2;
}

}  // namespace zv
