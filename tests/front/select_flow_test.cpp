// The whole road through the selection scene on a headless host: the list opens on the unlocked track, start runs
// the server's check and the prepare panel, the play scene takes perfect taps, the result shows and merges the
// record and uploads it, back returns to the list; a fresh client finds the best score on the backend. And the
// ways that road used to break: a start without a chart, a chart that does not load, a list shorter than its
// first index, backgrounds that arrive out of order, a result with nothing to show for its chapter.
#include "front/select_fixture.h"

#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/recycling_list.h"
#include "front/select/song_item.h"
#include "play/game_control.h"
#include "progress/player_helper.h"
#include "play/judge_frame.h"
#include "play/messenger.h"
#include "play/audio/enhanced_audio_source.h"
#include "play/audio/song_clock.h"

namespace zv::front::testing {
namespace {

using online_testing::RecordingUi;
using server::testing::FreshFolder;
using server::testing::OptionsFor;
using server::testing::StartOrFail;

// The online side of one run, inside the host's world.
struct OnlineRun {
    OnlineRun(World& world, const Clock& clock, SaveState& saveState, const std::string& url, const std::string& key,
              const std::filesystem::path& folder)
        : http(clock), prefs(folder / "prefs.json"), info(prefs, "en_GB.UTF-8"),
          net(http, *wire::RequestKey::FromHex(key), prefs, ui, overlay,
              ClientIdentity{.gameVersion = "1.0.0", .gameBuild = "test-build", .language = nullptr}),
          host(world), api(net, host, saveState), sdk(folder), signin(net, host, sdk, info, "zorvane-test") {
        net.session.ServerUrl = url;
        poll = world.AddSystem(FramePhase::Update, -1000, [this, &world] {
            http.Poll();
            overlay.Step(float(world.Time().unscaledDeltaTime));
        });
        signin.Init();
    }
    net::HttpClient http;
    Preferences prefs;
    SdkGameInfo info;
    RecordingUi ui;
    ProcessingAnimationController overlay;
    NetworkUtils net;
    OperationHost host;
    BackendAPI api;
    PublisherSdk sdk;
    MiddlewareChinaAndroid signin;
    Connection poll;
};

class SelectFlowTest : public SelectSceneTest {
protected:
    void SetUp() override {
        SelectSceneTest::SetUp();
        backendData_ = FreshFolder("backend");
        device_ = FreshFolder("device");
        backend_ = StartOrFail(OptionsFor(backendData_));
        ASSERT_TRUE(backend_);
        online_ = std::make_unique<OnlineRun>(host->GetWorld(), host->RealClock(), save, backend_->Url(),
                                              backend_->RequestKeyHex(), device_);
        ASSERT_TRUE(SignIn(*online_));
        ports->api = &online_->api;
        ports->busy = [this] { return online_->overlay.UseCount() > 0; };
    }
    void TearDown() override {
        ports->api = nullptr;
        ports->busy = nullptr;
        SelectSceneTest::TearDown();  // the world goes before what its routines hold on to
        online_.reset();
        backend_.reset();
        std::filesystem::remove_all(backendData_);
        std::filesystem::remove_all(device_);
        std::filesystem::remove_all(OptionsFor(backendData_).packsDir);
    }
    bool SignIn(OnlineRun& run) {
        std::optional<std::optional<SdkGameInfo::UserInfo>> result;
        run.signin.Login([&](std::optional<SdkGameInfo::UserInfo> user) { result = std::move(user); });
        return FramesUntil([&] { return result.has_value(); }, 0.0) && result->has_value();
    }
    // Plays the loaded play scene with a tap on every note, until the result panel is open.
    void PlayPerfectly() {
        World& world = host->GetWorld();
        ASSERT_TRUE(FramesUntil([&] { return world.Scenes().Find("GamePlay") != nullptr; }));
        Scene* scene = world.Scenes().Find("GamePlay");
        Info().activeMarkItem.reset();
        // The play scene goes in the frame its record is made: a handle tells when.
        Ref<GameControl> game(scene->FindRoot("GameControl")->GetComponent<GameControl>());
        const Camera& camera = *scene->FindRoot("CameraRig")->GetComponent<Camera>();
        struct Tap {
            double time;
            float x, y;
        };
        const Tap taps[] = {{1.0, 6, 4.5}, {1.5, 3, 4.5}, {2.0, 0.3f, 4.5}};
        size_t next = 0;
        int id = 700;
        const double dt = 1.0 / 60;
        for (int frame = 0; frame < 40 * 60 && game && !game->Record(); ++frame) {
            const double judgeNext = game->JudgeClock() + dt;
            const double inputNext = host->Manual()->Seconds() + dt;
            while (next < std::size(taps) && taps[next].time <= judgeNext && game->IsSongPlaying()) {
                const glm::vec2 pixel = ScreenOfJudgePoint(camera, {taps[next].x, taps[next].y}, kWidth, kHeight);
                const double stamp = inputNext - (judgeNext - taps[next].time);
                host->Input().Inject({TouchPhase::Began, ++id, pixel.x, pixel.y, stamp});
                host->Input().Inject({TouchPhase::Ended, id, pixel.x, pixel.y, stamp + 0.02});
                ++next;
            }
            host->Frame(dt);
        }
        ASSERT_TRUE(FramesUntil([] { return Info().activeMarkItem != nullptr; }));
        EXPECT_EQ(Info().activeMarkItem->decrypted, 3);
        ASSERT_TRUE(FramesUntil([this] { return Result() && Result()->Opened(); }));
    }

    std::filesystem::path backendData_, device_;
    std::unique_ptr<server::Backend> backend_;
    std::unique_ptr<OnlineRun> online_;
};

TEST_F(SelectFlowTest, ListPreparePlayResultAndBackTwiceThenTheBestScoreOutlivesARestart) {
    TrackUnlockStorage(save).Unlock("s/tone", 0b11);
    TrackUnlockStorage(save).Unlock("s/copper", 0b11);
    TheQueuedRewards().coins = 120;  // as the reward step leaves them
    PlayerHelper wallet(save, nullptr, nullptr);
    ports->player = &wallet;
    OpenList();
    SelectController& list = *List();
    // The locked wheel leads the list; the first unlocked entry after it is shown first.
    ASSERT_EQ(list.sortedMetaList.front()->address, "lock_wheelof4tune");
    EXPECT_EQ(list.selectedAddress, "s/tone");
    list.SongItemClick(2);
    EXPECT_EQ(list.selectedAddress, "s/copper");
    list.SongItemClick(1);
    ASSERT_EQ(list.selectedAddress, "s/tone");
    EXPECT_EQ(list.bestScoreText->Text(), "0000000");
    EXPECT_TRUE(list.startButton->Interactable());
    int best = 0;
    for (int round = 0; round < 2; ++round) {
        ButtonAt("List", "Start")->Press();
        ButtonAt("List", "Start")->Press();  // a second press starts nothing more
        PlayPerfectly();
        ResultController& result = *Result();
        EXPECT_EQ(result.dec->Text(), "3");
        EXPECT_EQ(result.lost->Text(), "0");
        EXPECT_EQ(result.allCombo->Text(), "/ 3");
        if (round == 0) {
            EXPECT_TRUE(ResultController::IsNewRecord);
            EXPECT_EQ(result.best->Text(), "0000000");
        } else {
            EXPECT_FALSE(ResultController::IsNewRecord) << "the same play again is no new record";
            EXPECT_EQ(result.delta->Text(), "0");
        }
        ASSERT_TRUE(FramesUntil([&] { return result.NoticesDone() && result.UploadDone(); }, 1.0 / 60));
        EXPECT_TRUE(result.UploadOk());
        EXPECT_TRUE(result.Tolled());
        if (round == 0) {
            EXPECT_EQ(result.coinsText->Text(), "+120");
        }
        EXPECT_EQ(TheQueuedRewards().coins, 0);
        const BestScoreRecord stored = storage->BestScore().QueryHighScore("s/tone/detected");
        ASSERT_TRUE(stored);
        best = stored->score;
        EXPECT_GT(best, 1000000);
        EXPECT_EQ(stored->playTotalTimes, round + 1);
        // The histogram has the taps in its bars.
        int tall = 0;
        for (const Ref<Image>& bar : result.judgeTimingStatRects) tall += bar->color.a == 1.0f ? 1 : 0;
        EXPECT_GE(tall, 1);
        zv::Button* next = ButtonAt("Result", "Next");
        ASSERT_TRUE(next->Interactable());
        next->Press();
        ASSERT_TRUE(FramesUntil([this] { return Panel("List")->ActiveInHierarchy() && !Panel("Result")->ActiveInHierarchy(); }));
        Frames(30);
        EXPECT_EQ(List()->selectedAddress, "s/tone") << "the list comes back on the track played";
        EXPECT_EQ(List()->bestScoreText->Text(), SevenDigits(best));
    }
    EXPECT_EQ(DictStorage(save).DataParticle(), 120) << "the queued coins were paid once";
    ports->player = nullptr;

    // A restart: a fresh client of the same device signs in and is given its best scores.
    ports->api = nullptr;
    SaveState fresh;
    OnlineRun again(host->GetWorld(), host->RealClock(), fresh, backend_->Url(), backend_->RequestKeyHex(), device_);
    ASSERT_TRUE(SignIn(again));
    RoutineHandle init = again.host.Run(again.api.FusedInitializeRoutine());
    ASSERT_TRUE(FramesUntil([&] { return !init.Running(); }, 0.0));
    const BestScoreRecord restored = BestScoreStorage(fresh.bestScores).QueryHighScore("s/tone/detected");
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->score, best);
}

TEST_F(SelectFlowTest, AResultWithNoPictureAndNoStoredBaselineStillSavesUploadsAndPays) {
    TrackUnlockStorage(save).Unlock("s/tone", 0b11);
    StoryExplorationStorage(save).UpsertExplore("main01", 40);
    TheQueuedRewards().chapter = "main01";
    TheQueuedRewards().oldExploration.reset();
    TheQueuedRewards().navi = 7;
    Info().SetSelectedTrackAndChart("s/tone", 0);
    auto record = std::make_shared<BestScoreItem>();
    record->chartAddress = "s/tone/detected";
    record->decrypted = 2;
    record->lost = 1;
    record->score = 700000;
    record->flags = BestScoreItem::FLAG_CLR;
    Info().activeMarkItem = record;
    handover::UIManager::startOverridePN = std::pair{0, 3};
    host->GetWorld().Scenes().Load("Scenes/UI");
    ASSERT_TRUE(FramesUntil([this] { return Result() && Result()->NoticesDone() && Result()->UploadDone(); }));
    ResultController& result = *Result();
    EXPECT_TRUE(result.BackgroundKey().empty()) << "a plain single has no picture: the panel's own stays";
    EXPECT_EQ(result.explorationDelta->Text(), "+0") << "the stored exploration stands in for the missing baseline";
    EXPECT_EQ(result.score2->Text(), "0700000");
    EXPECT_TRUE(result.UploadOk());
    EXPECT_EQ(storage->BestScore().QueryHighScore("s/tone/detected")->score, 700000);
    EXPECT_EQ(TheQueuedRewards().navi, 0);
    // Back with no album selected (the play came from the story) and no chapter: the carousel keeps its place and
    // the list opens.
    int carouselMoves = 0;
    ports->setCarouselIndex = [&carouselMoves](int) { ++carouselMoves; };
    Info().selectedArrangedAlbum.reset();
    ButtonAt("Result", "Next")->Press();
    EXPECT_TRUE(FramesUntil([this] { return Panel("List")->ActiveInHierarchy(); }));
    EXPECT_EQ(carouselMoves, 0);
    ports->setCarouselIndex = nullptr;
}

TEST_F(SelectFlowTest, MassiveIsOfferedForItsPriceAndTheExchangeUnlocksItWithTheCharge) {
    TrackUnlockStorage(save).Unlock("s/copper", 0b011);  // Massive locked behind a grade
    int code = -1;
    RoutineHandle gift = online_->host.Run(online_->api.GiftCode("ZORVANE-ALL", [&code](int c) { code = c; }));
    ASSERT_TRUE(FramesUntil([&] { return !gift.Running(); }, 0.0));
    RoutineHandle info = online_->host.Run(online_->api.RefreshUserInfoRoutine());
    ASSERT_TRUE(FramesUntil([&] { return !info.Running(); }, 0.0));
    const int before = DictStorage(save).DataParticle();
    ASSERT_GE(before, 5000) << "gift " << code;
    OpenList();
    SelectController& list = *List();
    int copper = -1;
    for (int i = 0; i < list.Count(); ++i) {
        if (list.sortedMetaList[size_t(i)]->address == "s/copper") copper = i;
    }
    ASSERT_GE(copper, 0);
    list.SongItemClick(copper);
    list.DifficultyClick(int(EDifficulty::Massive));
    EXPECT_FALSE(list.startButton->Interactable()) << "Massive is locked";
    Frames(10);
    Object* row = list.list->RowFor(copper);
    ASSERT_TRUE(row);
    auto* item = row->GetComponent<SongItemController>();
    ASSERT_TRUE(item && item->lockCover->ActiveSelf());
    item->button->Press();  // the selected row again: its unlock flow
    ui::Dialogs& dialogs = *ui::Dialogs::Instance();
    ASSERT_TRUE(FramesUntil([&] { return dialogs.yesOrNo.root->ActiveInHierarchy(); }));
    dialogs.yesOrNo.buttons[0].button->Press();
    ASSERT_TRUE(FramesUntil([&] { return TrackUnlockStorage(save).IsDifficultyUnlocked("s/copper", 2) &&
                                         DictStorage(save).DataParticle() == before - 5000; }, 0.0));
    Frames(30);
    EXPECT_TRUE(List()->startButton->Interactable()) << "the list was refreshed with Massive open";
}

}  // namespace
}  // namespace zv::front::testing
