// The play scene on the headless host: a chart and a touch script through the real scene, clocks and judge.
#include "content/chart/chart.h"
#include "content/chart/parsa_zorv.h"
#include "core/handover/global_static_info.h"
#include "core/handover/screen_handover.h"
#include "engine/widgets/label.h"
#include "engine/audio/audio_clip.h"
#include "base/durable_file.h"
#include "engine/assets/assets.h"
#include "engine/host/host.h"
#include "engine/video/video_player.h"
#include "engine/video/video_surface.h"
#include "engine/widgets/image.h"
#include "engine/widgets/raw_image.h"
#include "packs/video/abstract_video.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "play/game_control.h"
#include "play/game_play.h"
#include "play/judge_frame.h"
#include "play/judge_system_wrap.h"
#include "play/messenger.h"
#include "play/play_mode_plugin.h"
#include "play/pausing_panel.h"
#include "play/audio/enhanced_audio_source.h"
#include "play/audio/song_clock.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include <nlohmann/json.hpp>
#include <unistd.h>
#include <zlib.h>

#include <gtest/gtest.h>

namespace zv {
namespace {

// The host and the conversion from judge frame to pixels must use the same size, or the scripted
// taps would land beside their notes.
constexpr int kWidth = 320;
constexpr int kHeight = 180;

// One scripted touch. Play walks a list of these once from front to back, so the list must be
// sorted by time.
struct Tap {
    double judgeTime;  // when the finger comes down, on the judge clock
    float x, y;        // in the judge frame
};

// One instance serves all tests of the process, and OnEnable runs only on the first call. Whatever
// a test selects stays in it, which is why SetUp selects the track again.
GlobalStaticInfo& Info() {
    static GlobalStaticInfo info;
    static const bool enabled = info.OnEnable();
    (void)enabled;
    return info;
}

// Gives each test a new host on a manual clock, with a three-note chart waiting in the static
// hand-over. A test sets its song, then calls Play, which loads the scene and runs it to the end.
// Statics outlive the host, so SetUp puts back the track, the mode flags and the chart, while the
// song is left to the test.
class GamePlaySceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        HostOptions options;
        options.offscreen = true;
        options.manualClock = true;
        options.width = kWidth;
        options.height = kHeight;
        std::string error;
        host = Host::Create(options, error);
        ASSERT_TRUE(host) << error;
        Info().SetSelectedTrackAndChart("s/scenetest", 0);
        GlobalStaticInfo::IsBattleScene = false;
        GlobalStaticInfo::IsChallengeScene = false;
        ParsaZorv parser;
        // At 120 beats a minute a beat lasts half a second and has 5040 ticks. The notes at 10080,
        // 15120 and 20160 are therefore due at 1.0, 1.5 and 2.0 seconds, which the scripted taps
        // rely on.
        parser.Execute("InitBeat,120,4\nS,0,6,4.5,10080\nS,0,3,4.5,15120\nE,0,0,4.5,20160\n");
        Messenger::ChartHandle = std::shared_ptr<Chart>(std::move(parser.chart));
        host->GetWorld().Scenes().Define("GamePlay", BuildGamePlay);
    }

    // Two channels at 48000 frames a second: 3 seconds make 144000 frames, or 288000 zero samples.
    // The song is the track that the play runs on, so it should outlast the last note.
    void SilentSong(double seconds) {
        Messenger::AudioHandle = std::make_shared<audio::AudioClip>(
            "silence", std::vector<float>(static_cast<std::size_t>(seconds * 48000) * 2, 0.0f));
    }

    // Plays at `fps` until the end of play made its record, tapping as scripted.
    // `eachFrame` runs before every frame and may return a longer length for it.
    GameControl& Play(double fps, const std::vector<Tap>& taps,
                      const std::function<double(GameControl&, double dt)>& eachFrame = nullptr) {
        World& world = host->GetWorld();
        world.Scenes().Load("Scenes/GamePlay");
        // The scene is looked up only after a frame has run, because the load is carried out by
        // the frame loop.
        host->Frame(1.0 / fps);
        Scene* scene = world.Scenes().Find("GamePlay");
        EXPECT_NE(scene, nullptr);
        GameControl* game = scene->FindRoot("GameControl")->GetComponent<GameControl>();
        const Camera& camera = *scene->FindRoot("CameraRig")->GetComponent<Camera>();
        std::size_t next = 0;
        int id = 500;
        // Gives up after 40 seconds' worth of frames at the normal length. A play that never
        // finishes returns without a record, so callers must check Record before reading it.
        for (int frame = 0; frame < static_cast<int>(40 * fps) && !game->Record(); ++frame) {
            // The length is settled before the taps are chosen, because a longer frame may hold
            // more than one of them.
            const double dt = eachFrame ? eachFrame(*game, 1.0 / fps) : 1.0 / fps;
            const double judgeNext = game->JudgeClock() + dt;
            const double inputNext = host->Manual()->Seconds() + dt;
            // Hands over every tap that falls within the coming frame, before that frame runs.
            // Nothing is sent until the song plays.
            while (next < taps.size() && taps[next].judgeTime <= judgeNext && game->IsSongPlaying()) {
                const glm::vec2 pixel = ScreenOfJudgePoint(camera, {taps[next].x, taps[next].y}, kWidth, kHeight);
                // Moves the tap from the judge clock to the input clock by its distance from the
                // end of the frame. If the frame ends at 1.01 on the judge clock and 5.01 on the
                // input clock, a tap due at 1.0 is stamped 5.00. The stamp thus does not depend on
                // the frame rate.
                const double stamp = inputNext - (judgeNext - taps[next].judgeTime);
                // Each tap gets a new finger number, and the release below uses the same one, so
                // that quick taps are not taken for one touch.
                host->Input().Inject({TouchPhase::Began, ++id, pixel.x, pixel.y, stamp});
                host->Input().Inject({TouchPhase::Ended, id, pixel.x, pixel.y, stamp + 0.02});
                ++next;
            }
            host->Frame(dt);
        }
        // The control belongs to the loaded scene, so a test should read what it needs before it
        // plays again.
        return *game;
    }

    std::unique_ptr<Host> host;
};

// The taps carry their own stamps inside a frame, so long and short frames must judge them
// equally. Comparing the scores with each other, not with a fixed number, keeps the test valid
// when the scoring changes.
TEST_F(GamePlaySceneTest, TheSameTapsScoreTheSameAt30And60And144FramesASecond) {
    const std::vector<Tap> taps = {{1.0, 6, 4.5}, {1.5, 3, 4.5}, {2.0, 0.3f, 4.5}};
    std::vector<int> scores;
    for (const double fps : {60.0, 30.0, 144.0}) {
        // The song is handed over afresh for every play, and so each of the three runs starts from
        // the same state.
        SilentSong(3.0);
        GameControl& game = Play(fps, taps);
        ASSERT_TRUE(game.Record()) << fps;
        const BestScoreItem& record = *game.Record();
        EXPECT_EQ(record.decrypted, 3) << fps;
        EXPECT_EQ(record.lost, 0) << fps;
        EXPECT_EQ(record.flags, 7) << fps;
        EXPECT_EQ(record.chartAddress, "s/scenetest/detected");
        ASSERT_TRUE(Info().activeMarkItem);
        // The finished play also leaves its result in the shared info, and that copy must agree
        // with the record.
        EXPECT_EQ(Info().activeMarkItem->score, record.score);
        scores.push_back(record.score);
    }
    EXPECT_EQ(scores[0], scores[1]);
    EXPECT_EQ(scores[1], scores[2]);
}

TEST_F(GamePlaySceneTest, ASongThatNeverLoadedEndsTheRecordUncleared) {
    // The handle is static and may still hold the song of an earlier test, so it is emptied
    // explicitly.
    Messenger::AudioHandle.reset();
    GameControl& game = Play(60, {});
    ASSERT_TRUE(game.Record());
    EXPECT_EQ(game.Record()->flags & BestScoreItem::FLAG_CLR, 0);
    // The chart is there even without a song: its three notes all count as lost, and the play
    // still ends with a record.
    EXPECT_EQ(game.Record()->lost, 3);
}

TEST_F(GamePlaySceneTest, MissingEveryNoteFailsNothingButRecordsTheMisses) {
    SilentSong(3.0);
    GameControl& game = Play(60, {});
    ASSERT_TRUE(game.Record());
    EXPECT_EQ(game.Record()->lost, 3);
    EXPECT_EQ(game.Record()->flags, BestScoreItem::FLAG_CLR);  // three misses leave life above 0
}

TEST_F(GamePlaySceneTest, FocusLostInTheLeadInPausesAndTheResumedPlayKeepsATrueRecord) {
    SilentSong(3.0);
    bool paused = false;
    bool resumed = false;
    int pausedFrames = 0;
    GameControl& game = Play(60, {{1.0, 6, 4.5}, {1.5, 3, 4.5}, {2.0, 0.3f, 4.5}}, [&](GameControl& g, double dt) {
        EnhancedAudioSource& song = g.enhancedAudioSource->Song();
        // During the lead-in the song already counts as playing while the judge clock is still
        // below zero. This is the stretch where the pause has to work.
        if (!paused && song.isLogicallyPlaying() && g.JudgeClock() < 0.0f) {
            // The signal is handled at once, so the pause can be checked on the lines that follow
            // without running a frame.
            host->GetWorld().Events().focus.Emit(false);
            paused = true;
            EXPECT_FALSE(song.isLogicallyPlaying());
            EXPECT_TRUE(g.pausingProto->ActiveSelf());
        } else if (paused && !resumed && ++pausedFrames == 30) {
            // Resumes on the thirtieth frame after the pause, half a second at 60 frames a second.
            // The taps follow the judge clock, so they need no correction for the time spent
            // paused.
            g.pausingProto->GetComponent<PausingPanel>()->ResumeAudio();
            resumed = true;
        }
        return dt;
    });
    EXPECT_TRUE(resumed);
    ASSERT_TRUE(game.Record());
    EXPECT_EQ(game.Record()->decrypted, 3);
}

// A play mode that reports a battle and counts how often the play asks it to leave the match.
struct BattlePlugin final : PlayModePlugin {
    int leaves = 0;
    void Init(GameControl&) override {}
    [[nodiscard]] bool IsBattle() const override { return true; }
    void DisconnectAndLeave() override { ++leaves; }
};

TEST_F(GamePlaySceneTest, TheUnreadPauseGuideDoesNotStartInABattle) {
    SilentSong(2.0);
    BattlePlugin battle;
    bool shown = false;
    // The first function tells whether the guide has been read, here no, and the second shows it.
    // Outside a battle these answers would call for the guide.
    GameControl::pauseGuide = {[] { return false; }, [&] { shown = true; }};
    GameControl::playModePlugin = &battle;
    GlobalStaticInfo::IsBattleScene = true;
    GameControl& game = Play(60, {});
    // These statics point at local variables of this test, so they are cleared before it ends. The
    // checks come afterwards and cannot get in the way.
    GlobalStaticInfo::IsBattleScene = false;
    GameControl::playModePlugin = nullptr;
    GameControl::pauseGuide = {};
    EXPECT_TRUE(game.Record());
    EXPECT_EQ(battle.leaves, 0);  // the guide would have left the match
    EXPECT_FALSE(shown);
}

TEST_F(GamePlaySceneTest, TheCalibrationPlayNamesItsDifficultyAwakenInTheHeader) {
    SilentSong(4.0);
    World& world = host->GetWorld();
    // The scene is loaded twice in one host, first as a calibration play and then as an ordinary
    // one. The second pass also shows that the name does not linger.
    for (const bool calibration : {true, false}) {
        handover::InGameSettings::IsEnabled = calibration;
        world.Scenes().Load("Scenes/GamePlay");
        for (int i = 0; i < 3; ++i) host->Frame(1.0 / 60);
        Scene* scene = world.Scenes().Find("GamePlay");
        ASSERT_NE(scene, nullptr);
        const Messenger* messenger = nullptr;
        for (Object* root : scene->Roots()) {
            if (!messenger) messenger = root->GetComponentInChildren<Messenger>(true);
        }
        ASSERT_TRUE(messenger && messenger->levelText);
        if (calibration) {
            EXPECT_EQ(messenger->levelText->Text(), "AWAKEN");
            // The plate is a sibling of the text, so it is reached through the parent they share.
            const Object* plate = messenger->levelText->GetObject().Parent()->FindChild("DifficultyPlate");
            ASSERT_NE(plate, nullptr) << "the text stands on a violet plate";
            EXPECT_FLOAT_EQ(plate->GetComponent<Image>()->color.b, 180.0f / 255.0f);
        } else {
            EXPECT_NE(messenger->levelText->Text(), "AWAKEN") << "an ordinary play has no offset board";
        }
    }
    handover::InGameSettings::IsEnabled = false;
}

TEST_F(GamePlaySceneTest, BothPauseButtonsPauseAndTheSecondLaunchPlaysOnlyItsOwnChart) {
    SilentSong(3.0);
    bool pressed = false;
    bool sawPause = false;
    GameControl& first = Play(60, {}, [&](GameControl& g, double dt) {
        if (!pressed && g.IsSongPlaying() && g.JudgeClock() > 0.5f) {
            // The two upper corners, 12 pixels in and 20 down on this small screen.
            const double now = host->Manual()->Seconds();
            // The height is measured from the bottom edge: 20 pixels down is 160 here. The second
            // finger comes down at 308, the mirrored place on the right.
            host->Input().Inject({TouchPhase::Began, 901, 12, kHeight - 20, now});
            host->Input().Inject({TouchPhase::Ended, 901, 12, kHeight - 20, now + 0.01});
            host->Input().Inject({TouchPhase::Began, 902, kWidth - 12, kHeight - 20, now + 0.05});
            host->Input().Inject({TouchPhase::Ended, 902, kWidth - 12, kHeight - 20, now + 0.06});
            pressed = true;
        } else if (pressed && g.pausingProto->ActiveSelf()) {
            EXPECT_FALSE(g.enhancedAudioSource->Song().isLogicallyPlaying());
            EXPECT_TRUE(g.pausingProto->GetComponent<PausingPanel>()->retryButton->GetObject().ActiveSelf());
            sawPause = true;
            // Without this the play would stay paused and never make a record before the frame
            // limit.
            g.pausingProto->GetComponent<PausingPanel>()->ResumeAudio();
        }
        return dt;
    });
    EXPECT_TRUE(sawPause);
    ASSERT_TRUE(first.Record());
    EXPECT_EQ(first.Record()->lost, 3);

    // This chart holds a single note. One hit and nothing lost in the second record show that no
    // note of the first launch was carried over.
    ParsaZorv parser;
    parser.Execute("InitBeat,120,4\nS,0,6,4.5,10080\n");
    Messenger::ChartHandle = std::shared_ptr<Chart>(std::move(parser.chart));
    SilentSong(2.0);
    GameControl& second = Play(60, {{1.0, 6, 4.5}});
    ASSERT_TRUE(second.Record());
    EXPECT_EQ(second.Record()->decrypted, 1);
    EXPECT_EQ(second.Record()->lost, 0);
    EXPECT_EQ(second.Record()->flags, 7);
}

TEST_F(GamePlaySceneTest, JudgingRestartsOnANewChartInsideALiveScene) {
    SilentSong(3.0);
    bool restarted = false;
    // The only tap, at 2.0 seconds, fits the one note of the new chart below, whose tick 20160 is
    // that moment at 120 beats a minute.
    GameControl& game = Play(60, {{2.0, 0.3f, 4.5}}, [&](GameControl& g, double dt) {
        if (!restarted && g.IsSongPlaying()) {
            // As the first-run intro does: a new chart, judging stopped and started again, twice.
            ParsaZorv parser;
            parser.Execute("InitBeat,120,4\nE,0,0,4.5,20160\n");
            g.chart = std::shared_ptr<Chart>(std::move(parser.chart));
            // A second round would show up if starting added the notes to those already counted:
            // the total must be 1, not 2.
            for (int i = 0; i < 2; ++i) {
                g.judgeSystemWrap->StopJudging();
                g.judgeSystemWrap->StartJudging();
            }
            EXPECT_EQ(g.all, 1);
            restarted = true;
        }
        return dt;
    });
    ASSERT_TRUE(game.Record());
    EXPECT_EQ(game.Record()->decrypted, 1);
    EXPECT_EQ(game.Record()->lost, 0);
}

TEST_F(GamePlaySceneTest, AOneSecondFrameKeepsTheTapsItHolds) {
    SilentSong(3.0);
    bool stalled = false;
    GameControl& game = Play(60, {{1.0, 6, 4.5}, {1.5, 3, 4.5}, {2.0, 0.3f, 4.5}}, [&](GameControl& g, double dt) {
        // The frame that holds the first two taps lasts a second.
        if (!stalled && g.IsSongPlaying() && g.JudgeClock() > 0.9f) {
            stalled = true;
            // Play uses this length to pick and stamp the taps, so both go in before the long
            // frame with their own times.
            return 1.0;
        }
        return dt;
    });
    ASSERT_TRUE(stalled);
    ASSERT_TRUE(game.Record());
    EXPECT_EQ(game.Record()->decrypted, 3);
}

// A pack holding one video under "video/ed01", drawn by the content build's own renderer, and its catalog.
struct VideoPack {
    std::filesystem::path folder;
    Catalog catalog;
    VideoPack() {
        // The process number keeps test processes that run side by side out of each other's
        // folders. Anything left under the same name is removed first.
        folder = std::filesystem::temp_directory_path() / ("zv-play-video-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        const std::string webm = packs::RenderVideo(
            packs::ParseVideoRecipe("size 64 36\nfps 12\nseconds 6\nstyle drift\nseed 2\ncolors #0B1226 #FFB38A #3FCBFF\n", ""), "");
        // The leading text puts the video at an offset other than zero, so a reader that ignores
        // the offset would fail.
        std::string pack = "ZVPK-test-header";
        const auto crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(webm.data()), static_cast<uInt>(webm.size())));
        nlohmann::json assets = nlohmann::json::object();
        // The offset is the length of the pack before the video is appended, so this entry must be
        // made first. The checksum covers the video alone, not the header.
        assets["video/ed01"] = {{"pack", "packs/v.zvpk"}, {"type", "video/webm"}, {"offset", pack.size()},
                                {"size", webm.size()}, {"crc32", crc}};
        pack += webm;
        // Both this call and the parse below return something only when they fail, hence the
        // expectation of false.
        EXPECT_FALSE(WriteFileDurably(folder / "packs/v.zvpk", pack));
        // The pack's size is taken after the video was added and so covers the whole file.
        const nlohmann::json doc = {{"format", 1}, {"version", 1},
                                    {"packs", {{"packs/v.zvpk", {{"size", pack.size()}, {"labels", {"Core"}}}}}},
                                    {"assets", assets}};
        EXPECT_FALSE(Catalog::Parse(doc.dump(), catalog));
    }
    // Deletes the files, so the pack has to stay in scope for as long as a play reads from it.
    ~VideoPack() { std::filesystem::remove_all(folder); }
};

TEST_F(GamePlaySceneTest, TheEndingTrackPlaysItsVideoBehindTheFieldOnTheDrawClock) {
    VideoPack pack;
    World& world = host->GetWorld();
    world.Service<Assets>().SetCatalog(pack.catalog, pack.folder);
    // Replaces the track chosen in SetUp. This must happen before Play loads the scene, since the
    // track decides whether there is a video.
    Info().SetSelectedTrackAndChart("s/onlyonelight_ed", 0);
    SilentSong(5.0);
    bool sawStill = false, sawPicture = false, followed = true;
    Play(60, {}, [&](GameControl& g, double dt) {
        std::this_thread::yield();  // the loads and the decoding run on worker threads; the game clock does not
        // The first frames run before the player has been made, and there is nothing to check in
        // them.
        if (!g.edVideoPlayer) return dt;
        const video::VideoPlayer& player = g.edVideoPlayer->Player();
        if (g.DrawClock() < 0.0f && player.State() == video::VideoState::Playing) sawStill = true;  // must not be
        if (player.State() == video::VideoState::Playing && g.DrawClock() > 0.5f) {
            // One frame that is 0.05 seconds or more away from the draw clock makes this false for
            // good. The check starts half a second in, which leaves the player time to settle.
            followed = followed && std::abs(player.Time() - g.DrawClock()) < 0.05;
            if (RawImage* image = g.edBackgroundImages.front().TryGet(); image != nullptr && image->texture) {
                // With ZV_VIDEO_PNG set, a picture of the field over its video.
                if (const char* out = std::getenv("ZV_VIDEO_PNG"); out != nullptr && !sawPicture) host->RequestScreenshot(out);
                // Set only once a texture has arrived, because a player that reports playing may
                // not have a picture yet.
                sawPicture = true;
            }
        }
        return dt;
    });
    EXPECT_FALSE(sawStill) << "the video started before the draw clock reached 0";
    EXPECT_TRUE(sawPicture);
    EXPECT_TRUE(followed);
    // No still picture is loaded for it.
    Scene* scene = world.Scenes().Find("GamePlay");
    ASSERT_NE(scene, nullptr);
    GameControl& game = *scene->FindRoot("GameControl")->GetComponent<GameControl>();
    EXPECT_FALSE(game.gameplayNormalImage->GetObject().ActiveSelf());
}

}  // namespace
}  // namespace zv
