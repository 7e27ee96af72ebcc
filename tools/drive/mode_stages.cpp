/*
 * Puts the course and battle screens into chosen states and has a picture taken of each. Every
 * stage follows the same path: fill the session objects and the static hand-over fields, load the
 * scene, run frames until it settles, then call the picture callback. The scenes are loaded after
 * their state is written, though a few flags are raised some frames later, once the scene is up.
 * Courses run first, then battles, and both share GlobalStaticInfo, so each clears its own scene
 * flag before it ends.
 */
#include "mode_stages.h"

#include <ctime>
#include <nlohmann/json.hpp>

#include "base/durable_file.h"
#include "core/handover/global_static_info.h"
#include "core/handover/screen_handover.h"
#include "engine/host/host.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "online/backend/backend_api.h"
#include "modes/battle/battle_screens.h"
#include "modes/battle/battle_services.h"
#include "core/save/save_state.h"
#include "modes/challenge/challenge_backend.h"
#include "modes/challenge/challenge_screens.h"
#include "modes/challenge/challenge_session.h"
#include "online/wire/record_json.h"

namespace zv {
namespace {

// Game time, not wall time: the host's clock moves by this much a frame, so 40 frames are two
// thirds of a second however long they take to draw.
constexpr double kFrame = 1.0 / 60.0;

// Goes through the roots of the active scene in order and returns the first match, or null when
// there is no scene or no such component. Callers test the result, so a missing controller skips
// an interaction, not the whole tour.
template <class T>
T* Find(World& world) {
    Scene* scene = world.Scenes().Active();
    if (!scene) return nullptr;
    for (Object* root : scene->Roots())
        if (T* found = root->GetComponentInChildren<T>(true)) return found;
    return nullptr;
}

void Settle(Host& host, int frames = 40) {
    for (int i = 0; i < frames; ++i) host.Frame(kFrame);
}

// The shipped courses, as the backend's list reply gives them, and a standing for the first.
void OfferShippedCourses(const std::filesystem::path& assets) {
    using namespace challenge;
    // A file that cannot be read counts as an empty list.
    const auto text = ReadWholeFile(assets / "server" / "courses.json");
    const nlohmann::ordered_json list = nlohmann::ordered_json::parse(text.value_or("[]"), nullptr, false);
    std::vector<ChallengeInfo> infos;
    for (const auto& item : list) {
        ChallengeInfo info{.item = wire::ReadRecord<wire::ChallengeResItem>(item), .charts = {}};
        // An address that ChallengeChart cannot resolve is left out, so charts may be shorter than
        // chart_list.
        for (const auto& address : info.item.chart_list)
            if (auto chart = ChallengeChart(address)) info.charts.push_back(*chart);
        infos.push_back(std::move(info));
    }
    Session& session = Session::Instance();
    session.ReplaceActiveChallenges(std::move(infos));
    wire::ChallengeQueryInfoResItem standing;
    // The same id is selected, looked up and played in CourseStages; change it there as well.
    standing.id = "common_season03_05";
    standing.clear_state = 2;
    standing.fc_ad_state = 1;
    standing.pass_star_count = 2;
    standing.result_total_score = 3912345;
    standing.max_view_chart_count = 3;
    standing.play_cost = 100;
    standing.get_reward_id_list = {"common_season03_05_r1"};
    session.StoreStanding(standing);
}

// Derives the counts from the score, so a picture shows the same numbers on every run. A cleared
// 987654 gives 900 decrypted, 25 received and 4 lost; a play that is not cleared loses 60 and
// carries no clear flag.
BestScoreRecord Play(const std::string& chart, int score, bool cleared) {
    auto record = std::make_shared<BestScoreItem>();
    record->chartAddress = chart;
    record->score = score;
    record->decrypted = 900 + score % 97;
    record->received = 20 + score % 13;
    record->lost = cleared ? score % 5 : 60;
    record->flags = cleared ? BestScoreItem::FLAG_CLR : 0;
    return record;
}

// The tour stages course screens that no run on the backend stands behind, and nobody has signed in: their
// uploads and the report are answered here, as a backend that took them, so no refusal covers the pictures.
class StagedCourseBackend final : public challenge::ChallengeBackend {
public:
    [[nodiscard]] int DataParticles() const override { return 999999; }
    // Answers at once, inside the call, and the session is marked as playing before done runs, so
    // the callback already sees the started run.
    void StartRun(const std::string& rankId, std::function<void()> done) override {
        challenge::Session::Instance().StartPlay("tour-" + rankId);
        done();
    }
    void UploadTrack(const BestScoreItem&, std::function<void(bool)> done) override { done(true); }
    // Ends the play before calling done, in the same order as StartRun.
    void ReportRun(int, bool, std::function<void()> done) override {
        challenge::Session::Instance().EndPlay();
        done();
    }
};

// The stand-in for the stages' length; the game's own course backend again afterwards.
struct StagedCourses {
    explicit StagedCourses(World& world) : world_(world) {
        world_.SetService<challenge::ChallengeBackend>(std::make_shared<StagedCourseBackend>());
    }
    // Builds a new BackendChallenge from the world's BackendAPI; where there is none, the service
    // is set to null.
    ~StagedCourses() {
        BackendAPI* api = world_.TryService<BackendAPI>();
        world_.SetService<challenge::ChallengeBackend>(
            api ? std::make_shared<challenge::BackendChallenge>(*api, TheSave()) : nullptr);
    }
    StagedCourses(const StagedCourses&) = delete;
    StagedCourses& operator=(const StagedCourses&) = delete;

private:
    World& world_;
};

void CourseStages(Host& host, const std::function<void(const std::string&)>& picture) {
    World& world = host.GetWorld();
    GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    if (!info) return;
    // Held by name until the function ends, so the early return below also restores the backend.
    const StagedCourses staged(world);
    const std::filesystem::path assets = ZV_DRIVE_ASSETS_DIR;
    OfferShippedCourses(assets);
    world.Scenes().Load("Scenes/Challenge");
    Settle(host);
    if (auto* select = Find<challenge::ChallengeSelectController>(world)) {
        if (auto found = select->ChallengeItemControllerDict.find("common_season03_05");
            found != select->ChallengeItemControllerDict.end() && found->second)
            select->OnReportSelectChallenge(*found->second, false);
    }
    Settle(host, 10);
    picture("Challenge-select");

    // Three tracks played, the last one just uploaded: the countdown runs.
    const challenge::ChallengeModel* model = challenge::Session::Instance().Find("common_season03_05");
    if (!model) return;
    GlobalStaticInfo::SelectedChallengeModel = model->id;
    // Replaces the whole run state, so the two hp values have to be set after it.
    info->challengeVariables = challenge::BuildRunState(*model);
    info->challengeVariables.hp = 640000;
    info->challengeVariables.lowestHp = 560000;
    // These lists are static and outlive scenes; leftovers would shift the scores against the
    // tracks.
    GlobalStaticInfo::ChallengeItemList.clear();
    GlobalStaticInfo::ChallengeItemDifficultyList.clear();
    GlobalStaticInfo::ChallengeScores.clear();
    // The two lists run in parallel: entry i of each describes chart i of the course.
    for (const auto& chart : model->charts) {
        GlobalStaticInfo::ChallengeItemList.push_back(chart.trackId);
        GlobalStaticInfo::ChallengeItemDifficultyList.push_back(static_cast<int>(chart.difficulty));
    }
    // One score for each of four tracks: the loop takes the first three and the result stage the
    // last, so the course must have at least four charts.
    const int scores[] = {987654, 955120, 972300, 991004};
    for (int i = 0; i < 3; ++i)
        GlobalStaticInfo::ChallengeScores.push_back(Play(model->charts[i].trackId + "/invaded", scores[i], true));
    GlobalStaticInfo::IsChallengeScene = true;
    handover::UIManager::ChallengeOver = false;
    handover::UIManager::startOverridePN = std::pair{0, 3};
    world.Scenes().Load("Scenes/Challenge");
    Settle(host, 2);
    // Raised two frames after the load, when the scene is already running; the 200 frames that
    // follow are about 3.3 seconds of game time.
    GlobalStaticInfo::ChallengeDataTransmissionOver = true;
    Settle(host, 200);
    picture("Challenge-track");

    // The fourth track cleared: the course result.
    GlobalStaticInfo::ChallengeScores.push_back(Play(model->charts[3].trackId + "/invaded", scores[3], true));
    // Set again ahead of this load, as before the previous one.
    handover::UIManager::startOverridePN = std::pair{0, 3};
    world.Scenes().Load("Scenes/Challenge");
    Settle(host, 10);
    if (auto* result = Find<challenge::CourseTrackResult>(world)) result->ChallengeNextSongClick();
    Settle(host, 60);
    picture("Challenge-result");
    // The flag is static and would otherwise still be set when the battle stages load their
    // scenes.
    GlobalStaticInfo::IsChallengeScene = false;
}

void BattleStages(Host& host, const std::function<void(const std::string&)>& picture) {
    using namespace battle;
    World& world = host.GetWorld();
    BattleServices* services = BattleOf(world);
    if (!services) return;
    BattleSession& s = services->Session();
    // The season's ends are counted from the present, so it is open, with 12 days and 7 hours to
    // battleEndTime, whenever the tour runs.
    const std::int64_t now = std::time(nullptr);
    s.battleToken = "tour";
    s.battleSeasonStatus = BattleSession::SeasonStatus::STARTED;
    s.battleSeasonId = "Season 1 · First Light";
    s.battleEndTime = now + 12 * 86400 + 7 * 3600;
    s.battleSeasonEndTime = now + 19 * 86400;
    s.announcement = "The arena is open at every hour. Play fair.";
    // The two slots together cover the whole day, so the hour of the run does not matter.
    s.timeSlotsFromBackend = {{"00:00", "12:00"}, {"12:00", "24:00"}};
    s.SetLocalOpenTimes(services->UtcOffsetMinutes());
    s.battleRating = 2348;
    s.battleRatingRank = 7;
    world.Scenes().Load("Scenes/RankScenes");
    Settle(host);
    picture("RankScenes-lobby");

    // Cleared first, so that no field keeps a value from earlier use.
    s.opponentInfo = {};
    s.opponentInfo.opponentUsername = "Halden";
    s.opponentInfo.opponentUsernameMask = "4417";
    s.opponentInfo.opponentRating = 1412345;
    s.opponentInfo.opponentBattleRating = 2511;
    s.opponentInfo.opponentLevel = 23;
    s.opponentInfo.opponentStyle_Skin = "yun/default";
    s.opponentInfo.opponentStyle_Title = "NWelcomeBack";
    s.chartList = {"s/magdalena", "s/argonovice", "s/wintercube", "s/downfall", "s/iridescence"};
    // One difficulty for each chart in chartList, by position.
    s.diffList = {1, 2, 3, 2, 1};
    if (auto* lobby = Find<RankMainManager>(world)) lobby->EnterSelectSongSub();
    Settle(host, 10);
    // Index 3 is used only when all five songs are there. In chartList that place holds
    // s/downfall, the chart the result stage then shows as played.
    if (auto* bp = Find<SelectSongManager>(world); bp && bp->CurrentSongItems.size() == 5)
        bp->OnSelectSong(*bp->CurrentSongItems[3]);
    Settle(host, 20);
    picture("RankScenes-banpick");

    s.opponentInfo.opponentUsernameHide = false;
    s.chartId = "s/downfall";
    s.chartDif = EDifficulty::Massive;
    s.isWin = true;
    s.ratingChanges = 18;
    // The figures have to agree: 2040 plus the change of 18 gives 2058, which is also the rating
    // in the rankings stage.
    s.battleRating = 2040;
    s.afterRating = 2058;
    s.opponentResultScore = {958812, 812, 40, 33, 9, "AA"};
    s.opponentJudgeDetails = {12, 9, 20, 13};
    if (GlobalStaticInfo* info = GlobalStaticInfo::Instance()) {
        info->activeMarkItem = Play("s/downfall/massive", 991250, true);
        // Play leaves maxCombo alone, so it is filled in here on the shared record.
        info->activeMarkItem->maxCombo = 842;
    }
    // 19 counts with the peak of 230 in the middle one, falling away to both sides.
    GlobalStaticInfo::JudgeTimingStats = {0, 1, 2, 4, 9, 18, 40, 88, 160, 230, 170, 92, 44, 19, 8, 3, 1, 0, 0};
    // Set before the load and cleared after the settlement picture, because the rankings stage
    // loads the same scene and needs the lobby's manager.
    GlobalStaticInfo::IsBattleScene = true;
    world.Scenes().Load("Scenes/RankScenes");
    Settle(host, 5);
    // The battle ends five frames into the scene; 90 more frames give the result 1.5 seconds of
    // game time.
    s.battleIsOver = true;
    Settle(host, 90);
    picture("RankScenes-result");
    if (auto* result = Find<RankResultSubManager>(world)) result->ShowRankSettlementPanel();
    Settle(host, 240);
    picture("RankScenes-settlement");
    GlobalStaticInfo::IsBattleScene = false;

    s.battleRating = 2058;
    // Sorted by rating, highest first. The seventh row has the 2058 of battleRating and so fits
    // the battleRatingRank of 7 set for the lobby.
    s.rankList = {{"Ada", "0001", 5402, "BGDefault", "NWelcomeBack", "vuderi/default"},
                  {"Bram", "2231", 4810, "", "", "yun/default"},
                  {"Cato", "0907", 3999, "", "", ""},
                  {"Dune", "6153", 3120, "", "", ""},
                  {"Edda", "1188", 2804, "", "", ""},
                  {"Fenn", "3402", 2611, "", "", ""},
                  {"Kit", "0042", 2058, "", "", ""}};
    s.rankListIsReady = true;
    s.rankingsUpdateTime = now;
    world.Scenes().Load("Scenes/RankScenes");
    Settle(host, 5);
    s.rankingsUpdateTime = std::time(nullptr);  // fetched a moment ago: no refresh is due
    if (auto* lobby = Find<RankMainManager>(world)) lobby->OpenRankingsInfo();
    Settle(host);
    picture("RankScenes-rankings");
    if (auto* lobby = Find<RankMainManager>(world)) {
        // The rankings panel gets half a second of game time to close before the awards open.
        lobby->ClosePanel();
        Settle(host, 30);
        // Stamped anew, since wall time has passed while the frames ran.
        s.rankingsUpdateTime = std::time(nullptr);
        lobby->OpenPhaseAwardPanel();
    }
    Settle(host);
    picture("RankScenes-awards");
}

}  // namespace

void VisitModeStages(Host& host, const std::function<void(const std::string& name)>& picture) {
    // The hand-over the boot scene makes in the game.
    static GlobalStaticInfo handOver;
    // Comes before both stages: CourseStages takes no pictures when GlobalStaticInfo::Instance()
    // is null. The object is static, so it lives on after this call returns.
    handOver.OnEnable();
    CourseStages(host, picture);
    BattleStages(host, picture);
}

}  // namespace zv
