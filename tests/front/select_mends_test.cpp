// The song list and the prepare panel where they used to break: a start for a difficulty the entry has no chart
// of, a chart that does not parse or does not load, a list shorter than its first index, background loads that
// finish out of order, an album listing tracks its kind does not hold, and a result that could not be shared.
#include "front/select_fixture.h"

#include "base/clock.h"
#include "core/logs/user_log.h"
#include "engine/platform/share_sheet.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/recycling_list.h"
#include "ui/widgets/icon_shape.h"
#include "ui/widgets/panel_shape.h"
#include "engine/widgets/label.h"
#include "engine/anim/animator.h"
#include "front/result/result_slidable.h"
#include "front/select/song_item.h"
#include "front/menu_widgets/reward_bar.h"
#include "play/game_control.h"
#include "play/messenger.h"
#include "progress/player_helper.h"

namespace zv::front::testing {

// Both factories are declared before the unnamed namespace opens; declared inside it they would
// get internal linkage and could not bind to a definition in another source file.
std::shared_ptr<void> MakeOneChapterStory(const std::string& key);
std::shared_ptr<void> MakeSideChapterStory(const std::string& key);

namespace {

TEST_F(SelectSceneTest, StartOnTheLockedWheelWithNoSuchChartTakesNothingAndStartsNothing) {
    // The wheel is locked, so the list leads with its special entry; the catalogue has no wheel track to play.
    TrackUnlockStorage(save).Unlock("s/tone", 0b11);
    // A known balance, so that a price taken by either refused press would show in the comparison
    // with 5000 further down.
    DictStorage(save).SetDataParticle(5000);
    Info().carnivalSignal = ECarnivalSignal::None;
    OpenList();
    SelectController& list = *List();
    ASSERT_EQ(list.sortedMetaList.front()->address, "lock_wheelof4tune");
    list.SongItemClick(0);
    ASSERT_EQ(list.selectedAddress, "lock_wheelof4tune");
    EXPECT_TRUE(list.startButton->Interactable()) << "the wheel's panel enables start";
    ButtonAt("List", "Start")->Press();
    // Nothing is expected to happen, so there is no condition to wait for. The frames give a
    // wrongly started routine time to open the prepare panel or take the price.
    Frames(60);
    EXPECT_FALSE(list._started);
    EXPECT_FALSE(Panel("Prepare")->ActiveInHierarchy());
    EXPECT_EQ(DictStorage(save).DataParticle(), 5000);

    // The same press on a track without a chart of the active difficulty (chosen by its tab) does nothing either.
    list.SongItemClick(1);
    ASSERT_EQ(list.selectedAddress, "s/tone");
    // The tab sets the active difficulty whether or not the track has a chart for it, so start has
    // to look for the chart itself before it sets _started.
    list.DifficultyClick(int(EDifficulty::Chaotic));
    ButtonAt("List", "Start")->Press();
    Frames(30);
    EXPECT_FALSE(list._started);
    // With a chart it starts once.
    list.DifficultyClick(int(EDifficulty::Detected));
    ButtonAt("List", "Start")->Press();
    // Checked with no frame in between: the press itself sets the flag and writes the selection
    // read on the next line.
    EXPECT_TRUE(list._started);
    const auto [track, chart] = Info().SelectedTrackAndChart();
    EXPECT_EQ(track, "s/tone");
    EXPECT_EQ(chart, 0);
}

// The parameter is a track address. The body below runs once for each address in the
// instantiation, so another kind of bad chart needs only a pack entry and one more value there.
class PrepareFailureTest : public SelectSceneTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PrepareFailureTest, AChartThatCannotBeLoadedOrParsedShowsAnErrorAndReopensTheList) {
    const std::string track = GetParam();
    // The mask has one bit per difficulty index: 0b1 opens index 0 alone, 0b11 opens 0 and 1.
    // Index 0 is the chart selected below.
    TrackUnlockStorage(save).Unlock(track, 0b1);
    // Both handles are static and outlive a test. They are emptied first, so that finding them
    // empty at the end says something about this load and not about an earlier one.
    Messenger::AudioHandle.reset();
    Messenger::ChartHandle.reset();
    // No list click makes the selection here, so it has to be in place before the scene loads and
    // the prepare panel opens on it.
    Info().SetSelectedTrackAndChart(track, 0);
    // The result's retry leads to the prepare panel as the list's start does.
    handover::UIManager::startOverridePN = std::pair{2, 4};
    host->GetWorld().Scenes().Load("Scenes/UI");
    // The controller is looked up anew in each frame and checked for null, because it does not
    // exist until the scene has loaded. The dialog is then polled separately, as it may open some
    // frames after the failure is recorded.
    ASSERT_TRUE(FramesUntil([this] { return Prepare() && Prepare()->Failed(); }));
    ASSERT_TRUE(FramesUntil([this] { return CloseDialog(); }));
    EXPECT_FALSE(Messenger::ChartHandle) << "nothing was handed to a play";
    EXPECT_FALSE(Messenger::AudioHandle);
    // The scene opens again on its list, by the blackout's move.
    ASSERT_TRUE(FramesUntil([this] { return List() && Panel("List")->ActiveInHierarchy() && !List()->selectedAddress.empty(); }));
    EXPECT_FALSE(host->GetWorld().Scenes().Find("GamePlay"));
    EXPECT_FALSE(handover::UIManager::startOverridePN) << "the move was taken";
}

INSTANTIATE_TEST_SUITE_P(Failures, PrepareFailureTest, ::testing::Values("s/broken", "s/paper"));

TEST_F(SelectSceneTest, AListShorterThanItsFirstIndexSelectsNothingAndLoadsNoBackground) {
    // Only the wheel's special entry is listed: the wheel is hidden until owned and the other tracks are all
    // locked and hidden as well.
    for (SongMeta::Item& item : songs->Items()) item.isHiddenExceptOwn = true;
    // The last selection is static. Left over from another test, it would defeat the check below
    // that this list stored none.
    SelectController::LastSelectItem.reset();
    handover::UIManager::startOverridePN = std::pair{5, 2};
    host->GetWorld().Scenes().Load("Scenes/UI");
    // The wait is on the first refresh itself. A wait for a selected address would not end here,
    // because this list never selects one.
    ASSERT_TRUE(FramesUntil([this] { return List() && !List()->_isFirstTimeRefreshList; }, 1.0 / 60, 600));
    Frames(30);
    SelectController& list = *List();
    ASSERT_EQ(list.Count(), 1);
    EXPECT_TRUE(list.selectedAddress.empty());
    EXPECT_FALSE(SelectController::LastSelectItem);
    // Two separate things are checked: no change of background is running, and no handle of a
    // loaded picture is being held.
    EXPECT_FALSE(list.IsChangingBackground());
    EXPECT_FALSE(list.BackgroundHandleHeld());
    // With an empty selectedAddress there is no track to look a chart up for, so the press has to
    // leave _started alone.
    ButtonAt("List", "Start")->Press();
    EXPECT_FALSE(list._started);
}

// Every track of the catalogue here belongs to no product: an album may only list what its kind holds.
class AlbumListTest : public SelectSceneTest {
protected:
    // The extra tracks go in before the base SetUp, which builds the catalogue with them; the
    // ports are filled in after it. Other fixtures below that add tracks keep the same order.
    void SetUp() override {
        SongMeta::Item story = Track("stair", "Lantern Stair", {{EDifficulty::Detected, 2}});
        story.trackType = TrackType::FreeMainStoryAlbum;
        story.typeParams = {"main01", "chapter1", "100"};
        extraTracks.push_back(story);
        SongMeta::Item single = Track("loose", "Loose Thread", {{EDifficulty::Detected, 2}});
        single.trackType = TrackType::FreeDataParticleSingle;
        single.typeParams = {"900"};
        extraTracks.push_back(single);
        SelectSceneTest::SetUp();
        // The order of the two albums matters: the tests reach them by position, 0 for the main
        // story and 1 for the singles. The first names no contents and so lists by its kind, while
        // the second lists exactly the tracks it names.
        ArrangedAlbum mainStory;
        mainStory.scopedId = "mainStory";
        mainStory.type = ArrangedAlbumType::MainStoryAlbum;
        ArrangedAlbum singles;
        singles.scopedId = "singles";
        singles.type = ArrangedAlbumType::SingleAlbum;
        singles.useArrangedPlayableContents = true;
        singles.arrangedPlayableContents = {{.type = 2, .trackId = "s/loose"}, {.type = 2, .trackId = "s/copper"}};
        albums = std::make_unique<ArrangedAlbumMeta>(std::vector<ArrangedAlbum>{mainStory, singles}, false);
        // The port gets a bare pointer. The fixture owns the table, and as a member it lives until
        // after TearDown, so the scene does not outlast it.
        ports->albums = albums.get();
    }
    // Returns the addresses in the order of the rows, so a comparison with it checks the sorting
    // as well as the choice of tracks.
    std::vector<std::string> Listed() {
        std::vector<std::string> out;
        for (const auto* entry : List()->sortedMetaList) out.push_back(entry->address);
        return out;
    }
    std::unique_ptr<ArrangedAlbumMeta> albums;
};

TEST_F(AlbumListTest, TheMainStoryListsItsStoryTracksOnlyAndASingleAlbumWhatItNames) {
    // Every track is unlocked so that a track missing from the list was left out by the album and
    // not by its lock.
    for (const SongMeta::Item& item : songs->Items()) TrackUnlockStorage(save).Unlock(item.address, 0b1);
    SelectController::CurrentAlbumIndex() = 0;
    OpenList();
    EXPECT_EQ(Listed(), std::vector<std::string>{"s/stair"});

    SelectController::CurrentAlbumIndex() = 1;
    // Changing the index does not rebuild an open list; the refresh does, and the frames after it
    // let its work finish.
    List()->RefreshList();
    Frames(30);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"s/loose", "s/copper"}));
}

// The locked wheel's entry shows each collaboration fragment once it is collected, and drops its lock sign only
// when all three are in.
TEST_F(SelectSceneTest, TheLockedWheelsRowShowsTheCollectedFragments) {
    TrackUnlockStorage(save).Unlock("s/tone", 0b1);
    DictStorage dict(save);
    // The first and third fragments are set and the second is left out. With this gap a row that
    // merely counted fragments would light marks 0 and 1 and fail, where the right marks are 0 and
    // 2.
    dict.SetFragmentCollabA(1);
    dict.SetFragmentCollabC(1);
    OpenList();
    // Finds the row by the entry bound to it and not by position. Rows are recycled, so null and
    // inactive ones are passed over, and the search is repeated after a refresh because the same
    // row object may then show another entry. Returns null when no active row shows the wheel.
    const auto wheelRow = [this]() -> SongItemController* {
        RecyclingList* rows = List()->list.TryGet();
        for (size_t i = 0; rows && i < rows->RowCount(); ++i) {
            Object* row = rows->RowAt(i);
            auto* item = row && row->ActiveInHierarchy() ? row->GetComponent<SongItemController>() : nullptr;
            if (item && item->metaItem && item->metaItem->address == "lock_wheelof4tune") return item;
        }
        return nullptr;
    };
    SongItemController* row = wheelRow();
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->fragmentMarks[0]->ActiveSelf());
    EXPECT_FALSE(row->fragmentMarks[1]->ActiveSelf());
    EXPECT_TRUE(row->fragmentMarks[2]->ActiveSelf());
    EXPECT_EQ(row->lockSign->color.a, 1.0f);

    dict.SetFragmentCollabB(1);
    List()->RefreshList();
    Frames(30);
    row = wheelRow();
    ASSERT_NE(row, nullptr);
    for (const Ref<Object>& mark : row->fragmentMarks) EXPECT_TRUE(mark->ActiveSelf());
    // The sign is hidden by its alpha and not by switching its object off, so the colour is what
    // has to be read.
    EXPECT_EQ(row->lockSign->color.a, 0.0f);
    // A track's own row shows none of them.
    RecyclingList* rows = List()->list.TryGet();
    for (size_t i = 0; i < rows->RowCount(); ++i) {
        auto* item = rows->RowAt(i) ? rows->RowAt(i)->GetComponent<SongItemController>() : nullptr;
        if (!item || !item->metaItem || item->metaItem->address != "s/tone") continue;
        for (const Ref<Object>& mark : item->fragmentMarks) EXPECT_FALSE(mark->ActiveSelf());
    }
}

// The event mode's first ready signal takes the prepare panel into the play once, and is cleared on the way.
TEST_F(SelectSceneTest, TheEventReadySignalEntersThePlayOnceAndIsCleared) {
    TrackUnlockStorage(save).Unlock("s/tone", 0b1);
    OpenList();
    PrepareController* prepare = Prepare();
    ASSERT_NE(prepare, nullptr);
    prepare->QEBEnterGameScene(false);
    Frames(2);
    EXPECT_EQ(host->GetWorld().Scenes().Find("GamePlay"), nullptr) << "a signal turned off leads nowhere";

    int raised = 0;
    // The counter is added before the panel starts to listen, so it hears the signal too. It adds
    // 1 only for a change to true; the change back to false, made while the signal is being
    // handled, adds 0, which is why the total stays at 1.
    const int counter = Info().OnQEBReady1Changed.Add([&raised](bool on) { raised += on ? 1 : 0; });
    prepare->ListenForEventReady();
    Info().SetQEBReady1(true);
    // No frame has run since the signal was set: the panel's listener clears it within the call to
    // SetQEBReady1.
    EXPECT_FALSE(Info().QEBReady1());
    ASSERT_TRUE(FramesUntil([this] { return host->GetWorld().Scenes().Find("GamePlay") != nullptr; }, 1.0 / 60, 30));
    EXPECT_EQ(raised, 1);
    // Info() outlives the test while the listener holds a reference to the local counter, so it
    // has to be removed before the function returns.
    Info().OnQEBReady1Changed.Remove(counter);
    Info().SetQEBReady1(false);
}

// The story link of an album enters its side chapter only when the story catalogue holds that chapter.
TEST_F(AlbumListTest, TheStoryLinkEntersOnlyASideChapterTheStoryHolds) {
    const std::shared_ptr<void> story = MakeSideChapterStory("side_letters");
    std::vector<std::string> entered;
    ports->enterChapter = [&entered](const std::string& key) { entered.push_back(key); };
    // A reference into the table the port points to. Edits made through it are seen by the next
    // ToStory call, with no refresh needed.
    ArrangedAlbum& singles = albums->arrangedAlbums[1];
    singles.hasSideChapters = true;
    TrackUnlockStorage(save).Unlock("s/loose", 0b1);
    SelectController::CurrentAlbumIndex() = 1;
    OpenList();
    // The same album is pressed with three ids in turn, and only the last is a chapter of the
    // story made above. The exact comparison after the loop therefore shows both that the earlier
    // ids led nowhere and that the last one entered once.
    for (const char* id : {"side_gone", "", "side_letters"}) {
        singles.SideChaptersId = id;
        List()->ToStory();
    }
    EXPECT_EQ(entered, std::vector<std::string>{"side_letters"});
    // The hook refers to a local vector, so it is taken down before that vector goes out of scope.
    ports->enterChapter = nullptr;
}

TEST_F(SelectSceneTest, ShareKeepsOnePictureOfTheResultAPressAndSaysWhereOrWhyNot) {
    ManualCalendar calendar(1700000000000);
    // The log writes to a folder of this test, under a fixed calendar. Its file is read back below
    // to count the shares it recorded.
    logs::UserLog behaviour(root_ / "log", calendar, "http://127.0.0.1:9", {});
    TrackUnlockStorage(save).Unlock("s/tone", 0b11);
    Info().SetSelectedTrackAndChart("s/tone", 0);
    auto record = std::make_shared<BestScoreItem>();
    record->chartAddress = "s/tone/detected";
    record->decrypted = 3;
    record->score = 900000;
    record->flags = BestScoreItem::FLAG_CLR;
    Info().activeMarkItem = record;
    const auto folder = root_ / "pictures";
    // The pointer is converted to the interface type first, so that the service is handed over as
    // a ShareSheet and not as the folder version.
    host->GetWorld().SetService(std::shared_ptr<ShareSheet>(std::make_shared<FolderShareSheet>(folder)));
    handover::UIManager::startOverridePN = std::pair{0, 3};
    host->GetWorld().Scenes().Load("Scenes/UI");
    ASSERT_TRUE(FramesUntil([this] { return Result() && Result()->NoticesDone(); }));
    // Gives an empty string when there are no dialogs, when the confirm dialog is closed or when
    // it has no body. The waits below can thus use one value both for "a notice is open" and for
    // "it has gone".
    const auto dialogBody = [] {
        ui::Dialogs* dialogs = ui::Dialogs::Instance();
        const bool open = dialogs && dialogs->confirm.root && dialogs->confirm.root->ActiveInHierarchy();
        return open && dialogs->confirm.body ? dialogs->confirm.body->Text() : std::string();
    };

    // Two presses before the next frame is drawn make one picture: the screen as drawn, at its size.
    zv::Button* share = ButtonAt("Result", "Share");
    ASSERT_NE(share, nullptr);
    share->Press();
    share->Press();
    ASSERT_TRUE(FramesUntil([&] { return !dialogBody().empty(); }));
    EXPECT_NE(dialogBody().find("result_share_kept"), std::string::npos) << dialogBody();
    const auto picture = ReadWholeFile(folder / "zorvane-0001.png");
    ASSERT_TRUE(picture);
    // In a PNG file an 8-byte signature is followed by the header chunk's 4-byte length and 4-byte
    // type, so the width is at byte 16 and the height at byte 20. More than 24 bytes means both
    // can be read within bounds.
    ASSERT_GT(picture->size(), 24u);
    // Byte 0 of the signature is not a letter; the three letters follow it at positions 1 to 3.
    EXPECT_EQ(picture->substr(1, 3), "PNG");
    // PNG stores its integers with the highest byte first. Bytes 0, 0, 5, 0 give 5 after the third
    // step and 5 * 256 + 0 = 1280 after the fourth. The cast to uint8_t keeps a byte of 0x80 or
    // more from being sign-extended and setting the higher bits.
    const auto bigEndian = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | uint8_t((*picture)[at + i]);
        return v;
    };
    EXPECT_EQ(bigEndian(16), uint32_t(kWidth));
    EXPECT_EQ(bigEndian(20), uint32_t(kHeight));
    EXPECT_FALSE(std::filesystem::exists(folder / "zorvane-0002.png"));
    const auto lines = ReadWholeFile(behaviour.FilePath()).value_or("");
    size_t shares = 0;
    // The search includes the quotes, so it finds the whole word as a value or key in the log and
    // not a longer name that contains it. Starting again at at + 1 keeps the loop from finding the
    // same place for ever.
    for (size_t at = lines.find("\"share\""); at != std::string::npos; at = lines.find("\"share\"", at + 1)) ++shares;
    EXPECT_EQ(shares, 1u) << lines;
    ASSERT_TRUE(CloseDialog());
    // The old notice has to be gone before the next press. Otherwise the wait for a non-empty body
    // would be satisfied at once by the first picture's text.
    ASSERT_TRUE(FramesUntil([&] { return dialogBody().empty(); }));

    // The next press keeps a second picture beside the first.
    share->Press();
    ASSERT_TRUE(FramesUntil([&] { return !dialogBody().empty(); }));
    EXPECT_TRUE(std::filesystem::exists(folder / "zorvane-0002.png"));
    EXPECT_EQ(ReadWholeFile(folder / "zorvane-0001.png"), picture) << "an earlier picture is never written over";
    ASSERT_TRUE(CloseDialog());
    ASSERT_TRUE(FramesUntil([&] { return dialogBody().empty(); }));

    // A folder that cannot be made: the player is told, and the result stays usable.
    ASSERT_FALSE(WriteFileDurably(root_ / "blocked", "a file where the folder would go"));
    // A regular file already stands at this path, so a folder of that name cannot be created.
    // Replacing the service while the result is open works because the press uses the sheet
    // registered at that moment.
    host->GetWorld().SetService(std::shared_ptr<ShareSheet>(std::make_shared<FolderShareSheet>(root_ / "blocked")));
    share->Press();
    ASSERT_TRUE(FramesUntil([&] { return !dialogBody().empty(); }));
    EXPECT_NE(dialogBody().find("result_share_failed"), std::string::npos) << dialogBody();
    ASSERT_TRUE(CloseDialog());
    EXPECT_TRUE(share->Interactable());
}

TEST_F(SelectSceneTest, TheResultsScoreEndsBeforeTheGradesGlowBegins) {
    TrackUnlockStorage(save).Unlock("s/tone", 0b11);
    Info().SetSelectedTrackAndChart("s/tone", 0);
    auto record = std::make_shared<BestScoreItem>();
    record->chartAddress = "s/tone/detected";
    record->score = 998808;
    Info().activeMarkItem = record;
    handover::UIManager::startOverridePN = std::pair{0, 3};
    host->GetWorld().Scenes().Load("Scenes/UI");
    ASSERT_TRUE(FramesUntil([this] { return Result() && Result()->NoticesDone(); }));
    Object* score = Panel("Result")->FindChild("Score");
    Object* grade = Panel("Result")->FindChild("Grade");
    ASSERT_TRUE(score && grade);
    // WorldCorners fills four corners, with 0 at the lower left and 2 at the upper right. So
    // g[2].x - g[0].x is the grade's width, and s[2].x is the score's right edge.
    glm::vec3 s[4], g[4];
    score->GetComponent<RectTransform>()->WorldCorners(s);
    grade->GetComponent<RectTransform>()->WorldCorners(g);
    auto* plate = grade->GetComponent<kit::PanelShape>();
    ASSERT_NE(plate, nullptr);
    // Canvas units to world units, from the grade's own box.
    const float unit = (g[2].x - g[0].x) / grade->GetComponent<RectTransform>()->sizeDelta.x;
    // The glow reaches out beyond the grade's box, so its left edge is the box's left edge less
    // the scaled reach. If a box 200 units wide spans 4 in the world, one unit is 0.02 and a reach
    // of 30 takes 0.6 off.
    EXPECT_LT(s[2].x, g[0].x - plate->look.glowReach * unit) << "the score's box reaches under the grade's glow";
}

class BackgroundOrderTest : public SelectSceneTest {
protected:
    void SetUp() override {
        // Each track gets a product of its own, and the background follows from the product, so
        // the three loads ask for different pictures and the key on screen tells which one won.
        for (const auto& [id, product] : {std::pair{"ten", 41}, std::pair{"eleven", 42}, std::pair{"thirteen", 49}}) {
            SongMeta::Item item = Track(id, id, {{EDifficulty::Detected, 1}});
            item.trackType = TrackType::PaidSideStoryAlbum;
            item.fromProductType = EProduct(product);
            extraTracks.push_back(item);
        }
        SelectSceneTest::SetUp();
    }
};

TEST_F(BackgroundOrderTest, OnlyTheLatestOfThreeLoadsInOneFrameEndsOnScreen) {
    TrackUnlockStorage(save).Unlock("s/tone", 0b1);
    OpenList();
    SelectController& list = *List();
    // The opening list changes its background too. That change has to end first, or it would run
    // into the three requests below.
    ASSERT_TRUE(FramesUntil([&] { return !list.IsChangingBackground(); }));
    // The three calls are made with no frame between them, so each newer request arrives before
    // the one before it has been shown.
    for (const char* address : {"s/ten", "s/eleven", "s/thirteen"}) list.UpdateTrackBackground(songs->Track(address));
    ASSERT_TRUE(FramesUntil([&] { return !list.IsChangingBackground(); }));
    // Extra frames after the change has ended, so that a load finishing late would have time to
    // replace the picture and be caught.
    Frames(20);
    EXPECT_EQ(list.BackgroundShownFor(), "s/thirteen");
    EXPECT_EQ(list.BackgroundKey(), "illust/side13");
    Image* current = list.currentBackground.TryGet();
    ASSERT_TRUE(current && current->sprite);
    // A full alpha and a switched-off loading image mean that the fade has run to its end and has
    // not stopped between two pictures.
    EXPECT_EQ(current->color.a, 1.0f);
    EXPECT_FALSE(list.loadingBackground->GetObject().ActiveSelf());
    // The same three again, with the last one's picture already loaded: still the last one wins.
    for (const char* address : {"s/thirteen", "s/ten", "s/eleven"}) list.UpdateTrackBackground(songs->Track(address));
    ASSERT_TRUE(FramesUntil([&] { return !list.IsChangingBackground(); }));
    Frames(20);
    EXPECT_EQ(list.BackgroundKey(), "illust/side11");
}

TEST_F(SelectSceneTest, ACourseThatListsATrackTwiceEndsAfterItsLastPlay) {
    TrackUnlockStorage(save).Unlock("s/tone", 0b11);
    GlobalStaticInfo::IsChallengeScene = true;
    // The two lists are read in parallel by place: "s/tone" at difficulty 0, "s/copper" at 0, then
    // "s/tone" at 1. A search by address would find the first "s/tone" both times and never reach
    // the end.
    GlobalStaticInfo::ChallengeItemList = {"s/tone", "s/copper", "s/tone"};
    GlobalStaticInfo::ChallengeItemDifficultyList = {0, 0, 1};
    const auto play = [](const std::string& chart) {
        auto r = std::make_shared<BestScoreItem>();
        r->chartAddress = chart;
        r->score = 900000;
        r->flags = BestScoreItem::FLAG_CLR;
        return r;
    };
    // Opens the result as it stands after the given number of plays. The scores are that many
    // pointers to one record, since it is their count that gives the place in the course: 1 leads
    // on to place 1, "s/copper", and 3 equals the length of the list, so nothing follows.
    const auto openResult = [&](size_t finished, const std::string& track, int chart) {
        GlobalStaticInfo::ChallengeScores.assign(finished, play(track + "/detected"));
        Info().SetSelectedTrackAndChart(track, chart);
        Info().activeMarkItem = GlobalStaticInfo::ChallengeScores.back();
        handover::UIManager::startOverridePN = std::pair{0, 3};
        host->GetWorld().Scenes().Load("Scenes/UI");
        ASSERT_TRUE(FramesUntil([this] { return Result() && Result()->Opened(); }));
    };
    // After the first "s/tone" the course goes on to its second place, not back to the first.
    openResult(1, "s/tone", 0);
    Result()->ChallengeNextSongClick();
    EXPECT_EQ(Info().SelectedTrackAndChart().first, "s/copper");
    Result()->ChallengeNextSongClick();  // a second call only silences the music
    EXPECT_EQ(Info().SelectedTrackAndChart().first, "s/copper");
    // After the second "s/tone" the course is over: the settlement, with the selection left as it is.
    openResult(3, "s/tone", 1);
    Result()->ChallengeNextSongClick();
    EXPECT_EQ(Info().SelectedTrackAndChart().first, "s/tone");
    EXPECT_EQ(Info().SelectedTrackAndChart().second, 1);
    EXPECT_FALSE(Panel("Prepare")->ActiveInHierarchy());
    // The course's state is static and would turn the result scenes of later tests into course
    // results.
    GlobalStaticInfo::IsChallengeScene = false;
    GlobalStaticInfo::ChallengeItemList.clear();
    GlobalStaticInfo::ChallengeItemDifficultyList.clear();
    GlobalStaticInfo::ChallengeScores.clear();
}

TEST_F(SelectSceneTest, TheResultsPagesStartWhereThePlayerKeepsThemAndSnapToTheNearest) {
    // The choice has to be stored before the scene loads, because the pages take their starting
    // position from it when the result opens.
    prefs->SetInt("global_early_late_display_result", 2);
    Info().SetSelectedTrackAndChart("s/tone", 0);
    auto record = std::make_shared<BestScoreItem>();
    record->chartAddress = "s/tone/detected";
    // Of the 5 decrypted notes 2 are early and none is marked late, which leaves the 3 shown as
    // "+3" on the second page. The single late received note is the 1 on the third.
    record->decrypted = 5;
    record->decryptedEarly = 2;
    record->receivedLate = 1;
    record->received = 1;
    Info().activeMarkItem = record;
    handover::UIManager::startOverridePN = std::pair{0, 3};
    host->GetWorld().Scenes().Load("Scenes/UI");
    ASSERT_TRUE(FramesUntil([this] { return Result() && Result()->Opened(); }));
    Frames(5);
    Object* area = Panel("Result")->Find("Counts/Pages");
    ASSERT_TRUE(area);
    auto& pages = *area->GetComponent<ResultSlidable>();
    EXPECT_FLOAT_EQ(pages.HorizontalNormalizedPosition(), 0.0f) << "the stored choice: page 1";
    EXPECT_EQ(pages.groups[0]->alpha, 1.0f);
    // A page fades with its distance from the scroll position and reaches zero at 0.4. The pages
    // lie a third apart, so the second has 1 - 0.333 / 0.4, about 0.17, while the third, at 0.667,
    // would be negative and is held at 0.
    EXPECT_NEAR(pages.groups[1]->alpha, 1.0f - 0.333f / 0.4f, 1e-4f);
    EXPECT_EQ(pages.groups[2]->alpha, 0.0f);
    EXPECT_EQ(Result()->decPlusP2->Text(), "+3");
    EXPECT_EQ(Result()->lateP3->Text(), "1");
    // Let go halfway between pages 2 and 3: it settles on page 2, the first whose window holds it.
    pages.SetHorizontalNormalizedPosition(0.5f);
    Frames(120);
    // Pages 2 and 3 rest at 1/3 and 2/3, both 1/6 away from 0.5, so the tie goes to the lower
    // page. The tolerance allows for a movement that comes close to its goal without landing on it
    // exactly.
    EXPECT_NEAR(pages.HorizontalNormalizedPosition(), 1.0f / 3.0f, 0.002f);
    EXPECT_NEAR(pages.pointers[1]->color.a, 1.0f, 0.05f);
    EXPECT_NEAR(pages.pointers[0]->color.a, 0.2f, 0.01f) << "a pointer never fades below a fifth";
}

class CvResultTest : public SelectSceneTest {
protected:
    void SetUp() override {
        extraTracks.push_back(Track("cyberneticvampire", "CV", {{EDifficulty::Detected, 9}}));
        SelectSceneTest::SetUp();
    }
    // The notes of the last play are static, so they are set back here even when a test has
    // stopped halfway.
    void TearDown() override {
        GameControl::lastSpecialNotes = {};
        SelectSceneTest::TearDown();
    }
};

// A play of the CV track with its special notes cannot be retried from the result; without them, or on another
// track, the retry opens with the other buttons.
TEST_F(CvResultTest, TheRetryStaysShutAfterAPlayWithTheSpecialCvNotes) {
    struct Case {
        const char* track;
        bool cvNotes;
        bool retry;
    };
    // The retry is shut only when both conditions hold, the track and the flag. The second case
    // drops the flag and the third changes the track, so a rule that looked at one of them alone
    // would fail.
    for (const Case c : {Case{"s/cyberneticvampire", true, false}, Case{"s/cyberneticvampire", false, true},
                         Case{"s/tone", true, true}}) {
        SCOPED_TRACE(std::string(c.track) + (c.cvNotes ? " with CV notes" : " without"));
        TrackUnlockStorage(save).Unlock(c.track, 0b1);
        GameControl::lastSpecialNotes.AllowCVNotes = c.cvNotes;
        Info().SetSelectedTrackAndChart(c.track, 0);
        auto record = std::make_shared<BestScoreItem>();
        record->chartAddress = std::string(c.track) + "/detected";
        record->decrypted = 3;
        record->score = 900000;
        record->flags = BestScoreItem::FLAG_CLR;
        Info().activeMarkItem = record;
        handover::UIManager::startOverridePN = std::pair{0, 3};
        host->GetWorld().Scenes().Load("Scenes/UI");
        ASSERT_TRUE(FramesUntil([this] { return Result() && Result()->NoticesDone(); }));
        // This is the control for the next check: with Next open, the buttons have been enabled,
        // so a shut Retry is the rule at work and not a panel that is still waiting.
        EXPECT_TRUE(ButtonAt("Result", "Next")->Interactable());
        EXPECT_EQ(ButtonAt("Result", "Retry")->Interactable(), c.retry);
    }
}

class IntroVideoTest : public SelectSceneTest {
protected:
    void SetUp() override {
        extraTracks.push_back(Track("zozuv", "Zozuv", {{EDifficulty::Detected, 6}}));
        SelectSceneTest::SetUp();
    }
    // An entry in extraTracks only puts the track in the catalogue. The chart and the music have
    // to be in the pack as well, or the prepare panel could not go on to the play scene.
    std::vector<std::pair<std::string, std::string>> PackEntries() override {
        auto entries = SelectSceneTest::PackEntries();
        entries.push_back({"s/zozuv/detected", kToneChart});
        entries.push_back({"s/zozuv/music", SilentWav(3.0)});
        return entries;
    }
};

TEST_F(IntroVideoTest, WithTheIntroVideoOnThePanelWaitsForTheVideoThenShowsTheTrackAndLoads) {
    TrackUnlockStorage(save).Unlock("s/zozuv", 0b1);
    // Has to be set before the scene loads, since the panel settles NeedCheck as it opens.
    Info().Reappearance = true;
    Info().SetSelectedTrackAndChart("s/zozuv", 0);
    handover::UIManager::startOverridePN = std::pair{2, 4};
    host->GetWorld().Scenes().Load("Scenes/UI");
    ASSERT_TRUE(FramesUntil([this] { return Prepare() && Panel("Prepare")->ActiveInHierarchy(); }));
    PrepareController& prepare = *Prepare();
    EXPECT_TRUE(prepare.NeedCheck);
    Frames(3);
    EXPECT_FALSE(prepare.Loading()) << "the load waits for the animation";
    // The enter clip asks for the video, whose clip loads it; without one the animation shows the track.
    ASSERT_TRUE(FramesUntil([&] { return prepare.animator->IsInState("MetaShow"); }));
    // The load may begin only once the animator has reached MetaShow, so the two waits stand in
    // this order after the check that nothing was loading earlier.
    ASSERT_TRUE(FramesUntil([&] { return prepare.Loading(); }));
    EXPECT_TRUE(FramesUntil([this] { return host->GetWorld().Scenes().Find("GamePlay") != nullptr; }));
    Info().Reappearance = false;
}

TEST_F(IntroVideoTest, WithTheIntroVideoOffTheLoadStartsAtOnce) {
    TrackUnlockStorage(save).Unlock("s/zozuv", 0b1);
    Info().Reappearance = false;
    Info().SetSelectedTrackAndChart("s/zozuv", 0);
    handover::UIManager::startOverridePN = std::pair{2, 4};
    host->GetWorld().Scenes().Load("Scenes/UI");
    ASSERT_TRUE(FramesUntil([this] { return Prepare() && Panel("Prepare")->ActiveInHierarchy(); }));
    EXPECT_FALSE(Prepare()->NeedCheck);
    // Read as soon as the panel is active, with no further wait: without the video nothing holds
    // the load back.
    EXPECT_TRUE(Prepare()->Loading());
}

TEST_F(SelectSceneTest, TheChapterBarStartsAtTheBaselineAndFillsAfterThePayOut) {
    const std::shared_ptr<void> story = MakeOneChapterStory("main01");
    // The stored exploration is 180 and the queued baseline 50, so the result has to show 180 - 50
    // = "+130".
    StoryExplorationStorage(save).UpsertExplore("main01", 180);
    TheQueuedRewards().chapter = "main01";
    TheQueuedRewards().oldExploration = 50;
    Info().SetSelectedTrackAndChart("s/tone", 0);
    auto record = std::make_shared<BestScoreItem>();
    record->chartAddress = "s/tone/detected";
    record->score = 950000;
    record->flags = BestScoreItem::FLAG_CLR;
    Info().activeMarkItem = record;
    handover::UIManager::startOverridePN = std::pair{0, 3};
    host->GetWorld().Scenes().Load("Scenes/UI");
    // Waits for Opened and not for NoticesDone: the bar has to be read while it still stands at
    // the baseline, before the pay out moves it.
    ASSERT_TRUE(FramesUntil([this] { return Result() && Result()->Opened(); }));
    Frames(2);
    ResultController& result = *Result();
    EXPECT_EQ(result.explorationDelta->Text(), "+130");
    ASSERT_TRUE(result.newRewardBar);
    EXPECT_TRUE(result.newRewardBar->GetObject().ActiveInHierarchy());
    const float before = result.newRewardBar->barFill->fillAmount;
    ASSERT_TRUE(FramesUntil([&] { return result.NoticesDone(); }));
    EXPECT_NE(result.newRewardBar->barFill->fillAmount, before) << "the bar moved on to the stored exploration";
    // The queue is shared between tests, so whatever is left of the chapter and its baseline is
    // cleared.
    TheQueuedRewards() = {};
}

class CarnivalListTest : public SelectSceneTest {
protected:
    void SetUp() override {
        extraTracks.push_back(Track("chaos", "Chaos Engine", {{EDifficulty::Detected, 5}, {EDifficulty::Chaotic, 15}}));
        SelectSceneTest::SetUp();
    }
    // The signal is shared state too; left on, it would put the lists of later tests into carnival
    // mode.
    void TearDown() override {
        Info().carnivalSignal = ECarnivalSignal::None;
        SelectSceneTest::TearDown();
    }
};

TEST_F(CarnivalListTest, TheCarnivalListsChaoticChartsAndTakesTheRetryPriceOnce) {
    TrackUnlockStorage(save).Unlock("s/chaos", 0b1);
    TrackUnlockStorage(save).Unlock("s/tone", 0b1);
    DictStorage(save).SetDataParticle(1500);
    // The wallet is a local and the port holds only its address, so the port is set back to null
    // before the test returns.
    PlayerHelper wallet(save, nullptr, nullptr);
    ports->player = &wallet;
    Info().carnivalSignal = ECarnivalSignal::Reentrance;
    OpenList();
    SelectController& list = *List();
    ASSERT_EQ(list.Count(), 1) << "only tracks with a Chaotic chart";
    EXPECT_EQ(list.selectedAddress, "s/chaos");
    EXPECT_EQ(list.ActiveDifficulty(), EDifficulty::Chaotic);
    // Bit 4, 0x10, stands for Chaotic. The track was unlocked with 0b1 alone, so the carnival list
    // itself adds the bit and the stored unlock need not have it.
    EXPECT_EQ(list.MaskOf("s/chaos") & 0x10, 0x10) << "every unlocked track has the Chaotic bit";
    EXPECT_TRUE(list.carnivalInfo->ActiveSelf());
    EXPECT_EQ(list.coinText->Text(), "1000");
    ButtonAt("List", "Start")->Press();
    ButtonAt("List", "Start")->Press();
    // 1500 less the shown price of 1000 leaves 500.
    EXPECT_EQ(DictStorage(save).DataParticle(), 500) << "one price for two presses";
    ports->player = nullptr;
}

TEST_F(CarnivalListTest, ACarnivalRetryWithoutThePriceIsRefusedAndTheStartStaysAvailable) {
    TrackUnlockStorage(save).Unlock("s/chaos", 0b1);
    // With this story viewed the price on the button is 100, where the test above, without it,
    // shows 1000. The balance of 99 set next is then short by exactly one.
    StoryUnlockStorage(save).View("4-S4");
    DictStorage(save).SetDataParticle(99);
    Info().carnivalSignal = ECarnivalSignal::Reentrance;
    OpenList();
    SelectController& list = *List();
    EXPECT_EQ(list.coinText->Text(), "100");
    ButtonAt("List", "Start")->Press();
    // The refusal has to leave _started unset, because a set flag would make later presses do
    // nothing even once the player has the price.
    EXPECT_FALSE(list._started);
    EXPECT_TRUE(FramesUntil([this] { return CloseDialog(); })) << "the cannot-exchange notice";
    EXPECT_EQ(DictStorage(save).DataParticle(), 99);
}

}  // namespace
}  // namespace zv::front::testing
