// A course of four tracks run through the course scene against a real backend in this process: a run that fails
// on its second track pays nothing, a cleared run pays the rewards of the stars it reached, once. The play scene
// is played by a script that judges every note as the play would and leaves as the play leaves.
#include "online/client_fixture.h"
#include "rank_fixture.h"

#include <chrono>
#include <thread>

#include "core/save/dict_storage.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "modes/challenge/challenge_layout.h"
#include "modes/challenge/challenge_screens.h"
#include "play/life_rules.h"

namespace zv::challenge::testing {
namespace {

// The judgements of one scripted track: perfects, then misses; the track fails when HP runs out.
struct ScriptedTrack {
    int perfects = 900;
    int misses = 0;
};

ScriptedTrack gNextTrack;

// What the play scene does for a course track, with the judgements of `gNextTrack`.
class ScriptedCoursePlay final : public ComponentOf<ScriptedCoursePlay> {
protected:
    void Start() override {
        GlobalStaticInfo& info = *GlobalStaticInfo::Instance();
        ChallengeVariables& run = info.challengeVariables;
        int hp = run.hp;
        for (int i = 0; i < gNextTrack.perfects; ++i) hp = ApplyChallengeHp(run, EJudgeResult::Decrypted, 1.0f, {});
        for (int i = 0; i < gNextTrack.misses && hp > 0; ++i) hp = ApplyChallengeHp(run, EJudgeResult::Lost, 1.0f, {});
        const bool cleared = hp > 0;
        const auto [track, chart] = info.SelectedTrackAndChart();
        auto record = std::make_shared<BestScoreItem>();
        record->chartAddress = *track + "/" + std::string(LowerName(static_cast<EDifficulty>(*chart)));
        record->decrypted = gNextTrack.perfects;
        record->lost = gNextTrack.misses;
        record->score = cleared ? 1000000 - gNextTrack.misses * 1000 : 400000;
        record->flags = cleared ? BestScoreItem::FLAG_CLR : 0;
        info.activeMarkItem = record;
        run.hp = std::clamp(hp, 0, run.maxHp);
        GlobalStaticInfo::ChallengeScores.push_back(record);
        if (!cleared) handover::UIManager::ChallengeOver = true;
        handover::UIManager::startOverridePN = std::pair{0, 3};
        GetWorld().Scenes().Load("Scenes/Challenge");
    }
};

class CourseRunTest : public online_testing::OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        ResetCourseState();
        UseEnglishTexts();
        ASSERT_TRUE(client_->SignIn());
        api_ = std::make_unique<BackendAPI>(client_->net, client_->host, client_->save,
                                            BackendPorts{.challenge = &Session::Instance()});
        std::optional<int> gift;
        ASSERT_TRUE(client_->RunToEnd(api_->GiftCode("FIRSTLIGHT", [&](int code) { gift = code; })));
        ASSERT_TRUE(client_->RunToEnd(api_->RefreshUserInfoRoutine()));
        ASSERT_TRUE(client_->RunToEnd(api_->GetChallengeList()));
        ASSERT_TRUE(client_->RunToEnd(api_->GetChallengeQueryInfo("")));
        HostOptions options;
        options.graphics = false;
        options.offscreen = true;
        options.manualClock = true;
        std::string error;
        host_ = Host::Create(options, error);
        ASSERT_TRUE(host_) << error;
        info_.OnEnable();
        World& world = host_->GetWorld();
        world.SetService(std::make_shared<Preferences>());
        world.SetService<ChallengeBackend>(std::make_shared<BackendChallenge>(*api_, client_->save));
        battle::testing::LoadShippedContent(world);
        world.Scenes().Define("Challenge", BuildChallengeScene);
        world.Scenes().Define("GamePlay", [](Scene& scene) { scene.CreateRoot("Play").AddComponent<ScriptedCoursePlay>(); });
    }
    void TearDown() override {
        host_.reset();
        api_.reset();
        ResetCourseState();
        OnlineTest::TearDown();
    }
    // Both the course scene and the backend client run, in real time, until `done` holds.
    template <class Done>
    bool Until(Done done, double seconds = 20) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < until) {
            host_->Frame(1.0 / 30);
            client_->Frame(0.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    template <class T>
    T* Find() {
        for (Object* root : host_->GetWorld().Scenes().Active()->Roots())
            if (T* found = root->GetComponentInChildren<T>(true)) return found;
        return nullptr;
    }
    int Wallet() { return DictStorage(client_->save).DataParticle(); }

    // Starts the course and plays its tracks with these judgements; returns at the course result.
    void Run(const std::string& id, const std::vector<ScriptedTrack>& tracks) {
        handover::UIManager::startOverridePN.reset();
        host_->GetWorld().Scenes().Load("Scenes/Challenge");
        ASSERT_TRUE(Until([&] { return Find<ChallengeSelectController>() && Find<ChallengeSelectController>()->IsStarted(); }));
        ChallengeSelectController* select = Find<ChallengeSelectController>();
        select->OnReportSelectChallenge(*select->ChallengeItemControllerDict.at(id), false);
        select->StartClick();
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            gNextTrack = tracks[i];
            // Pre-play, the play, and back on the track's result once its upload is in.
            ASSERT_TRUE(Until([&] {
                CourseTrackResult* result = Find<CourseTrackResult>();
                return GlobalStaticInfo::ChallengeScores.size() == i + 1 && result && result->GetObject().ActiveInHierarchy() &&
                       result->nextButton->Interactable();
            })) << "track " << i + 1;
            Find<CourseTrackResult>()->ChallengeNextSongClick();
        }
        ASSERT_TRUE(Until([&] {
            ChallengeResultController* result = Find<ChallengeResultController>();
            return result && result->reported;
        }));
    }

    std::unique_ptr<BackendAPI> api_;
    std::unique_ptr<Host> host_;
    GlobalStaticInfo info_;
};

TEST_F(CourseRunTest, ACourseFailedOnceAndClearedOncePaysItsStarsOnce) {
    const std::string id = "common_season03_01";
    const int start = Wallet();
    ASSERT_GE(start, 100);

    // Failed: the second track runs out of HP. The run costs its price and pays nothing.
    Run(id, {{900, 2}, {100, 40}});
    ChallengeResultController* failed = Find<ChallengeResultController>();
    EXPECT_EQ(failed->starsEarned, 0);
    EXPECT_FALSE(failed->rows[2].filled->ActiveSelf());
    ASSERT_TRUE(Until([&] { return Session::Instance().rankPlayId.empty(); }));
    EXPECT_EQ(Wallet(), start - 50);
    // The report brings the standing back.
    EXPECT_TRUE(Until([&] { return Session::Instance().BestRecord(id).clearState == ChallengeBestRecord::ClearState::Failed; }));
    failed->BackToSelect();
    EXPECT_FALSE(GlobalStaticInfo::IsChallengeScene);

    // Cleared with the lowest HP above both star borders: three stars, and the three star rewards.
    Run(id, {{900, 1}, {900, 0}, {900, 1}, {900, 0}});
    ChallengeResultController* cleared = Find<ChallengeResultController>();
    EXPECT_EQ(cleared->starsEarned, 3);
    EXPECT_EQ(cleared->totalScore->Text(), "3998000");
    ASSERT_TRUE(Until([&] { return Session::Instance().BestRecord(id).clearState == ChallengeBestRecord::ClearState::Clear; }));
    EXPECT_EQ(Wallet(), start - 100 + 30 + 60 + 120);
    EXPECT_EQ(Session::Instance().BestRecord(id).starCount, 3);
    EXPECT_EQ(Session::Instance().receivedRewardIdSet.count(id + "_r3"), 1u);

    // Once more: the price again, and no reward a second time.
    Run(id, {{900, 0}, {900, 0}, {900, 0}, {900, 0}});
    ASSERT_TRUE(Until([&] { return Session::Instance().rankPlayId.empty(); }));
    EXPECT_EQ(Wallet(), start - 150 + 210);
}

}  // namespace
}  // namespace zv::challenge::testing
