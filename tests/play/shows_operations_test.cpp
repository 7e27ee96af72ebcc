// The show operations on a small headless world: portraits in and out, blinking groups, the frame flips of the
// VODEDADAVUZ finale, the ZOZUV cross-fades and the observatory's spoken lines.
#include "engine/host/host.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "play/shows/show_timeline.h"
#include "play/shows/shows.h"
#include "ui/common/ui_text.h"

#include <gtest/gtest.h>

namespace zv::shows {
namespace {

// Builds one scene with a canvas, the timeline manager and all five shows on a single root object.
// The tests hang pictures and labels on the manager, call a cue method directly and let the manual
// clock run, so no track, chart or audio is involved. Each test gets a new fixture and with it a
// new host.
class ShowOperations : public ::testing::Test {
protected:
    void SetUp() override {
        HostOptions options;
        options.offscreen = true;
        options.manualClock = true;
        options.graphics = false;
        options.width = 320;
        options.height = 180;
        std::string error;
        host = Host::Create(options, error);
        ASSERT_TRUE(host) << error;
        // The builder fills the raw pointers of the fixture, so the scene has to be loaded before
        // a test may use them.
        host->GetWorld().Scenes().Define("ShowTest", [this](Scene& scene) {
            root = &scene.CreateRoot("Show");
            root->AddComponent<Canvas>();
            manager = &root->AddComponent<GameShowTimelineManager>();
            w4t = &root->AddComponent<WheelOf4TuneShow>();
            aby = &root->AddComponent<ZavarozizeShow>();
            lox = &root->AddComponent<VODEDADAVUZShow>();
            zozuv = &root->AddComponent<ZOZUVShow>();
            obs = &root->AddComponent<ObservatoryShow>();
        });
        host->GetWorld().Scenes().Load("ShowTest");
        // One frame lets the loaded scene start before a test touches it.
        Run(0.02);
    }

    Image& AddImage(const char* name, float alpha) {
        Object& object = root->AddChild(name);
        object.AddComponent<RectTransform>();
        auto& image = object.AddComponent<Image>();
        image.color.a = alpha;
        return image;
    }
    Label& AddLabel(const char* name) {
        Object& object = root->AddChild(name);
        object.AddComponent<RectTransform>();
        return object.AddComponent<Label>();
    }
    void Run(double seconds) {
        // Steps of 0.02 s add up with rounding errors; the small margin keeps a sum just short of
        // the end from adding a frame. 0.7 s is 35 frames.
        for (double t = 0.0; t < seconds - 1e-9; t += 0.02) host->Frame(0.02);
    }

    std::unique_ptr<Host> host;
    // These point into the host's world and are valid only as long as the host and its scene live.
    Object* root = nullptr;
    GameShowTimelineManager* manager = nullptr;
    WheelOf4TuneShow* w4t = nullptr;
    ZavarozizeShow* aby = nullptr;
    VODEDADAVUZShow* lox = nullptr;
    ZOZUVShow* zozuv = nullptr;
    ObservatoryShow* obs = nullptr;
};

TEST_F(ShowOperations, PortraitsComeAndGoAndOnlyOneToFourExist) {
    Image* portraits[4];
    for (int i = 0; i < 4; ++i) portraits[i] = &AddImage("Portrait", 0.0f);
    manager->W4tCharacter1 = portraits[0];
    manager->W4tCharacter2 = portraits[1];
    manager->W4tCharacter3 = portraits[2];
    manager->W4tCharacter4 = portraits[3];
    // Portraits are numbered from 1, so 0 and 5 lie just outside on either side.
    w4t->Show_Character(0);
    w4t->Show_Character(5);
    Run(0.7);
    for (Image* p : portraits) EXPECT_EQ(p->color.a, 0.0f) << "an out-of-range portrait changes nothing";
    w4t->Show_Character(2);
    Run(0.7);
    EXPECT_FLOAT_EQ(portraits[1]->color.a, 1.0f);
    // The tween list uses the portrait's number, 2, while the local array counts from 0 and has
    // the same portrait at 1.
    EXPECT_TRUE(w4t->ShowCharactersTweenList[2].IsActive()) << "the bobbing starts when the fade ends";
    // Taken just after the fade, as the base from which the bobbing has to rise.
    const float y0 = portraits[1]->GetObject().GetComponent<RectTransform>()->anchoredPosition.y;
    Run(1.0);
    EXPECT_GT(portraits[1]->GetObject().GetComponent<RectTransform>()->anchoredPosition.y, y0);
    w4t->Hide_Character(2);
    Run(0.7);
    EXPECT_FLOAT_EQ(portraits[1]->color.a, 0.0f);
    EXPECT_FALSE(w4t->ShowCharactersTweenList[2].IsActive());
    // A start at 0.3 tells the two behaviours apart: a fade from the current value could not be
    // above 0.9 two frames later.
    portraits[2]->color.a = 0.3f;
    w4t->Hide_Character(3);  // never shown: fades from 1 and finds the slot empty
    host->Frame(0.02);
    host->Frame(0.02);
    EXPECT_GT(portraits[2]->color.a, 0.9f);
    Run(0.7);
    EXPECT_FLOAT_EQ(portraits[2]->color.a, 0.0f);
}

TEST_F(ShowOperations, BlinkingEndsWithTheGroupsHidden) {
    Object& score = AddImage("Score", 1.0f).GetObject();
    Object& level = AddImage("Level", 1.0f).GetObject();
    manager->Score = {&score};
    manager->DiffInfo = {&level};
    aby->Event_1_HideUIs();
    host->Frame(0.02);
    EXPECT_FALSE(score.ActiveSelf()) << "step 0 hides";
    Run(0.12);
    EXPECT_TRUE(score.ActiveSelf()) << "step 1 shows";
    // Long enough for the blinking to run out. Both groups must then be off, although the score
    // was on a moment ago.
    Run(5.5);
    EXPECT_FALSE(score.ActiveSelf());
    EXPECT_FALSE(level.ActiveSelf());
}

TEST_F(ShowOperations, TheFinaleFlipsTheFramesOncePerStone) {
    // An even and an odd number are needed: from a visible frame, four flips end visible and five
    // end hidden.
    for (int stones : {4, 5}) {
        Object& frame = AddImage("Frame", 1.0f).GetObject();
        manager->Frames = {&frame};
        // Without this the second round would also count the four stones of the first, nine flips
        // in place of five.
        manager->Lox_Stones.clear();
        for (int i = 0; i < stones; ++i) manager->Lox_Stones.push_back(&AddImage("Stone", 0.0f));
        lox->Show_0148();
        Run(0.5);
        EXPECT_EQ(frame.ActiveSelf(), stones % 2 == 0) << stones << " stones";
        for (const Ref<Image>& stone : manager->Lox_Stones) EXPECT_FLOAT_EQ(stone.TryGet()->color.a, 1.0f);
    }
}

TEST_F(ShowOperations, TwoCrossFadesOfALayerAlternateItsPictures) {
    Image& bg = AddImage("ZOZUV_BG", 1.0f);
    manager->ZOZUV_BG = &bg;
    // Prepares the hidden second picture that the cross-fades swap with the first.
    zozuv->DefaultBGShow();
    ASSERT_TRUE(zozuv->BG_nextImage);
    // Kept as a plain pointer because the fade below makes this picture the current one, and
    // BG_nextImage can no longer be relied on to name it.
    Image* twin = zozuv->BG_nextImage.TryGet();
    EXPECT_NE(twin, &bg);
    EXPECT_FALSE(twin->GetObject().ActiveSelf());
    zozuv->Show_0013();
    Run(3.2);
    EXPECT_EQ(zozuv->BG_currentImage.TryGet(), twin) << "the picture shown is now the current one";
    EXPECT_FALSE(bg.GetObject().ActiveSelf());
    EXPECT_FLOAT_EQ(twin->color.a, 1.0f);
    zozuv->Show_0055();
    Run(1.2);
    // The second fade returns to the original picture, so two pictures serve any number of changes
    // as long as both roles are swapped each time.
    EXPECT_EQ(zozuv->BG_currentImage.TryGet(), &bg);
    EXPECT_TRUE(bg.GetObject().ActiveSelf());
    EXPECT_FALSE(twin->GetObject().ActiveSelf());
    zozuv->Show_0145();  // with nothing endless to stop, only the colours
    Run(1.2);
    EXPECT_TRUE(zozuv->CacheTween.empty());
    EXPECT_FLOAT_EQ(bg.color.a, 1.0f);
}

TEST_F(ShowOperations, SpokenLinesTypeBalancedAndReplaceEachOther) {
    Label& speaker = AddLabel("Speaker");
    Label& line = AddLabel("StoryText");
    manager->Speaker = &speaker;
    manager->StoryText = &line;
    // The lookup is shared by the whole process, so the end of the test sets it back to null. Keys
    // it does not know, such as "none", give an empty text.
    ui::SetTextLookup([](std::string_view key) -> std::string {
        if (key == "who") return "Keeper";
        if (key == "rich") return "ab<b>cd</b>ef";
        return "";
    });
    obs->Stroy("who", "none", 1.0f, 0.2f);
    host->Frame(0.02);
    EXPECT_EQ(speaker.Text(), "Keeper:");
    EXPECT_EQ(line.Text(), "");
    // 1.2 s covers both durations passed in, 1.0 and 0.2.
    Run(1.2);
    EXPECT_EQ(speaker.Text(), "") << "a line with nothing to type waits and fades the speaker";
    obs->Stroy("who", "rich", 0.6f, 1.0f);  // six visible characters, one each 0.1 s
    // Three letters are due after 0.3 s. Tags cost no time, so the third letter is the c inside
    // the bold part.
    Run(0.3);
    EXPECT_EQ(line.Text(), "ab<b>c</b>") << "a tag opened in the prefix is closed";
    obs->Stroy("who", "rich", 0.6f, 1.0f);  // a new line replaces the running one at once
    host->Frame(0.02);
    EXPECT_EQ(line.Text(), "a");
    // The empty line had faded the speaker, so a new line has to bring its alpha back.
    EXPECT_FLOAT_EQ(speaker.color.a, 0.7f);
    // By now the 0.6 s of typing are over but the 1.0 s after them are not, so the full line still
    // stands.
    Run(0.8);
    EXPECT_EQ(line.Text(), "ab<b>cd</b>ef");
    ui::SetTextLookup(nullptr);
}

}  // namespace
}  // namespace zv::shows
