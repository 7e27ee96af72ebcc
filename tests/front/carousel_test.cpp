// The album carousel built as the selection scene builds it, on a headless host: the arrows and the two strips'
// flights, a drag that cuts a flight short, the page fade, and the hand-over to the track list.
#include <gtest/gtest.h>

#include "content/catalogue/arranged_album_meta.h"
#include "content/catalogue/song_meta.h"
#include "core/handover/global_static_info.h"
#include "core/handover/screen_handover.h"
#include "engine/host/host.h"
#include "engine/platform/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "front/menu/album_carousel_layout.h"
#include "front/menu/album_selector.h"
#include "front/menu/paged_scroll.h"
#include "ui/common/ui_text.h"
#include "ui/widgets/node.h"

namespace zv {
namespace {

// Each test drives one AlbumSelector on its own host, where time passes only through Frame calls
// of this step. SetUp builds the tracks, the albums and the handover state first and loads the
// scene last, so the carousel finds them when it is built. The tests put the selector in a
// position by writing currentAlbumIndex or the strip's anchoredPosition directly, call one of its
// methods, and read the fields back, either at once or after FlyToRest has let the flight land.
// TearDown drops the host before the process-wide text lookup.
constexpr double kFrame = 1.0 / 60;

SongMeta::Item Song(const char* address, TrackType type) {
    SongMeta::Item item;
    item.address = address;
    item.trackType = type;
    return item;
}

ArrangedAlbum Album(const char* id, ArrangedAlbumType type) {
    ArrangedAlbum album;
    album.scopedId = id;
    album.type = type;
    return album;
}

class Carousel : public ::testing::Test {
protected:
    void SetUp() override {
        // Neither this nor the album list is passed to the carousel builder; the fixture only
        // keeps both alive for the length of the test.
        songs_ = std::make_unique<SongMeta>(
            std::vector<SongMeta::Item>{Song("s/a", TrackType::FreeMainStoryAlbum), Song("s/single", TrackType::PaidSingle),
                                        Song("s/level", TrackType::FreeLevelSingle)},
            true);
        // Positions in this list are the indices the tests use: mainStory 0, single 1, level 2,
        // pureAlbumDimensionLab 3.
        albums_ = std::make_unique<ArrangedAlbumMeta>(
            std::vector<ArrangedAlbum>{Album("mainStory", ArrangedAlbumType::MainStoryAlbum),
                                       Album("single", ArrangedAlbumType::SingleAlbum),
                                       Album("level", ArrangedAlbumType::LevelAlbum),
                                       Album("pureAlbumDimensionLab", ArrangedAlbumType::SingleAlbum)},
            true);
        ASSERT_TRUE(info_.OnEnable());
        ui::SetTextLookup([](std::string_view) { return std::string(); });
        // Has to be set before the scene loads: the carousel opens on this id, which is index 1 in
        // the list above.
        AlbumSelector::InitAlbumScopedId = "single";
        HostOptions options;
        options.graphics = false;
        options.manualClock = true;
        std::string error;
        host_ = Host::Create(options, error);
        ASSERT_TRUE(host_) << error;
        host_->GetWorld().Scenes().Define("Carousel", [this](Scene& scene) {
            Object& root = scene.CreateRoot("Canvas");
            // The scene owns the selector, so this pointer is good only until host_ is reset.
            selector_ = &BuildAlbumCarousel(kit::MakeCanvas(root), nullptr);
        });
        host_->GetWorld().Scenes().Load("Carousel");
        // The builder fills selector_, so the scene gets two frames before the pointer is checked.
        Frames(2);
        ASSERT_TRUE(selector_);
    }
    void TearDown() override {
        host_.reset();
        ui::SetTextLookup(nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) host_->Frame(kFrame);
    }
    void FlyToRest() {
        // Gives up after 120 frames, two seconds of game time, and does not report it; callers
        // check the index afterwards to know that the flight landed.
        for (int i = 0; i < 120 && selector_->Flying(); ++i) host_->Frame(kFrame);
    }

    // Members are destroyed in reverse order, so the host declared below goes before the data its
    // scene was built on.
    std::unique_ptr<SongMeta> songs_;
    std::unique_ptr<ArrangedAlbumMeta> albums_;
    GlobalStaticInfo info_;
    std::unique_ptr<Host> host_;
    AlbumSelector* selector_ = nullptr;
};

TEST_F(Carousel, OpensOnTheNamedAlbumAndTheArrowsStopAtTheEnds) {
    EXPECT_EQ(selector_->currentAlbumIndex, 1);
    selector_->PressRightButton();
    EXPECT_TRUE(selector_->Flying());
    selector_->PressRightButton();  // refused while flying
    // Still 1 and not 2: the second press did not add to the flight, which therefore lands on 1 +
    // 1 = 2.
    EXPECT_EQ(selector_->indexDelta, 1);
    FlyToRest();
    EXPECT_EQ(selector_->currentAlbumIndex, 2);
    // Jumps to the last of the four albums without a flight; a right press there must start
    // nothing, and so must a left press at 0.
    selector_->currentAlbumIndex = 3;
    selector_->PressRightButton();
    EXPECT_FALSE(selector_->Flying());
    selector_->currentAlbumIndex = 0;
    selector_->PressLeftButton();
    EXPECT_FALSE(selector_->Flying());
}

TEST_F(Carousel, LogoSwipesAreCutToTheAlbumsAndAZeroFlightStillLights) {
    LogoVirtualScorllRect& logo = *selector_->logoVirtualScorllRect;
    selector_->currentAlbumIndex = 2;  // second-to-last
    // Five pages are asked for from index 2, but only one album lies to the right, so the delta is
    // cut to 3 - 2 = 1.
    logo._flyTo(5);
    EXPECT_TRUE(logo.isFlying);
    EXPECT_EQ(selector_->indexDelta, 1);
    FlyToRest();
    EXPECT_EQ(selector_->currentAlbumIndex, 3);
    selector_->currentAlbumIndex = 0;
    // From index 0 nothing lies to the left, so -3 is cut to 0. The flight starts all the same,
    // with the light animation at time 0, and lands where it began.
    logo._flyTo(-3);
    EXPECT_TRUE(logo.isFlying);
    EXPECT_EQ(selector_->indexDelta, 0);
    EXPECT_FLOAT_EQ(selector_->lightAnimationTime, 0.0f);
    FlyToRest();
    EXPECT_EQ(selector_->currentAlbumIndex, 0);
}

TEST_F(Carousel, ADragCutsAFlightShortOnlyPastHalfAPage) {
    EXPECT_TRUE(selector_->TryFlyBySlide(1));
    const float width = selector_->width;
    // Moving on to the next album shifts the strip to negative x. The position is written by hand
    // and no frame runs before the checks, so the flight cannot move it in between.
    selector_->frontObjectParent->anchoredPosition.x = -0.4f * width;
    EXPECT_FALSE(selector_->TryCorrupt().first);
    EXPECT_TRUE(selector_->Flying());
    selector_->frontObjectParent->anchoredPosition.x = -0.6f * width;
    const auto [ok, from] = selector_->TryCorrupt();
    EXPECT_TRUE(ok);
    // The same place measured from the new page: the strip was 0.6 of a width past album 1, which
    // is 0.4 short of album 2, so x goes from -0.6 to +0.4 widths as the index goes from 1 to 2.
    EXPECT_FLOAT_EQ(from, 0.4f * width);
    EXPECT_EQ(selector_->currentAlbumIndex, 2);
    EXPECT_FALSE(selector_->Flying());
}

TEST_F(Carousel, PagesHalfwayShowHalfEachAndNoDimensionButton) {
    selector_->currentAlbumIndex = 2;
    selector_->frontObjectParent->anchoredPosition.x = -0.5f * selector_->width;  // between 2 and 3
    // Called directly, so the alphas follow from the position just written without running a
    // frame.
    selector_->UpdateScrollObjectsAlpha();
    auto alpha = [&](int i) { return selector_->albums[size_t(i)].frontObject->GetComponent<CanvasGroup>()->alpha; };
    // The strip stands at page 2.5. Pages 2 and 3 are each half a page away and get 0.5; page 1 is
    // 1.5 pages away and gets 0.
    EXPECT_FLOAT_EQ(alpha(2), 0.5f);
    EXPECT_FLOAT_EQ(alpha(3), 0.5f);
    EXPECT_FLOAT_EQ(alpha(1), 0.0f);
    // Also holds when the carousel has no such button.
    EXPECT_FALSE(selector_->dimensionLabButton && selector_->dimensionLabButton->ActiveSelf());
}

TEST_F(Carousel, EnteringTheTrackListSetsTheSelection) {
    selector_->LoadAlbumScene();
    EXPECT_EQ(info_.selectedArrangedAlbum, std::optional<std::string>("single"));
    EXPECT_EQ(info_.selectTrackArrangedAlbumType, int(ArrangedAlbumType::SingleAlbum));
    EXPECT_EQ(handover::SelectController::currentAlbumIndex, 1);
    EXPECT_EQ(AlbumSelector::InitAlbumScopedId, "single");
    EXPECT_EQ(selector_->SelectedAddress(), "s/single");  // nothing stored for the album: its first track

    selector_->PressRightButton();
    selector_->LoadAllTrackScene();  // ignored during a flight
    // Still the 1 left by LoadAlbumScene, which shows that the call during the flight wrote
    // nothing here.
    EXPECT_EQ(handover::SelectController::currentAlbumIndex, 1);
    FlyToRest();
    selector_->LoadAllTrackScene();
    EXPECT_EQ(info_.selectedArrangedAlbum, std::optional<std::string>("level"));
    EXPECT_EQ(info_.selectTrackArrangedAlbumType, int(ArrangedAlbumType::AllAlbum));
    // The list of all tracks belongs to no single album, so the index is -1, while
    // selectedArrangedAlbum still names the album the carousel stands on.
    EXPECT_EQ(handover::SelectController::currentAlbumIndex, -1);
    EXPECT_EQ(AlbumSelector::InitAlbumScopedId, "single");
}

TEST_F(Carousel, TheFollowingPreviewTakesUpEachNewSelection) {
    // Matches the selection the carousel opens with, so the routine has nothing to take up until
    // the stored choice changes.
    AlbumSelector::currentPreviewTrackId = "s/single";
    selector_->StartRoutine(selector_->HandlePreview());
    Frames(30);
    EXPECT_EQ(AlbumSelector::currentPreviewTrackId, "s/single");  // nothing changed yet
    // The key ends in the id of the open album. Writing it stands for a new choice, which the
    // routine must notice by itself within the next 60 frames, one second.
    host_->GetWorld().Service<Preferences>().SetString("last_select_in_arranged_album_single", "s/level");
    Frames(60);
    EXPECT_EQ(AlbumSelector::currentPreviewTrackId, "s/level");
}

}  // namespace
}  // namespace zv
