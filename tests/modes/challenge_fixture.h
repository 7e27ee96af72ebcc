// The course scene on a headless world: a fresh course holder and hand-over, in-memory preferences and a backend
// that answers at once, so each test sets the state a screen opens on and drives it frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "i18n/csv_io.h"
#include "core/handover/global_static_info.h"
#include "core/handover/screen_handover.h"
#include "engine/host/host.h"
#include "engine/platform/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "modes/challenge/challenge_backend.h"
#include "modes/challenge/challenge_session.h"
#include "play/game_control.h"
#include "ui/common/ui_text.h"

#include <fstream>
#include <map>
#include <sstream>

namespace zv::challenge::testing {

// A course that passes the session's checks: four tracks and a gauge at the cap of 1000000. Its
// cost of 100 is within the fake wallet of 1000. In the rewards the first list is the condition
// and the second the content: r1 asks for one star and gives an amount of 30, while r2 has no star
// count and gives a title.
inline wire::ChallengeResItem CourseItem(std::string id, int type = 0, int maxHp = 1000000,
                                         std::vector<std::string> charts = {"s/magdalena/detected", "s/argonovice/detected",
                                                                            "s/slash/detected", "s/downfall/detected"}) {
    wire::ChallengeResItem item;
    item.id = std::move(id);
    item.type = type;
    item.max_hp = maxHp;
    item.play_cost = 100;
    item.borders = {600000, 300000};
    item.star_borders = {800000, 500000};
    item.chart_list = std::move(charts);
    item.challenge_reward = {{"r1", {"1", "1"}, {"0", "30"}}, {"r2", {"0"}, {"1", "NWelcomeBack"}}};
    return item;
}

inline ChallengeInfo InfoOf(const wire::ChallengeResItem& item) {
    ChallengeInfo info{.item = item, .charts = {}};
    // An address that ChallengeChart turns down is left out, so `charts` can be shorter than
    // `chart_list`.
    for (const auto& address : item.chart_list)
        if (auto chart = ChallengeChart(address)) info.charts.push_back(*chart);
    return info;
}

// The English texts of the shipped table, so that screens read what players read; a missing key reads empty.
inline void UseEnglishTexts() {
    // The file is read once per process, at the first call. Being static, the table also outlives
    // this function, which the lookup set below relies on.
    static const std::map<std::string, std::string> texts = [] {
        std::map<std::string, std::string> table;
        std::ifstream file(std::string(ZV_ASSETS_DIR) + "/files/translation.csv");
        std::string line;
        while (std::getline(file, line)) {
            const std::vector<std::string> cells = i18n::CsvIO::SplitLine(line, ';');
            // The key is in the first column and the English text in the fifth; a shorter row is
            // skipped.
            if (cells.size() >= 5) table[cells[0]] = cells[4];
        }
        return table;
    }();
    ui::SetTextLookup([](std::string_view key) {
        const auto found = texts.find(std::string(key));
        return found != texts.end() ? found->second : std::string();
    });
}

// This state belongs to the process, not to the scene, so it would leak from one test into the
// next. The fixture clears it both before and after a test; a new static that the course screens
// write belongs here too.
inline void ResetCourseState() {
    Session& session = Session::Instance();
    session = Session{};
    GlobalStaticInfo::IsChallengeScene = false;
    GlobalStaticInfo::ChallengeDataTransmissionOver = false;
    GlobalStaticInfo::SelectedChallengeModel.reset();
    GlobalStaticInfo::ChallengeItemList.clear();
    GlobalStaticInfo::ChallengeItemDifficultyList.clear();
    GlobalStaticInfo::ChallengeScores.clear();
    handover::UIManager::ChallengeOver = false;
    handover::UIManager::startOverridePN.reset();
    GameControl::playModePlugin = nullptr;
}

class FakeBackend final : public ChallengeBackend {
public:
    [[nodiscard]] int DataParticles() const override { return wallet; }
    void StartRun(const std::string& rankId, std::function<void()> done) override {
        // The request is noted even when `grantRun` is false. `done` then still runs, but the
        // session has no run id, which is how a refused start looks to the screen.
        started.push_back(rankId);
        if (grantRun) Session::Instance().StartPlay("run-" + rankId);
        done();
    }
    void UploadTrack(const BestScoreItem& play, std::function<void(bool)> done) override {
        uploads.push_back(play.score);
        // The upload stays open until the test calls `pendingUpload` with its outcome, so a test
        // can look at the screen while it waits. A later upload replaces the pending one. The
        // result id counts uploads: the first success records "result-1", and a failure records
        // nothing.
        pendingUpload = [done, this](bool ok) {
            if (ok) Session::Instance().RecordChallengeResult("result-" + std::to_string(uploads.size()));
            done(ok);
        };
    }
    void ReportRun(int stars, bool clear, std::function<void()> done) override {
        reports.push_back({stars, clear});
        done();
    }

    int wallet = 1000;
    bool grantRun = true;
    std::vector<std::string> started;
    std::vector<int> uploads;
    std::function<void(bool)> pendingUpload;
    std::vector<std::pair<int, bool>> reports;
};

class ChallengeScene : public ::testing::Test {
protected:
    void SetUp() override {
        ResetCourseState();
        UseEnglishTexts();
        HostOptions options;
        options.graphics = false;
        options.offscreen = true;
        options.manualClock = true;
        std::string error;
        host = Host::Create(options, error);
        ASSERT_TRUE(host) << error;
        info.OnEnable();
        backend = std::make_shared<FakeBackend>();
        // The services are in place before a test loads the scene, so its components can find them
        // from their first frame.
        world().SetService<ChallengeBackend>(backend);
        world().SetService(std::make_shared<Preferences>());
    }
    void TearDown() override {
        // The scene is destroyed before the shared state is cleared, so no component is left to
        // see or rewrite it.
        host.reset();
        ResetCourseState();
    }
    World& world() { return host->GetWorld(); }
    void Frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) host->Frame(dt);
    }
    // Goes through the session's own filter, so a course that cannot run, such as one with a gauge
    // of 0, is not offered here either.
    void Offer(std::vector<wire::ChallengeResItem> items) {
        std::vector<ChallengeInfo> infos;
        for (const auto& item : items) infos.push_back(InfoOf(item));
        Session::Instance().ReplaceActiveChallenges(std::move(infos));
    }
    template <class T>
    T* Find() {
        // The first match in root order wins; null when the active scene has none.
        for (Object* root : world().Scenes().Active()->Roots())
            if (T* found = root->GetComponentInChildren<T>(true)) return found;
        return nullptr;
    }

    GlobalStaticInfo info;
    std::unique_ptr<Host> host;
    std::shared_ptr<FakeBackend> backend;
};

}  // namespace zv::challenge::testing
