// Stand-ins for the backend client and the dialogs: an owned-style set whose requests the test answers, a save
// server that keeps its copy and wallet apart from the game's memory, and dialogs that record what they showed.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/save/save_state.h"
#include "core/save/storage_service.h"
#include "progress/progress_ports.h"

namespace zv::testing {

// Requests stay open until the test answers them, which lets it look at the time between asking
// and owning. The lists are public so that a test can fill the owned and new styles and read back
// the rest.
class FakeStyleBackend final : public StyleBackendPort {
public:
    struct Request {
        EStyleType type;
        std::string id;
        // Carries no result: whoever asked has to look at the owned styles to learn whether the
        // request was granted.
        std::function<void()> finished;
    };
    bool Owns(EStyleType type, const std::string& id) const override {
        for (const auto& pair : owned) {
            if (pair.first == type && pair.second == id) return true;
        }
        return false;
    }
    std::vector<std::pair<EStyleType, std::string>> Owned() const override { return owned; }
    void UnlockStyle(EStyleType type, const std::string& id, std::function<void()> finished) override {
        // Repeated asks are queued as they come, so a test can tell whether the caller filters
        // them.
        requests.push_back({type, id, std::move(finished)});
    }
    std::vector<std::string> NewStyles() const override { return fresh; }
    // Adds one entry per call, so the size counts calls and not styles.
    void AcknowledgeNewStyles(const std::vector<std::string>& ids) override { acknowledged.push_back(ids); }

    // Answers every open request, granting or refusing.
    void AnswerAll(bool grant) {
        // The list is taken out before the callbacks run, because a callback may ask for another
        // style. Such a request joins the emptied list and waits for the next answer.
        auto open = std::move(requests);
        requests.clear();
        for (Request& r : open) {
            // Ownership has to be in place before the callback, which may read it at once. The
            // check keeps a style from being owned twice.
            if (grant && !Owns(r.type, r.id)) owned.emplace_back(r.type, r.id);
            r.finished();
        }
    }
    std::vector<std::string> RequestedIds() const {
        std::vector<std::string> ids;
        for (const Request& r : requests) ids.push_back(r.id);
        return ids;
    }

    std::vector<std::pair<EStyleType, std::string>> owned;
    std::vector<Request> requests;
    std::vector<std::string> fresh;
    std::vector<std::vector<std::string>> acknowledged;
};

// Titles and backgrounds share one list, which keeps their order across both kinds, and they hold
// their callbacks until closed. Skins and notices have no callback and are merely recorded.
class FakeDialogs final : public CelebrationPort {
public:
    void NewTitle(const AchievementStruct& style, std::function<void()> closed) override {
        shown.push_back(style.Id());
        pending.push_back(std::move(closed));
    }
    void NewBackground(const AchievementStruct& style, std::function<void()> closed) override {
        shown.push_back(style.Id());
        pending.push_back(std::move(closed));
    }
    void UnlockSkin(const std::string& skinId, bool firstOfCharacter) override {
        skins.emplace_back(skinId, firstOfCharacter);
    }
    void Notice(const std::string& titleKey, const std::string&) override { notices.push_back(titleKey); }
    // Closes the oldest dialog and needs at least one to be open. Its callback is removed before
    // it runs, since it may open the next dialog and add to the same list.
    void CloseOne() {
        auto closed = std::move(pending.front());
        pending.erase(pending.begin());
        closed();
    }
    std::vector<std::string> shown;
    std::vector<std::function<void()>> pending;
    std::vector<std::pair<std::string, bool>> skins;
    std::vector<std::string> notices;
};

// The server's copy of the save and of the wallet; a restarted game fills its memory from here.
class FakeSaveServer final : public ProgressSyncPort {
public:
    // Kept as a pointer because a restart moves the server on to another save.
    explicit FakeSaveServer(SaveState& save) : save_(&save) {}

    void StartSync(bool, int navi, int dp) override {
        // Counted before the upload is looked at, so a call with nothing to send still shows up in
        // the count.
        ++syncs;
        const PendingUpload upload = save_->kvdb.TakeUpload(false);
        // An empty upload also leaves the wallet as it was, whatever amount was passed.
        if (upload.entries.empty()) return;
        Accept(upload, navi, dp);
        save_->kvdb.ConfirmUpload(upload);
    }
    void AddEco(const std::string& kind, int amount) override { reports.emplace_back(kind, amount); }
    void SyncAsOneChange(std::function<void()> write, int navi, int dp, std::function<void(bool)> done) override {
        // The write is not run yet: until delivery the save shows no trace of the change.
        held.push_back({std::move(write), navi, dp, std::move(done)});
    }

    // Delivers the held one-change uploads: accepted, or refused by the server.
    void DeliverHeld(bool accept) {
        // Taken out first, so that an upload started by one of the callbacks is held for the next
        // delivery.
        auto all = std::move(held);
        held.clear();
        for (Held& h : all) {
            // Sends the ordinary changes first, so that they are confirmed apart from the held
            // write and a refusal cannot take them along. It also raises the sync count by one for
            // each held upload.
            StartSync(false, 0, 0);
            h.write();
            const PendingUpload upload = save_->kvdb.TakeUpload(true);
            if (accept) {
                Accept(upload, h.navi, h.dp);
                save_->kvdb.ConfirmUpload(upload);
                // The game's own wallet is raised separately from the server's, which the accept
                // step has already credited. After a refusal neither changes.
                DictStorage(*save_).SetDataParticle(DictStorage(*save_).DataParticle() + h.dp);
            } else {
                save_->kvdb.AbandonUpload(upload);
            }
            // Runs last, so the callback sees the save and both wallets in their final state.
            h.done(accept);
        }
    }

    // The process ends: what was not on the server is gone, held uploads never left.
    void Restart(SaveState& fresh) {
        // Held writes are dropped without being run, and their callbacks are not told.
        held.clear();
        nlohmann::ordered_json data = nlohmann::ordered_json::object();
        for (const auto& [key, value] : copy) data[key] = value;
        fresh.kvdb.ResolveServerCopy(data);
        // Best scores are carried over directly, since the server's copy holds just the uploaded
        // key-value entries.
        fresh.bestScores = save_->bestScores;
        DictStorage(fresh).SetDataParticle(dataParticles);
        // From here on uploads are taken from the new save, which therefore has to outlive this
        // server's further use.
        save_ = &fresh;
    }

    int dataParticles = 0;
    int syncs = 0;
    std::vector<std::pair<std::string, int>> reports;

private:
    struct Held {
        std::function<void()> write;
        int navi;
        int dp;
        std::function<void(bool)> done;
    };
    // Newer values replace older ones under the same key. The navi amount is ignored; the wallet
    // here holds data particles alone.
    void Accept(const PendingUpload& upload, int, int dp) {
        for (const auto& [key, value] : upload.entries) copy[key] = SaveValueToJson(value);
        dataParticles += dp;
    }

    SaveState* save_;
    std::vector<Held> held;
    std::map<std::string, nlohmann::ordered_json> copy;
};

}  // namespace zv::testing
