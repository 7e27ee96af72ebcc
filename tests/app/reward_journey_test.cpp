// What a real play earns in the whole game: a perfect clear at level 15 pays 2,000 data particles on the result,
// moves its chapter's exploration and with it the chapter's owed rewards, and earns a style that the backend grants
// and the game celebrates once; reconciling again grants nothing twice, also when the game was killed between the
// play and its result.
#include "app/game_journey.h"

#include "collection/skins/characters_voice_manager.h"
#include "collection/skins/skin_loader.h"
#include "collection/skins/skin_manager.h"
#include "content/catalogue/song_meta.h"
#include "content/chart/chart.h"
#include "content/chart/note_event.h"
#include "core/handover/global_static_info.h"
#include "core/handover/screen_handover.h"
#include "core/save/story_storages.h"
#include "core/scenes/scene_man.h"
#include "content/catalogue/story_meta.h"
#include "story/player/story_hand_over.h"
#include "engine/render/camera.h"
#include "engine/widgets/image.h"
#include "front/menu_widgets/user_header.h"
#include "front/result/result_controller.h"
#include "front/select/select_controller.h"
#include "play/audio/enhanced_audio_source.h"
#include "play/audio/song_clock.h"
#include "play/game_control.h"
#include "play/judge_frame.h"
#include "play/judge_system_wrap.h"
#include "play/messenger.h"
#include "tools/drive/touch_script.h"

#include <set>

namespace zv::front_testing {
namespace {

constexpr const char* kTrack = "s/onlyonelight";
constexpr const char* kChapter = "chapter2";

class RewardJourney : public GameJourney {
protected:
    void SeedTrack(const char* track = kTrack) {
        Seed([track](online_testing::Client& seed) { TrackUnlockStorage(seed.save).Unlock(track, 0b111); });
    }
    // The song list of every album, on the track's chart of `difficulty`, started by touch.
    void StartThePlay(const char* track = kTrack, EDifficulty difficulty = EDifficulty::Massive) {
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
            if (list.sortedMetaList[i]->address == track) index = int(i);
        ASSERT_GE(index, 0) << track;
        list.SongItemClick(index);
        list.DifficultyClick(int(difficulty));
        Wait(0.5);
        ASSERT_EQ(list.selectedAddress, track);
        ASSERT_EQ(list.ActiveDifficulty(), difficulty);
        Touch(Named(*Named("List"), "Start"));
    }
    // What the judge counted of the special CV notes, read while the play ran.
    struct SpecialCounts {
        int cvDecrypted = 0;
        int cvAll = 0;
    };
    // The play scene, every note met on its time by a perfect player, until the play's record is made. The player
    // lets the notes that `skipped` picks pass untouched.
    SpecialCounts PlayPerfectly(const std::function<bool(const NoteEvent&)>& skipped = {}) {
        SpecialCounts counts;
        [&] {
            ASSERT_TRUE(FramesUntil([&] { return GameWorld().Scenes().Find("GamePlay") != nullptr; }));
            Scene* scene = GameWorld().Scenes().Find("GamePlay");
            Ref<GameControl> game(scene->FindRoot("GameControl")->GetComponent<GameControl>());
            Ref<JudgeSystemWrap> judge = game->judgeSystemWrap;
            GlobalStaticInfo& info = *GlobalStaticInfo::Instance();
            info.activeMarkItem.reset();
            const Camera& camera = *scene->FindRoot("CameraRig")->GetComponent<Camera>();
            ASSERT_TRUE(Messenger::ChartHandle);
            std::vector<ScriptLine> script = PerfectTouches(*Messenger::ChartHandle);
            if (skipped) {
                // A finger whose first touch lands on a skipped note is lifted from the whole script.
                std::set<int> lifted;
                for (const NoteEvent* note : Messenger::ChartHandle->noteEvents) {
                    if (!skipped(*note)) continue;
                    for (const ScriptLine& s : script)
                        if (s.phase == TouchPhase::Began && s.time == note->ToTimeDouble() && s.x == note->X() &&
                            s.y == note->Y())
                            lifted.insert(s.id);
                }
                ASSERT_FALSE(lifted.empty()) << "no note to skip";
                std::erase_if(script, [&](const ScriptLine& s) { return lifted.contains(s.id); });
            }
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
                if (judge && judge->Session()) {
                    counts.cvDecrypted = judge->Session()->SpecialCVDec();
                    counts.cvAll = judge->Session()->SpecialCVAll();
                }
            }
            lastFrame_.reset();
            ASSERT_TRUE(info.activeMarkItem);
        }();
        return counts;
    }
    const BestScoreItem& LastRecord() { return *GlobalStaticInfo::Instance()->activeMarkItem; }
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
    WatchVoices();
    const int before = Wallet();
    ASSERT_EQ(Exploration(), 0);

    StartThePlay();
    PlayPerfectly();
    EXPECT_EQ(LastRecord().score, 1010000);
    EXPECT_EQ(LastRecord().lost, 0);
    // The result pays what the play earned: 100 x 15, all perfect 300, full combo 200.
    front::ResultController* result = ResultShown();
    ASSERT_NE(result, nullptr);
    // The skin in use stands on the result with the overlay of the play's grade, and speaks: the new best's line,
    // then the line of a full score.
    const std::string skinId = DictStorage(TheSave()).CurrentSkin().value_or("");
    ASSERT_FALSE(skinId.empty());
    SkinLoader* picture = result->tachieDisplay.TryGet();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->loadedSkinId, skinId);
    Skin& skin = SkinManager::Instance()->GetSkin(skinId);
    const SpriteRef& infPlus = skin.overlays[0];
    ASSERT_TRUE(infPlus.KeyValid());
    EXPECT_EQ(&skin.GetOverlayByScore(1010000), &infPlus);
    EXPECT_TRUE(Draws(*picture, infPlus)) << infPlus.key;
    EXPECT_FALSE(Draws(*picture, skin.ovDefault)) << "the plain picture's overlay";
    EXPECT_EQ(voiced, (std::vector<std::string>{skinId + "/result_best", skinId + "/result_full"}));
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
    ASSERT_NE(ResultShown(), nullptr);
    EXPECT_EQ(Exploration(), 3998);
    EXPECT_EQ(Wallet(), afterResult + 2000 + 800);
    EXPECT_EQ(UnlockRequestsFor("SVirtualSouls"), 1);
    EXPECT_EQ(CelebrationsOf("Virtual Souls"), 1);

    backend_->SetFaultSeam(nullptr);
    Account account = Fetch();
    EXPECT_EQ(account.dataParticles, afterResult + 2000 + 800);
}

// What the backend answers after a play, a course and a synchronisation reaches the menu's header and the
// achievements: the new rating boosts the header and earns its rating titles, styles granted with a course result
// are announced and acknowledged, and an accepted currency change bursts on the header.
TEST_F(RewardJourney, TheBackendsAnswersReachTheHeaderAndTheAchievements) {
    SeedTrack();
    ASSERT_TRUE(SignInToMenu());
    ASSERT_FALSE(CommonUserInfo::Live().empty());
    const int dp = Wallet();
    const int navi = DictStorage(TheSave()).Navidata();
    const auto key = *wire::RequestKey::FromHex(backend_->RequestKeyHex());
    std::mutex lock;
    std::vector<std::string> unlocked, acknowledged;
    const std::string uploadReply = Json{{"status", "OK"}, {"rating", 1234567}, {"result_id", "r-1"}}.dump();
    const std::string courseReply =
        Json{{"status", "OK"}, {"has_new_style", true}, {"eco", {{"dp", dp}, {"navi", navi}}}}.dump();
    const std::string stylesReply =
        Json{{"status", "OK"},
             {"data", {{"title", Json::array({{{"id", "GRateA"}, {"get_time", 0}, {"is_new", true}}})},
                       {"background", Json::array()}}}}
            .dump();
    backend_->SetFaultSeam([&, key](const server::HttpRequest& r) -> std::optional<server::HttpReply> {
        if (r.target.starts_with("/server/play/upload_result")) return Sealed(uploadReply);
        if (r.target.starts_with("/server/rank/rank_result")) return Sealed(courseReply);
        if (r.target.starts_with("/server/user/get_style_list")) return Sealed(stylesReply);
        const bool unlock = r.target.starts_with("/server/user/unlock_style");
        if (unlock || r.target.starts_with("/server/user/read_style")) {
            const auto plain = wire::Open(key, r.body);
            std::lock_guard guard(lock);
            (unlock ? unlocked : acknowledged).push_back(plain.value_or(""));
        }
        return std::nullopt;
    });
    const auto seen = [&](const std::vector<std::string>& bodies, const std::string& id) {
        std::lock_guard guard(lock);
        return std::any_of(bodies.begin(), bodies.end(),
                           [&](const std::string& b) { return b.find("\"" + id + "\"") != std::string::npos; });
    };
    BackendAPI& api = *Services().online->api;

    BestScoreItem play;
    play.chartAddress = std::string(kTrack) + "/massive";
    play.score = 1000000;
    bool uploaded = false;
    api.Run(api.ScoreUploadRoutine(play, [&](bool ok) { uploaded = ok; }));
    ASSERT_TRUE(FramesUntil([&] { return uploaded; }));
    EXPECT_EQ(DictStorage(TheSave()).Rating(), 1234567);
    for (const CommonUserInfo* header : CommonUserInfo::Live()) EXPECT_EQ(header->savedRating, 1234567);
    EXPECT_TRUE(FramesUntil([&] { return seen(unlocked, "BRateC") && seen(unlocked, "SRateB"); }));
    EXPECT_FALSE(seen(unlocked, "GRateA"));
    ASSERT_TRUE(Settled());

    api.Run(api.RankResultRoutine(3, true));
    EXPECT_TRUE(FramesUntil([&] { return seen(acknowledged, "GRateA"); }));
    ASSERT_TRUE(Settled());
    EXPECT_TRUE(api.NewStyleOwnList.empty());

    TheSave().kvdb.Upsert("/journey/wallet_probe", 1);
    bool synced = false;
    api.Run(api.SyncRoutine([&] { synced = true; }, false, 0, 5, false));
    ASSERT_TRUE(FramesUntil([&] { return synced; }));
    EXPECT_EQ(Wallet(), dp + 5);
    for (const CommonUserInfo* header : CommonUserInfo::Live()) {
        ASSERT_TRUE(header->burstDataParticleText);
        EXPECT_EQ(header->burstDataParticleText->Text(), "+5");
    }
}

// The fragment of "s/slash" shows to a player who plays as its collaboration character: a play that loses one of
// its notes collects nothing, the next one that meets them all collects it, once.
TEST_F(RewardJourney, AFragmentIsCollectedByAPlayThatMeetsEveryFragmentNote) {
    constexpr const char* kFragmentTrack = "s/slash";
    Seed([&](online_testing::Client& seed) {
        TrackUnlockStorage(seed.save).Unlock(kFragmentTrack, 0b111);
        StoryUnlockStorage(seed.save).View("R3-2");  // the track's story, seen before: the song list plays it
        DictStorage dict(seed.save);
        dict.SetCurrentCharacter("slasha");
        dict.SetActiveSkin("slasha", std::string("slasha/default"));
    });
    ASSERT_TRUE(SignInToMenu());
    ASSERT_EQ(DictStorage(TheSave()).FragmentCollabB(), 0);

    StartThePlay(kFragmentTrack, EDifficulty::Detected);
    bool skippedOne = false;
    PlayPerfectly([&](const NoteEvent& note) {
        if (note.specialTSL == 0 || skippedOne) return false;
        return skippedOne = true;
    });
    EXPECT_GT(LastRecord().lost, 0);
    ASSERT_NE(ResultShown(), nullptr);
    EXPECT_EQ(DictStorage(TheSave()).FragmentCollabB(), 0) << "a fragment note was lost";

    Touch(Named(*Named("Result"), "Next"));
    Wait(1.0);
    SceneMan::Instance()->IssueTransition("Scenes/Menu", false);
    ASSERT_TRUE(Reached("Menu"));
    GlobalStaticInfo::NeedToTrackListTop = false;
    StartThePlay(kFragmentTrack, EDifficulty::Detected);
    PlayPerfectly();
    EXPECT_EQ(LastRecord().lost, 0);
    ASSERT_NE(ResultShown(), nullptr);
    DictStorage dict(TheSave());
    EXPECT_EQ(dict.FragmentCollabB(), 1);
    EXPECT_EQ(dict.FragmentCollabA() + dict.FragmentCollabC(), 0);
    EXPECT_TRUE(GlobalStaticInfo::NeedToTrackListTop);
    // The backend holds it too.
    backend_->SetFaultSeam(nullptr);
    Account account = Fetch();
    EXPECT_EQ(DictStorage(account.client->save).FragmentCollabB(), 1);
}

// The CV quest moves on a failed play by the share of its special notes that were decrypted.
TEST_F(RewardJourney, AFailedPlayOfTheCVQuestAdvancesItByItsDecryptedSpecialNotes) {
    constexpr const char* kQuestTrack = "s/cyberneticvampire";
    Seed([&](online_testing::Client& seed) { TrackUnlockStorage(seed.save).Unlock(kQuestTrack, 0b1); });
    ASSERT_TRUE(SignInToMenu());
    const int before = DictStorage(TheSave()).GetCVProgress(0);
    ASSERT_LT(before, 0) << "never played";

    // The quest's track stays off the song lists until its quest is done: it is played from its chapter's map, here
    // by the map's relaunch, the road that a retry from its result takes.
    GlobalStaticInfo& info = *GlobalStaticInfo::Instance();
    info.selectedChapter = "chapter3";
    info.SetSelectedTrackAndChart(kQuestTrack, int(EDifficulty::Detected));
    handover::StorySongSelectionController::retryEnable = true;
    SceneMan::Instance()->IssueTransition("Scenes/StoryChapter", false);
    // One special note let pass: with the quest short of its end, that fails the play.
    bool skippedOne = false;
    const SpecialCounts counts = PlayPerfectly([&](const NoteEvent& note) {
        if (!note.specialCV || skippedOne) return false;
        return skippedOne = true;
    });
    EXPECT_FALSE(LastRecord().flags & BestScoreItem::FLAG_CLR) << "the play failed";
    ASSERT_GT(counts.cvAll, 0);
    ASSERT_GT(counts.cvDecrypted, 0);
    EXPECT_LT(counts.cvDecrypted, counts.cvAll);
    ASSERT_NE(ResultShown(), nullptr);
    const int gained = std::clamp(before + counts.cvDecrypted * 15 / counts.cvAll, 0, 99);
    EXPECT_GT(gained, 0);
    EXPECT_EQ(DictStorage(TheSave()).GetCVProgress(0), gained);
    backend_->SetFaultSeam(nullptr);
    Account account = Fetch();
    EXPECT_EQ(DictStorage(account.client->save).GetCVProgress(0), gained);
}

// The prelude waits at its boss level, reached at 3,000: a perfect play of another of its tracks is held short
// of the level and changes nothing, since exploration never falls; a perfect clear of the boss song opens the
// level and goes straight into the story of the boss section.
TEST_F(RewardJourney, ABossLevelHoldsOtherTracksAndOpensToAClearOfTheBossSong) {
    constexpr const char* kOther = "s/magdalena";
    constexpr const char* kBossSong = "s/stardusttales";
    constexpr const char* kPrelude = "prelude";
    constexpr int kWaiting = 2500;
    Seed([&](online_testing::Client& seed) {
        TrackUnlockStorage tracks(seed.save);
        tracks.Unlock(kOther, 0b111);
        tracks.Unlock(kBossSong, 0b111);
        StoryUnlockStorage story(seed.save);
        for (const char* key : {"0-1", "0-2", "0-3", "0-4"}) {
            story.Unlock(key);
            story.View(key);
        }
        StoryExplorationStorage(seed.save).UpsertExplore(kPrelude, kWaiting);
    });
    ASSERT_TRUE(SignInToMenu());
    StoryExplorationStorage explore(TheSave());
    ASSERT_EQ(explore.QueryExplore(kPrelude), kWaiting);
    const RewardLevel* boss = nullptr;
    for (const RewardLevel& level : StoryMeta::GetMainChapter(kPrelude).rewardLevels)
        if (!boss && level.bossType != EBossType::None) boss = &level;
    ASSERT_NE(boss, nullptr);
    ASSERT_EQ(boss->bossType, EBossType::Killer);
    ASSERT_GT(boss->cumsumExplore, kWaiting);
    ASSERT_LT(boss->cumsumExplore - 999, kWaiting) << "the hold would lift the exploration";

    StartThePlay(kOther, EDifficulty::Detected);
    PlayPerfectly();
    EXPECT_EQ(LastRecord().score, 1010000);
    ASSERT_NE(ResultShown(), nullptr);
    EXPECT_EQ(explore.QueryExplore(kPrelude), kWaiting);
    EXPECT_EQ(DictStorage(TheSave()).Navidata(), 0) << "the chapter's cap is not reached";

    Touch(Named(*Named("Result"), "Next"));
    Wait(1.0);
    SceneMan::Instance()->IssueTransition("Scenes/Menu", false);
    ASSERT_TRUE(Reached("Menu"));
    StartThePlay(kBossSong, EDifficulty::Detected);
    PlayPerfectly();
    EXPECT_EQ(LastRecord().score, 1010000);
    // Exactly up to the boss level, not beyond: the next level's reward waits for later plays.
    EXPECT_EQ(explore.QueryExplore(kPrelude), boss->cumsumExplore);
    ASSERT_TRUE(FramesUntil([&] { return Active() == "Story"; })) << Active();
    EXPECT_EQ(story::StoryHandOver::StoryIndex, boss->poiKey);
    EXPECT_TRUE(StoryUnlockStorage(TheSave()).IsUnlocked(boss->poiKey));
    // The backend holds the new exploration too.
    backend_->SetFaultSeam(nullptr);
    Account account = Fetch();
    EXPECT_EQ(StoryExplorationStorage(account.client->save).QueryExplore(kPrelude), boss->cumsumExplore);
}

// The second chapter's boss level follows its NWAD quest rather than the exploration played: a failed play of the
// quest's track moves the chapter by the quest's share of the level, and a perfect clear ends the quest and takes
// the chapter exactly to the boss level, straight into the boss section's story.
TEST_F(RewardJourney, TheNWADBossLevelFollowsItsQuest) {
    constexpr const char* kQuestTrack = "s/nwad";
    constexpr const char* kChapterTwo = "chapter2";
    constexpr int kWaiting = 5200;
    Seed([&](online_testing::Client& seed) {
        TrackUnlockStorage(seed.save).Unlock(kQuestTrack, 0b1);
        StoryUnlockStorage story(seed.save);
        for (const char* key : {"2-1", "2-2", "2-3", "2-4", "2-5"}) {
            story.Unlock(key);
            story.View(key);
        }
        StoryExplorationStorage(seed.save).UpsertExplore(kChapterTwo, kWaiting);
    });
    ASSERT_TRUE(SignInToMenu());
    DictStorage dict(TheSave());
    StoryExplorationStorage explore(TheSave());
    ASSERT_LT(dict.GetNWADProgress(0), 0) << "never played";
    const RewardLevel* boss = nullptr;
    for (const RewardLevel& level : StoryMeta::GetMainChapter(kChapterTwo).rewardLevels)
        if (!boss && level.bossType != EBossType::None) boss = &level;
    ASSERT_NE(boss, nullptr);
    ASSERT_EQ(boss->bossType, EBossType::SpecialNWAD);
    ASSERT_EQ(boss->cumsumExplore - boss->requiredExplore, kWaiting) << "the chapter waits at the start of its boss level";
    // The quest's track is played from its chapter's map, by the map's relaunch.
    const auto playFromTheMap = [&] {
        GlobalStaticInfo& info = *GlobalStaticInfo::Instance();
        info.selectedChapter = kChapterTwo;
        info.SetSelectedTrackAndChart(kQuestTrack, int(EDifficulty::Detected));
        handover::StorySongSelectionController::retryEnable = true;
        SceneMan::Instance()->IssueTransition("Scenes/StoryChapter", false);
    };

    // The player meets the first two fifths of the notes and lets the rest pass, until the life runs out.
    playFromTheMap();
    int seen = 0;
    PlayPerfectly([&](const NoteEvent&) { return ++seen > int(Messenger::ChartHandle->noteEvents.size()) * 2 / 5; });
    EXPECT_FALSE(LastRecord().flags & BestScoreItem::FLAG_CLR);
    ASSERT_NE(ResultShown(), nullptr);
    const int quest = dict.GetNWADProgress(0);
    ASSERT_GT(quest, 0) << "the failed play scored " << LastRecord().score;
    ASSERT_LT(quest, 100);
    EXPECT_EQ(explore.QueryExplore(kChapterTwo), kWaiting + boss->requiredExplore * quest / 100);
    EXPECT_FALSE(StoryUnlockStorage(TheSave()).IsUnlocked(boss->poiKey));

    Touch(Named(*Named("Result"), "Next"));
    Wait(1.0);
    playFromTheMap();
    PlayPerfectly();
    EXPECT_TRUE(LastRecord().flags & BestScoreItem::FLAG_CLR);
    EXPECT_EQ(dict.GetNWADProgress(0), 100);
    EXPECT_EQ(explore.QueryExplore(kChapterTwo), boss->cumsumExplore);
    ASSERT_TRUE(FramesUntil([&] { return Active() == "Story"; })) << Active();
    EXPECT_EQ(story::StoryHandOver::StoryIndex, boss->poiKey);
}

TEST_F(RewardJourney, AGameKilledBetweenThePlayAndItsResultIsOwedItsRewardsOnce) {
    SeedTrack();
    ASSERT_TRUE(SignInToMenu());
    WatchUploads();
    const int before = Wallet();
    StartThePlay();
    PlayPerfectly();
    EXPECT_EQ(LastRecord().score, 1010000);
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
