/*
 * Maps rewards, play times and the background grant to prefixed keys in the save's key-value
 * store. The views hold just a pointer to the SaveState, so it must outlive them, and views of one
 * save see each other's writes.
 */
#include "core/save/progress_storages.h"

#include "base/log.h"
#include "core/save/save_ports.h"
#include "core/save/save_state.h"

namespace zv {

namespace {

const std::string kGotRewardPrefix = "/gotreward/";
const std::string kPlaytimePrefix = "/playtime/";
const std::string kStormRageMail = "/sp/storm_rage_mail";

}  // namespace

bool GotRewardStorage::IsGot(const std::string& rewardId) const {
    return save_->kvdb.Query<bool>(kGotRewardPrefix + rewardId, false);
}

void GotRewardStorage::Get(const std::string& rewardId) {
    save_->kvdb.Upsert(kGotRewardPrefix + rewardId, true);
}

std::vector<std::string> GotRewardStorage::GetAll() const {
    std::vector<std::string> ids;
    for (const auto& [key, value] : save_->kvdb.List<SaveValue>(kGotRewardPrefix)) {
        // Cuts the 11-character prefix, so "/gotreward/abc" gives "abc".
        ids.push_back(key.substr(kGotRewardPrefix.size()));
    }
    return ids;
}

void PlaytimeStorage::NewPlay(const std::string& chartAddr, Seconds duration) {
    const std::string key = kPlaytimePrefix + chartAddr;
    // Reads, adds and writes back; a chart with no entry starts from 0.
    save_->kvdb.Upsert(key, save_->kvdb.Query<double>(key, 0.0) + duration.count());
}

PlaytimeStorage::Seconds PlaytimeStorage::GetTotal() const {
    double total = 0.0;
    for (const auto& [key, seconds] : save_->kvdb.List<double>(kPlaytimePrefix)) total += seconds;
    return Seconds(total);
}

PlaytimeStorage::Seconds PlaytimeStorage::Get(const std::string& chartAddr) const {
    return Seconds(save_->kvdb.Query<double>(kPlaytimePrefix + chartAddr, 0.0));
}

void SpecialStorage::UnlockBg() {
    // Written before the upload starts, so that the upload can carry it. The grant stays in the
    // local save even when no port is connected.
    save_->kvdb.Upsert(kStormRageMail, 1);
    SaveSyncPort* sync = save_->ports.sync;
    if (sync == nullptr) {
        log::Warning("special background granted with no save upload connected");
        return;
    }
    // Captures the port and not the view, which may be gone when the upload ends; the port itself
    // must still exist then.
    sync->StartSync([sync] { sync->RefreshUserInfo(); });
}

bool SpecialStorage::IsBgUnlocked() const {
    return save_->kvdb.Query<int32_t>(kStormRageMail, 0) > 0;
}

}  // namespace zv
