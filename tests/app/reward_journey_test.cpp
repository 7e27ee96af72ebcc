// What a real play earns in the whole game: a perfect clear at level 15 pays 2,000 data particles on the result,
// moves its chapter's exploration and with it the chapter's owed rewards, and earns a style that the backend grants
// and the game celebrates once; reconciling again grants nothing twice, also when the game was killed between the
// play and its result.
#include "app/game_journey.h"

#include "content/catalogue/song_meta.h"
#include "core/handover/global_static_info.h"
#include "core/save/story_storages.h"
#include "core/scenes/scene_man.h"
#include "engine/render/camera.h"
#include "front/result/result_controller.h"
#include "front/select/select_controller.h"
#include "play/audio/enhanced_audio_source.h"
#include "play/audio/song_clock.h"
#include "play/game_control.h"
#include "play/judge_frame.h"
#include "play/messenger.h"
#include "tools/drive/touch_script.h"

namespace zv::front_testing {
namespace {

constexpr const char* kTrack = "s/onlyonelight";
constexpr const char* kChapter = "chapter2";

class RewardJourney : public GameJourney {
protected:
    void SeedTrack() {
        Seed([](online_testing::Client& seed) { TrackUnlockStorage(seed.save).Unlock(kTrack, 0b111); });
    }
    template <class T>
    T* OnPanel(const char* panel) {
        Object* found = Named(panel);
        return found ? found->GetComponentInChildren<T>(true) : nullptr;
    }
    // The song list of every album, on the track's Massive chart, started by touch.
    void StartThePlay() {
        handover::UIManager::startOverridePN = std::pair{5, 2};
        SceneMan::Instance()->IssueTransition("Scenes/UI", false);
        ASSERT_TRUE(FramesUntil([&] {
            front::SelectController* list = OnPanel<front::SelectController>("List");
            return Active() == "UI" && list && !list->selectedAddress.empty();
        }));
        ASSERT_TRUE(Settled());
        front::SelectController& list = *OnPanel<front::SelectController>("List");
        int index = -1;
        for (size_t i = 0; i < list.sortedMetaList.size(); ++i)
            if (list.sortedMetaList[i]->address == kTrack) index = int(i);
        ASSERT_GE(index, 0);
        list.SongItemClick(index);
        list.DifficultyClick(int(EDifficulty::Massive));
        Wait(0.5);
        ASSERT_EQ(list.selectedAddress, kTrack);
        ASSERT_EQ(list.ActiveDifficulty(), EDifficulty::Massive);
        Touch(Named(*Named("List"), "Start"));
    }
    // The play scene, every note met on its time by a perfect player, until the play's record is made.
    void PlayPerfectly() {
        ASSERT_TRUE(FramesUntil([&] { return GameWorld().Scenes().Find("GamePlay") != nullptr; }));
        Scene* scene = GameWorld().Scenes().Find("GamePlay");
        Ref<GameControl> game(scene->FindRoot("GameControl")->GetComponent<GameControl>());
        GlobalStaticInfo& info = *GlobalStaticInfo::Instance();
        info.activeMarkItem.reset();
        const Camera& camera = *scene->FindRoot("CameraRig")->GetComponent<Camera>();
        ASSERT_TRUE(Messenger::ChartHandle);
        const std::vector<ScriptLine> script = PerfectTouches(*Messenger::ChartHandle);
        const bool pictures = std::getenv("ZV_FRONT_PICTURES") != nullptr;
        const int width = pictures ? 1920 : 480, height = pictures ? 1080 : 270;
        // Nothing waits on the backend while the song plays, so the frames need not follow the wall clock.
        constexpr double dt = 1.0 / 60;
        size_t next = 0;
        for (int frame = 0; frame < 600 * 60 && game && !info.activeMarkItem; ++frame) {
            const double judgeNext = game->JudgeClock() + dt;
            const double inputNext = host_->Manual()->Seconds() + dt;
            const bool running = game->enhancedAudioSource->Song().isLogicallyPlaying();
            while (running && next < script.size() && script[next].time <= judgeNext) {
                const ScriptLine& s = script[next++];
                const glm::vec2 pixel = ScreenOfJudgePoint(camera, {s.x, s.y}, width, height);
                host_->Input().Inject({s.phase, s.id, pixel.x, pixel.y, inputNext - (judgeNext - s.time)});
            }
            host_->Frame(dt);
            gameSeconds += dt;
        }
        lastFrame_.reset();
        ASSERT_TRUE(info.activeMarkItem);
        EXPECT_EQ(info.activeMarkItem->score, 1010000);
        EXPECT_EQ(info.activeMarkItem->lost, 0);
    }
    int Wallet() { return DictStorage(TheSave()).DataParticle(); }
    int Exploration() { return StoryExplorationStorage(TheSave()).QueryExplore(kChapter); }
    int UnlockRequestsFor(const std::string& id) {
        std::lock_guard guard(uploads.lock);
        int n = 0;
        for (const Json& body : uploads.unlocks) n += body.dump().find("\"" + id + "\"") != std::string::npos;
        return n;
    }
    bool SyncedExploration(int at_least) {
        std::lock_guard guard(uploads.lock);
        for (const Json& body : uploads.saves) {
            if (!body.contains("update_data") || !body["update_data"].is_object()) continue;
            for (const auto& [key, value] : body["update_data"].items())
                if (key.find(kChapter) != std::string::npos && key.find("storyexp") != std::string::npos &&
                    value.dump().find(std::to_string(at_least)) != std::string::npos)
                    return true;
        }
        return false;
    }
};

TEST_F(RewardJourney, APerfectClearPaysItsParticlesOwedRewardsOnceAndCelebratesItsStyleOnce) {
    SeedTrack();
    ASSERT_TRUE(SignInToMenu());
    WatchUploads();
    WatchCelebrations();
    const int before = Wallet();
    ASSERT_EQ(Exploration(), 0);

    StartThePlay();
    PlayPerfectly();
    // The result pays what the play earned: 100 x 15, all perfect 300, full combo 200.
    front::ResultController* result = nullptr;
    ASSERT_TRUE(FramesUntil([&] {
        result = OnPanel<front::ResultController>("Result");
        return result && result->Tolled() && result->NoticesDone() && result->UploadDone();
    }));
    ASSERT_TRUE(Settled());
    // 1,999 exploration in the chapter of the track: past its 600-particle level, whose reward is owed at once.
    EXPECT_EQ(Exploration(), 1999);
    const int afterResult = Wallet();
    EXPECT_EQ(afterResult, before + 2000 + 600);
    EXPECT_EQ(DictStorage(TheSave()).Navidata(), 0);  // the chapter holds all of it
    // Owning the track earns its style: asked of the backend once and celebrated once.
    EXPECT_EQ(UnlockRequestsFor("SVirtualSouls"), 1);
    BackendAPI& api = *Services().online->api;
    EXPECT_TRUE(api.StyleOwnSet.contains({StyleKind::Title, "SVirtualSouls"}));
    EXPECT_EQ(CelebrationsOf("Virtual Souls"), 1);

    // The menu reconciles again and grants nothing; a second clear pays its own particles and the level its
    // exploration reaches next (800 at 2,800), while the style stays celebrated once.
    Touch(Named(*Named("Result"), "Next"));
    Wait(1.0);
    SceneMan::Instance()->IssueTransition("Scenes/Menu", false);
    ASSERT_TRUE(Reached("Menu"));
    EXPECT_EQ(Wallet(), afterResult);
    StartThePlay();
    PlayPerfectly();
    ASSERT_TRUE(FramesUntil([&] {
        result = OnPanel<front::ResultController>("Result");
        return result && result->Tolled() && result->NoticesDone() && result->UploadDone();
    }));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Exploration(), 3998);
    EXPECT_EQ(Wallet(), afterResult + 2000 + 800);
    EXPECT_EQ(UnlockRequestsFor("SVirtualSouls"), 1);
    EXPECT_EQ(CelebrationsOf("Virtual Souls"), 1);

    backend_->SetFaultSeam(nullptr);
    Account account = Fetch();
    EXPECT_EQ(account.dataParticles, afterResult + 2000 + 800);
}

TEST_F(RewardJourney, AGameKilledBetweenThePlayAndItsResultIsOwedItsRewardsOnce) {
    SeedTrack();
    ASSERT_TRUE(SignInToMenu());
    WatchUploads();
    const int before = Wallet();
    StartThePlay();
    PlayPerfectly();
    // The reward step's upload of the exploration lands; the game dies before the result is shown.
    ASSERT_TRUE(FramesUntil([&] { return SyncedExploration(1999); }));
    Restart();
    ASSERT_TRUE(SignInToMenu());
    EXPECT_EQ(Exploration(), 1999);
    // The menu owes what the exploration reached: the 600-particle level, once.
    const int reconciled = Wallet();
    EXPECT_EQ(reconciled, before + 600);
    Restart();
    ASSERT_TRUE(SignInToMenu());
    EXPECT_EQ(Wallet(), reconciled);
    Account account = Fetch();
    EXPECT_EQ(account.dataParticles, reconciled);
}

}  // namespace
}  // namespace zv::front_testing
