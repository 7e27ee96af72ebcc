// The game backend's client: one routine per backend call, and the account state those calls fill. Each
// operation builds its body when it is made and runs one request of NetworkUtils; callers await it or start it
// on the operation host. Outcomes arrive through callbacks.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <string>
#include <utility>
#include <vector>

#include "core/save/best_score.h"
#include "core/save/save_ports.h"
#include "core/save/save_value.h"
#include "engine/routine/routine.h"
#include "online/backend/style_ids.h"
#include "online/wire/records.h"

namespace zv {

class NetworkUtils;
class OperationHost;
struct SaveState;
namespace i18n {
class TranslationEngine;
}
class SongMeta;
class ChallengeSessionPort;

// The rest of the game that the operations reach into; connected once in app/.
struct BackendPorts {
    const StyleIdReader* styles = nullptr;
    i18n::TranslationEngine* translation = nullptr;  // selected again after a text patch
    // Takes the whole reply of the hot-text request; the translation lays its texts over the words and shows them.
    std::function<void(const std::string& replyText)> onTextPatch;
    SongMeta* songs = nullptr;                 // takes the song-metadata patch
    ChallengeSessionPort* challenge = nullptr;  // the challenge holder
    // After a play upload stored the new rating: the rating display boost, then the rating achievement check.
    std::function<void(int rating)> onRating;
    std::function<void(const std::string& resultId)> onResultId;  // the battle's result id, while one is played
    std::function<Routine()> checkServerSideNew;  // the achievement checks after newly granted styles
    // The wallet operations, without a report of their own, for the currency change a synchronisation carried
    // once the backend has accepted it. None: the balances move here, within the wallet's bounds.
    std::function<void(int dataParticles, int navidata)> applyCurrencyChange;
};

class BackendAPI final : public SaveSyncPort {
public:
    BackendAPI(NetworkUtils& net, OperationHost& host, SaveState& save, BackendPorts ports = {});

    // --- Account state -------------------------------------------------------------------------------------
    std::string Username = "(Offline)";
    std::string UsernameId;
    std::set<std::pair<StyleKind, std::string>> StyleOwnSet;
    std::vector<std::string> NewStyleOwnList;
    nlohmann::ordered_json& StoreList();
    bool HasUnreadMails = false;
    // The title screen reads this after the initialisation: true unless its reply arrived and was resolved whole.
    bool InitialisationFailed = false;

    RoutineHandle Run(Routine routine);

    // --- Account ---------------------------------------------------------------------------------------------
    Routine FusedInitializeRoutine();
    Routine RefreshUserInfoRoutine();
    Routine SetUsernameRoutine(std::string username, std::function<void(int)> onResult);
    Routine GiftCode(std::string code, std::function<void(int)> callback);
    Routine GetQolmGiftCode(std::string code, std::function<void(std::optional<wire::IQolmGiftResp>)> callback);
    Routine BeforPlayCheck(std::function<void(bool)> callback);
    Routine StoreListRoutine();

    void ResolveUserInfo(const std::optional<wire::UserInfoRes>& x);
    void ResolveBest(const std::optional<wire::ScoreFullFetchRes>& x);
    void ResolveBestItems(const std::vector<wire::ScoreFullFetchItem>& items);
    // Throws SaveError naming the kind that stopped it; entries before it stay.
    void ResolveSave(const nlohmann::ordered_json& object);
    void ResolveStyles(const std::optional<wire::StyleWrap>& x);

    // --- Save and currency -----------------------------------------------------------------------------------
    RoutineHandle StartKVSync(std::function<void()> onDone, bool quiet = false, int navi = 0, int dp = 0);
    Routine SyncRoutine(std::function<void()> onDone, bool quiet, int navi, int dp, bool secondStash);
    // A spend or grant of earned currency with the entries it buys, as one change: what waits in the stash goes
    // first on its own, and only once that has gone does `write` put the change's entries into the store, which
    // then travel with the currency change as a second-form synchronisation. `done(true)` after the backend took
    // the change; `done(false)` when the first upload failed (nothing was written) or the change was refused.
    Routine SyncAsOneChange(std::function<void()> write, int navi, int dp, std::function<void(bool)> done);
    Routine AddEco(std::string kind, int amount);
    Routine FetchRoutine();

    // SaveSyncPort
    void StartSync(std::function<void()> onDone) override;
    void RefreshUserInfo() override;

    // --- Plays and courses ------------------------------------------------------------------------------------
    Routine ScoreUploadRoutine(BestScoreItem item, std::function<void(bool)> callback);
    Routine ScoreFullSyncRoutine();
    Routine ScoreFullFetchRoutine();
    Routine GetChallengeList();
    Routine GetChallengeQueryInfo(std::string selid);
    Routine RankStartPlayRoutine(std::string rankId);
    Routine RankResultRoutine(int stars, bool clear);

    // --- Mail and styles ---------------------------------------------------------------------------------------
    Routine ReadMailRoutine(std::function<void(std::optional<wire::MailEntries>)> onResult);
    Routine ConfirmReadMailRoutine(std::string mailId);
    // Claims the mail's attachments, then fetches the user information whatever the outcome. `onResult` hears
    // true only when the backend accepted the claim; false after a refusal, a failure or an ended session.
    Routine GetMailItemRoutine(std::string mailId, std::function<void(bool)> onResult = {});
    Routine FetchStylesRoutine();
    Routine UnlockStyle(StyleKind styleType, std::string styleId, bool isNew);
    Routine UpdateStyleRoutine(StyleKind styleType, std::string styleId);
    Routine AcknowledgeStylesRoutine();

    // --- Content patches and the catalog -------------------------------------------------------------------
    Routine GetDynamicCatalogVersion(std::function<void(std::optional<wire::HotUpdateCatalogRes>)> onResult);
    Routine SignAssetsToDownload(std::vector<std::string> relativeURLs,
                                 std::function<void(std::vector<std::pair<std::string, std::string>>)> onResult);
    Routine GetHotI18NPatch();
    Routine GetHotMetaPatch();

    [[nodiscard]] NetworkUtils& Net() { return *net_; }
    [[nodiscard]] SaveState& Save() { return *save_; }

private:
    // _checkstyle: fetch the owned styles, then the achievement checks of newly granted ones.
    Routine CheckStyles();
    Routine FetchSave(bool quiet);
    // After an update whose answer was lost: the backend's save and wallet, quietly.
    Routine ReadBackSaveAndWallet();

    NetworkUtils* net_;
    OperationHost* host_;
    SaveState* save_;
    BackendPorts ports_;
    std::shared_ptr<nlohmann::ordered_json> storeList_;
    // Which upload last confirmed each key, while uploads overlap.
    std::uint64_t syncSerial_ = 0;
    int syncsInFlight_ = 0;
    std::unordered_map<std::string, std::pair<std::uint64_t, SaveValue>> confirmed_;
};

}  // namespace zv
