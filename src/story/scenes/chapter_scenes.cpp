/*
 * Builds the object trees of the chapter selection, the chapter map, the exploration rewards and
 * the two story players. Each builder makes a canvas, puts a GameRoad for navigation on it, and
 * hands pointers to the widgets it makes to a controller component on the same object, which fills
 * and drives them. Apart from the rewards, the builders make only a frame at once and leave the
 * rest to a closure that runs when the story catalogue is ready. The closures therefore hold
 * copies of pointers and of the StoryWorld, since the builder's locals are gone by then. The story
 * players wait a second time, for their scripts.
 */
#include "story/scenes/chapter_scenes.h"

#include "base/log.h"
#include "core/save/save_state.h"
#include "engine/assets/assets.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/pointer.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/soft_mask.h"
#include "story/chapters/chapter_map.h"
#include "story/chapters/chapter_select.h"
#include "story/chapters/exploration_view.h"
#include "story/chapters/song_panel.h"
#include "story/chapters/story_catalogue.h"
#include "story/player/scripter.h"
#include "story/player/story_hand_over.h"
#include "story/player/story_scene.h"
#include "story/player/story_scene_layout.h"
#include "story/scenes/game_road.h"
#include "story/scenes/story_end_wiring.h"
#include "story/scenes/story_scripts.h"
#include "story/widgets/addressed_picture.h"
#include "ui/widgets/cover_art.h"
#include "ui/widgets/difficulty_item.h"
#include "ui/widgets/icon_shape.h"
#include "ui/widgets/node.h"
#include "ui/widgets/theme.h"

namespace zv::story {

namespace {

using namespace kit;
using kit::Button;

// Builds the scene's content once the story catalogue is there; the content comes from the content packs.
class WhenCatalogueReady : public ComponentOf<WhenCatalogueReady> {
public:
    // Set by the builder right after AddComponent and run when the catalogue is ready. Whatever it
    // captures must still be alive then, possibly many frames after the builder returned.
    std::function<void()> build;
    void Start() override { StartRoutine(Run()); }

private:
    Routine Run() {
        EnsureStoryCatalogue(GetWorld());
        co_await Until(&StoryCatalogueReady);
        // The closure is moved into the routine's own frame, so it stays alive through its own
        // call and its captures are released when the routine ends. An empty one is skipped,
        // because calling an empty std::function throws.
        std::function<void()> now = std::move(build);
        if (now) now();
    }
};

// Swipes over the chapter pages.
class PagesDrag : public ComponentOf<PagesDrag>, public DragHandler {
public:
    StoryChapterSelector* selector = nullptr;
    void OnBeginDrag(PointerEvent&) override {}
    void OnDrag(PointerEvent& event) override {
        const Canvas* canvas = GetObject().GetComponentInParent<Canvas>();
        // Pointer movement comes in screen pixels while the pages are laid out in canvas units, so
        // a move of 30 at a scale of 1.5 drags the pages by 20. Without a canvas, or with a scale
        // of zero or less, the scale counts as 1, which also rules out a division by zero.
        const float scale = canvas && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1.0f;
        if (selector) selector->Drag(event.delta.x / scale);
    }
    void OnEndDrag(PointerEvent&) override {
        if (selector) selector->EndDrag();
    }
};

// Adds the back button and the title that the chapter selection and the chapter map share. The
// title node is returned so that a caller can resize it or keep its label for later text.
Node Header(Node root, const std::string& titleKey, GameRoad& road, const char* back) {
    GameRoad* via = &road;
    // Copied into a string that the click handler owns, so the handler does not depend on how long
    // the caller's character pointer stays valid. The handler is tied to the road through Watch
    // because it uses the road by pointer.
    std::string target = back;
    root.Add("Back", IconButton{.icon = Icon::Back, .anchor = Anchor::TopLeft, .offset = {48, -32},
                                .size = {112, 112}, .framed = false})
        .OnClick(road.Watch(), [via, target] { via->GoTo(target); });
    return root.Add("Title", Text{.text = titleKey, .anchor = Anchor::TopLeft, .offset = {176, -32},
                                  .size = {1100, 112}, .type = theme::kTypeTitle, .upper = true, .tracking = 0.08f});
}

Label* LabelOf(Node node) { return node.Get().GetComponent<Label>(); }

// Fills both output parameters, so it has to run before a closure copies them: copied earlier, the
// road would still be null and the world still empty.
void WithRoad(Object& root, GameRoad*& road, StoryWorld& world) {
    road = &root.AddComponent<GameRoad>();
    world = StoryWorldOf(root.GetWorld());
}

}  // namespace

// ---- Chapter selection ----------------------------------------------------------------------------------------

void BuildStoryChapterSelect(Scene& scene) {
    // Shows the backdrop, title and back button at once, so the player can leave while the
    // catalogue is still loading. Everything that depends on the list of chapters is made in the
    // closure.
    Object& canvasObject = scene.CreateRoot("StoryChapterSelect");
    Node root = MakeCanvas(canvasObject);
    root.Add("Backdrop", Backdrop{});
    GameRoad* road = nullptr;
    StoryWorld world;
    WithRoad(canvasObject, road, world);
    Header(root, "story_chapter_select_title", *road, "Scenes/Menu");
    Object* rootObject = &canvasObject;
    // Captures by value on purpose: road and world are locals of this function, and references to
    // them would dangle by the time the closure runs. The Node is made anew from the root object
    // for the same reason.
    canvasObject.AddComponent<WhenCatalogueReady>().build = [rootObject, road, world] {
        Node root(*rootObject);
        StoryChapterSelector& selector = rootObject->AddComponent<StoryChapterSelector>();
        selector.save = world.save;
        selector.road = road;
        selector.preferences = world.preferences;
        selector.rewards = world.rewards;
        // Must come before the loops below, which make one background, one page and one logo chip
        // for each entry. With no entries the loops do nothing and the rest of the scene is still
        // built.
        selector.MakeEntries();
        // Behind the pages, each chapter's wide backdrop drifts at a fifth of the pages' speed.
        Node backgrounds = root.Add("Backgrounds", Box{.anchor = Anchor::Fill});
        backgrounds.Rect().Stretch();
        selector.backgrounds = &backgrounds.Get();
        Node pages = root.Add("Pages", Box{.anchor = Anchor::Fill});
        pages.Rect().Stretch();
        selector.pages = &pages.Get();
        for (std::size_t i = 0; i < selector.Entries().size(); ++i) {
            // A reference, not a copy: the background, page and lock pointers set further down
            // have to land in the selector's own entry.
            ChapterEntry& entry = selector.Entries()[i];
            Node back = backgrounds.Add("Background " + entry.chapterKey,
                                        Box{.anchor = Anchor::Centre, .size = {3840, 1440}});
            Image& backImage = back.Get().AddComponent<Image>();
            // Fully transparent at the start, so that no plain white rectangle covers the scene
            // before a picture is there. It is also left out of pointer hits, being decoration
            // only.
            backImage.color = Color{1, 1, 1, 0};
            backImage.raycastTarget = false;
            auto& backPicture = back.Get().AddComponent<AddressedPicture>();
            backPicture.key = "chapter/" + entry.chapterKey + "/background";
            backPicture.shownColor = Color{0.55f, 0.55f, 0.6f, 1};  // dimmed, so the page and panel read over it
            entry.background = &back.Get();
            Node page = pages.Add("Page " + entry.chapterKey, Box{.anchor = Anchor::Centre, .size = {2560, 1440}});
            Node art = page.Add("Front", Box{.anchor = Anchor::Left, .offset = {180, 40}, .size = {1360, 765}});
            // A drawn cover stands under the real front picture, so the page is not blank while
            // that picture is absent. Odd chapters take the blue pair of colours and even ones the
            // violet pair; the last value also differs by page, being 17, 48 and 79 for the first
            // three.
            art.Get().AddComponent<CoverArt>().look = {theme::Rgb(i % 2 ? 0x2FB5E0 : 0x7A3CF0),
                                                       theme::Rgb(i % 2 ? 0x1A2A6A : 0x2A1A5A),
                                                       static_cast<uint32_t>(17 + 31 * i)};
            // A child of the drawn cover, stretched over it, so once visible it hides the cover
            // completely. Like the backgrounds it starts transparent.
            Node picture = art.Add("Picture", Box{.anchor = Anchor::Fill});
            picture.Rect().Stretch();
            Image& frontImage = picture.Get().AddComponent<Image>();
            frontImage.color = Color{1, 1, 1, 0};
            frontImage.raycastTarget = false;
            picture.Get().AddComponent<AddressedPicture>().key = "chapter/" + entry.chapterKey + "/front";
            // Pads the index to two digits: 3 gives "03" and 12 gives "12". Counting starts at
            // zero, so the first page reads "00".
            page.Add("Number", Figure{.value = (i < 10 ? "0" : "") + std::to_string(i), .anchor = Anchor::Left,
                                      .offset = {260, 380}, .size = {300, 160}, .type = theme::kTypeHero,
                                      .color = theme::kText.WithAlpha(0.85f), .align = Align::Left});
            // Each page gets a lock panel, whether or not its chapter is open; this code does not
            // decide which. The selector receives the panel and its empty label through the entry.
            Node lock = page.Add("Lock", Panel{.anchor = Anchor::Left, .offset = {340, 40}, .size = {1000, 220}});
            Node lockIcon = lock.Add("Mark", Box{.anchor = Anchor::Left, .offset = {48, 0}, .size = {72, 72}});
            auto& icon = lockIcon.Get().AddComponent<IconShape>();
            icon.icon = Icon::Close;
            icon.color = theme::kDimText;
            Node lockText = lock.Add("Text", Text{.raw = "", .anchor = Anchor::Left, .offset = {160, 0},
                                                  .size = {800, 160}, .type = theme::kTypeBody, .prose = true});
            entry.page = &page.Get();
            entry.lock = &lock.Get();
            entry.lockText = LabelOf(lockText);
        }
        // The light beams at the page edges, swept open when a flight starts.
        for (int side = 0; side < 2; ++side) {
            // The two beams stand on the edges of the front picture: it begins at 180 and is 1360
            // wide, so the right edge is at 1540. Moving or resizing the picture means changing
            // these offsets too. With a height of 0 and no opacity they are invisible at first.
            Node light = root.Add(side == 0 ? "LightLeft" : "LightRight",
                                  Box{.anchor = Anchor::Left, .offset = {side == 0 ? 180.0f : 1540.0f, 40}, .size = {10, 0}});
            Image& beam = light.Get().AddComponent<Image>();
            beam.color = theme::kCyan.WithAlpha(0);
            beam.raycastTarget = false;
            selector.lights[side] = &light.Get();
        }
        // A transparent image whose purpose is to catch drags over the pages. It is added after
        // the pages, to lie over them, and before the panel and the buttons, so that those lie
        // over it and still get their own taps.
        Node swipe = root.Add("Swipe", Box{.anchor = Anchor::Fill});
        // The inset of 1040 keeps the swipe area off the info panel, which takes 920 plus its
        // margin of 80, and leaves 40 to spare.
        swipe.Rect().Stretch(0, 200, 1040, 180);
        swipe.Get().AddComponent<Image>().color = Color{0, 0, 0, 0};
        swipe.Get().AddComponent<PagesDrag>().selector = &selector;
        // The chosen chapter's panel.
        Node info = root.Add("Info", Panel{.anchor = Anchor::Right, .offset = {-80, 40}, .size = {920, 900}});
        // Unlike the page pictures, this one gets no key here, because the logo depends on the
        // chapter that is chosen. The selector is handed the object and can set the key from
        // there.
        Node fullLogo = info.Add("ChapterLogo", Box{.anchor = Anchor::TopRight, .offset = {-48, -40}, .size = {128, 128}});
        Image& fullLogoImage = fullLogo.Get().AddComponent<Image>();
        fullLogoImage.color = Color{1, 1, 1, 0};
        fullLogoImage.raycastTarget = false;
        fullLogo.Get().AddComponent<AddressedPicture>();
        selector.chapterFullLogo = &fullLogo.Get();
        // This label and the others in the panel start empty, since no chapter is chosen at this
        // point; the selector keeps their pointers to write into.
        selector.titleText = LabelOf(info.Add("ChapterTitle", Text{.raw = "", .anchor = Anchor::TopLeft,
                                                                   .offset = {56, -56}, .size = {700, 96},
                                                                   .type = theme::kTypeTitle, .bold = true}));
        selector.summaryText = LabelOf(info.Add("Summary", Text{.raw = "", .anchor = Anchor::TopLeft,
                                                                .offset = {56, -170}, .size = {800, 280},
                                                                .type = theme::kTypeBody, .color = theme::kDimText,
                                                                .prose = true}));
        info.Add("ExploredCaption", Caption{.text = "story_chapter_explored", .anchor = Anchor::TopLeft,
                                            .offset = {56, -480}, .size = {400, 40}});
        selector.progressText = LabelOf(info.Add("Explored", Figure{.value = "", .anchor = Anchor::TopLeft,
                                                                    .offset = {56, -520}, .size = {500, 110},
                                                                    .type = theme::kTypeTitle, .color = theme::kCyan,
                                                                    .align = Align::Left}));
        info.Add("StoriesCaption", Caption{.text = "story_chapter_stories", .anchor = Anchor::TopLeft,
                                           .offset = {56, -650}, .size = {300, 40}});
        selector.unlockedStoryText = LabelOf(info.Add("Stories", Figure{.value = "", .anchor = Anchor::TopLeft,
                                                                        .offset = {56, -690}, .size = {300, 96},
                                                                        .type = theme::kTypeBody, .align = Align::Left}));
        // The caption and the count share one parent, so the selector can reach the whole track
        // block through a single object instead of handling the two separately.
        Node tracks = info.Add("Tracks", Box{.anchor = Anchor::TopLeft, .offset = {440, -650}, .size = {400, 140}});
        tracks.Add("TracksCaption", Caption{.text = "story_chapter_tracks", .anchor = Anchor::TopLeft,
                                            .size = {300, 40}});
        selector.unlockedTrackText = LabelOf(tracks.Add("Count", Figure{.value = "", .anchor = Anchor::TopLeft,
                                                                        .offset = {0, -40}, .size = {300, 96},
                                                                        .type = theme::kTypeBody,
                                                                        .align = Align::Left}));
        selector.trackUnlockModule = &tracks.Get();
        StoryChapterSelector* self = &selector;
        ButtonNode enter = root.Add("Enter", PrimaryButton{.text = "story_chapter_enter", .anchor = Anchor::BottomRight,
                                                           .offset = {-80, 72}, .size = {620, 128},
                                                           .type = theme::kTypeBody});
        enter.OnClick(selector, &StoryChapterSelector::Enter);
        selector.enterButton = &enter.Widget();
        // The arrows sit near the left and right edges of the front picture, inside the swipe
        // area. They are added after it, so a tap on them is not taken as the start of a swipe.
        root.Add("Left", IconButton{.icon = Icon::Back, .anchor = Anchor::Left, .offset = {40, 40}})
            .OnClick(selector, &StoryChapterSelector::PressLeftButton);
        ButtonNode right = root.Add("Right", IconButton{.icon = Icon::Play, .anchor = Anchor::Left,
                                                         .offset = {1500, 40}});
        right.OnClick(selector, &StoryChapterSelector::PressRightButton);
        // The logo strip: one chip per chapter.
        Node strip = root.Add("Logos", Row{.anchor = Anchor::BottomLeft, .offset = {220, 88}, .gap = theme::kGap});
        for (std::size_t i = 0; i < selector.Entries().size(); ++i) {
            // A fresh constant for each turn of the loop, captured by value below, so each chip
            // flies to its own chapter rather than to wherever the counter ended.
            const int index = static_cast<int>(i);
            // The chip carries the chapter's index, except that the entry whose full name is
            // "PUPA" shows "P" instead of a number.
            ButtonNode chip = strip.Add("Logo " + std::to_string(i),
                                        Button{.raw = selector.Entries()[i].fullName == "PUPA" ? "P" : std::to_string(i),
                                               .size = {112, 112}});
            chip.OnClick(selector.Watch(), [self, index] { self->FlyTo(index); });
            // Pushed in the order of the entries, so logos[i] belongs to Entries()[i]. Skipping or
            // reordering a chip would break that match.
            selector.logos.push_back(chip.TextLabel());
        }
        (void)self;
    };
}

// ---- Chapter map ------------------------------------------------------------------------------------------------

namespace {

// A panel over the map, on a shade that dims the map behind it.
Node OverMap(Node root, const char* name, glm::vec2 size, Ref<Object>& group) {
    // The shade fills the screen and the panel is its child. The caller's group is set to the
    // shade rather than the panel, so switching the group on or off takes the dimming and the
    // panel together; the returned node is the panel, for adding contents.
    Node shade = root.Add(name, Box{.anchor = Anchor::Fill});
    shade.Rect().Stretch();
    Image& dim = shade.Get().AddComponent<Image>();
    dim.color = theme::kInk.WithAlpha(0.72f);
    group = &shade.Get();
    return shade.Add("Panel", Panel{.anchor = Anchor::Right, .offset = {-80, -40}, .size = size,
                                    .look = PanelLook{.fill = {theme::kPanelHigh, theme::kPanel}}});
}

// Makes the panel for one story of the map. Its labels are empty because the same panel serves
// whichever story is picked, and both buttons call straight into the map.
void BuildStoryPanel(Node root, StoryChapterMap& map) {
    Node panel = OverMap(root, "StoryPanel", {980, 980}, map.storyPanel);
    map.storyKey = LabelOf(panel.Add("Key", Figure{.value = "", .anchor = Anchor::TopLeft, .offset = {56, -48},
                                                   .size = {400, 110}, .type = theme::kTypeHero,
                                                   .color = theme::kCyan, .align = Align::Left}));
    map.storyTitle = LabelOf(panel.Add("StoryTitle", Text{.raw = "", .anchor = Anchor::TopLeft, .offset = {56, -180},
                                                          .size = {860, 96}, .type = theme::kTypeTitle, .bold = true}));
    map.storyIntroduction = LabelOf(panel.Add("Introduction", Text{.raw = "", .anchor = Anchor::TopLeft,
                                                                   .offset = {56, -300}, .size = {860, 420},
                                                                   .type = theme::kTypeBody,
                                                                   .color = theme::kDimText, .prose = true}));
    panel.Add("Close", Button{.text = "ui_button_back", .anchor = Anchor::BottomLeft, .offset = {56, 56},
                              .size = {300, 128}})
        .OnClick(map, &StoryChapterMap::DownBack);
    panel.Add("Read", PrimaryButton{.text = "story_read", .anchor = Anchor::BottomRight, .offset = {-56, 56},
                                    .size = {500, 128}, .type = theme::kTypeBody})
        .OnClick(map, &StoryChapterMap::ReadStory);
}

// Makes the panel for one song and splits the work between two components: the song panel owns the
// labels, the tabs and the start button's action, while closing goes through the map, as it does
// for the story panel. Both must exist before this is called.
void BuildSongPanel(Node root, StoryChapterMap& map, StorySongPanel& songs) {
    Node panel = OverMap(root, "SongPanel", {1320, 1080}, map.songPanelObject);
    map.songPanel = &songs;
    Node cover = panel.Add("Cover", Box{.anchor = Anchor::TopLeft, .offset = {56, -56}, .size = {480, 480}});
    cover.Get().AddComponent<CoverArt>().look = {theme::Rgb(0xF07A6E), theme::Rgb(0x3F8FA8), 11};
    songs.cover = &cover.Get();
    songs.titleText = LabelOf(panel.Add("SongTitle", Text{.raw = "", .anchor = Anchor::TopLeft, .offset = {584, -56},
                                                          .size = {680, 96}, .type = theme::kTypeTitle, .bold = true}));
    songs.musicianText = LabelOf(panel.Add("Musician", Text{.raw = "", .anchor = Anchor::TopLeft,
                                                            .offset = {584, -150}, .size = {680, 56},
                                                            .color = theme::kDimText, .prose = true}));
    panel.Add("BpmCaption", Caption{.text = "story_song_bpm", .anchor = Anchor::TopLeft, .offset = {584, -240},
                                    .size = {200, 40}});
    songs.bpmText = LabelOf(panel.Add("Bpm", Text{.raw = "", .anchor = Anchor::TopLeft, .offset = {584, -280},
                                                  .size = {300, 64}, .type = theme::kTypeBody}));
    songs.commentsText = LabelOf(panel.Add("Comments", Text{.raw = "", .anchor = Anchor::TopLeft,
                                                            .offset = {584, -360}, .size = {680, 64},
                                                            .color = theme::kDimText, .prose = true}));
    Node best = panel.Add("Best", Panel{.anchor = Anchor::TopLeft, .offset = {584, -440}, .size = {680, 180}});
    best.Add("Caption", Caption{.text = "story_song_best", .anchor = Anchor::TopLeft, .offset = {40, -24}, .size = {300, 40}});
    // Seven zeros keep the score's place filled before a result is written; the grade beside it
    // starts empty.
    songs.scoreText = LabelOf(best.Add("Score", Figure{.value = "0000000", .anchor = Anchor::BottomLeft,
                                                       .offset = {40, 16}, .size = {440, 110},
                                                       .type = theme::kTypeHero, .align = Align::Left}));
    songs.gradeText = LabelOf(best.Add("Grade", Figure{.value = "", .anchor = Anchor::BottomRight, .offset = {-40, 24},
                                                       .size = {200, 80}, .type = theme::kTypeTitle,
                                                       .color = theme::kGold}));
    Node tabs = panel.Add("Difficulties", Row{.anchor = Anchor::TopLeft, .offset = {56, -680}, .gap = 24});
    StorySongPanel* self = &songs;
    // The tab's place, its difficulty and the number its click reports are all the same d, from 0
    // to 2. The click captures d by value, so the three tabs report 0, 1 and 2 and not the
    // counter's final value.
    for (int d = 0; d < 3; ++d) {
        DifficultyItemControl& tab = tabs.Add("Difficulty " + std::to_string(d),
                                              DifficultyTab{.difficulty = d, .size = {384, 136}});
        songs.tabs[d] = &tab;
        // A tab may have no button, in which case it is still stored and shown but gets no click.
        // The connection is tied to the song panel, because the handler calls it through a bare
        // pointer.
        if (tab.button) tab.button->onClick.Connect(songs.Watch(), [self, d] { self->DifficultyClick(d); });
    }
    panel.Add("Close", Button{.text = "ui_button_back", .anchor = Anchor::BottomLeft, .offset = {56, 56},
                              .size = {300, 128}})
        .OnClick(map, &StoryChapterMap::DownBack);
    ButtonNode start = panel.Add("Start", PrimaryButton{.text = "story_song_start", .anchor = Anchor::BottomRight,
                                                        .offset = {-56, 56}, .size = {620, 128},
                                                        .type = theme::kTypeBody});
    start.OnClick(songs, &StorySongPanel::StartClick);
    songs.startButton = &start.Widget();
}

}  // namespace

// Makes the backdrop, the empty scrolling area and the header at once, then adds the map component
// and the rest when the catalogue is ready. The objects made early reach the closure as pointers.
void BuildStoryChapter(Scene& scene) {
    Object& canvasObject = scene.CreateRoot("StoryChapter");
    Node root = MakeCanvas(canvasObject);
    root.Add("Backdrop", Backdrop{});
    GameRoad* road = nullptr;
    StoryWorld world;
    // Has to come before the header and the closure below, as both use the road.
    WithRoad(canvasObject, road, world);
    // The chapter's backdrop, wider than the screen, drifting as the map scrolls.
    Node backdrop = root.Add("ChapterBackground", Box{.anchor = Anchor::Centre, .size = {3840, 1440}});
    Image& backdropImage = backdrop.Get().AddComponent<Image>();
    backdropImage.color = Color{1, 1, 1, 0};
    backdropImage.raycastTarget = false;
    // No key is set, since the picture depends on the chapter shown; the map gets the object in
    // the closure. At 3840 against the 2560 of the map's contents, the backdrop has 640 to spare
    // on each side for drifting.
    backdrop.Get().AddComponent<AddressedPicture>().shownColor = Color{0.62f, 0.62f, 0.68f, 1};
    Object* backdropObject = &backdrop.Get();
    // A side chapter's tiles float over a picture of their own.
    Node floating = root.Add("Floater", Box{.anchor = Anchor::Centre, .offset = {0, -60}, .size = {900, 900}});
    Image& floatingImage = floating.Get().AddComponent<Image>();
    floatingImage.color = Color{1, 1, 1, 0};
    floatingImage.raycastTarget = false;
    // Pictures of any proportions go into this square box of 900, so the image keeps its own shape
    // instead of being stretched to a square.
    floatingImage.preserveAspect = true;
    floating.Get().AddComponent<AddressedPicture>().shownColor = Color{1, 1, 1, 0.55f};
    // Hidden from the start, because only a side chapter uses it; the map holds the pointer and
    // can switch it on.
    floating.Get().SetActive(false);
    Object* floaterObject = &floating.Get();
    // The map: a scrolled plane of tiles.
    Node viewport = root.Add("Map", Box{.anchor = Anchor::Fill});
    // The inset of 180 keeps the map clear of the header row, and the contents' height of 1260 is
    // what remains of 1440. The two numbers belong together.
    viewport.Rect().Stretch(0, 0, 0, 180);
    // Invisible, but it gives the viewport a surface for the pointer, so a drag that starts
    // between tiles can still scroll the map.
    viewport.Get().AddComponent<Image>().color = Color{0, 0, 0, 0};
    viewport.Get().AddComponent<SoftMask>();
    auto& scroll = viewport.Get().AddComponent<ScrollView>();
    Node contents = viewport.Add("Contents", Box{.anchor = Anchor::TopLeft, .size = {2560, 1260}});
    // With the pivot in the top left corner, a change of the contents' size extends the plane to
    // the right and downwards, and tiles placed from that corner keep their positions.
    contents.Rect().pivot = {0, 1};
    scroll.content = contents.Get().GetComponent<RectTransform>();
    // The title has no text yet; its label is passed to the map as chapterTitle below. The header
    // comes after the viewport so that it lies over the map.
    Node title = Header(root, "", *road, "Scenes/StoryChapterSelect");
    // Narrower than the header's usual 1100: the title starts at 176 and now ends at 1076, just
    // before the chapter buttons at 1100. At full width it would reach 1276 and run under them.
    title.Rect().sizeDelta = {900, 112};
    Object* rootObject = &canvasObject;
    Object* titleObject = &title.Get();
    ScrollView* scrollView = &scroll;
    RectTransform* contentRect = contents.Get().GetComponent<RectTransform>();
    canvasObject.AddComponent<WhenCatalogueReady>().build = [rootObject, titleObject, scrollView, contentRect, road,
                                                             world, backdropObject, floaterObject] {
        Node root(*rootObject);
        // The map component is added only here, so it does not exist while the catalogue is
        // loading. All its links are filled in before SetState is called at the end.
        StoryChapterMap& map = rootObject->AddComponent<StoryChapterMap>();
        map.background = backdropObject;
        map.floater = floaterObject;
        map.save = world.save;
        map.road = road;
        map.preferences = world.preferences;
        map.rewards = world.rewards;
        map.scrollView = scrollView;
        map.contents = contentRect;
        map.chapterTitle = titleObject->GetComponent<Label>();
        // Chapter header: the series and number, the neighbours.
        Node buttons = root.Add("ChapterButtons", Row{.anchor = Anchor::TopLeft, .offset = {1100, -40}, .gap = 16});
        map.chapterButtons = &buttons.Get();
        // OnClick hands the button node back, so the widget can be taken from the same expression
        // and kept by the map.
        map.prevChapterButton = &buttons.Add("Prev", IconButton{.icon = Icon::Back, .size = {96, 96}})
                                     .OnClick(map, &StoryChapterMap::PrevChapter).Widget();
        map.chapterSeries = LabelOf(buttons.Add("Series", Caption{.raw = "", .size = {120, 40}}));
        map.chapterNo = LabelOf(buttons.Add("Number", Figure{.value = "", .size = {120, 96}, .type = theme::kTypeTitle,
                                                            .color = theme::kCyan, .align = Align::Left}));
        map.nextChapterButton = &buttons.Add("Next", IconButton{.icon = Icon::Play, .size = {96, 96}})
                                     .OnClick(map, &StoryChapterMap::NextChapter).Widget();
        // The reward bar.
        Node reward = root.Add("RewardBar", Panel{.anchor = Anchor::TopRight, .offset = {-80, -32}, .size = {860, 112}});
        reward.Add("Caption", Caption{.text = "story_exploration", .anchor = Anchor::TopLeft, .offset = {40, -12},
                                      .size = {300, 36}});
        Node track = reward.Add("Track", Box{.anchor = Anchor::BottomLeft, .offset = {40, 22}, .size = {520, 24}});
        track.Get().AddComponent<Image>().color = theme::kLine;
        Node fill = track.Add("Fill", Box{.anchor = Anchor::Fill});
        fill.Rect().Stretch();
        Image& fillImage = fill.Get().AddComponent<Image>();
        fillImage.color = theme::kCyan;
        // A filled image shows only the share given by fillAmount, so the bar keeps its full size
        // and starts empty at 0. Giving it a width instead would work against the stretch to the
        // track.
        fillImage.type = ImageType::Filled;
        fillImage.fillAmount = 0;
        map.rewardFill = &fillImage;
        map.rewardText = LabelOf(reward.Add("Level", Figure{.value = "", .anchor = Anchor::Left, .offset = {340, 12},
                                                            .size = {220, 48}, .type = theme::kTypeSmall,
                                                            .color = theme::kDimText}));
        ButtonNode explore = reward.Add("Explore", Button{.text = "story_explore", .anchor = Anchor::Right,
                                                          .offset = {-20, 0}, .size = {250, 96}});
        explore.OnClick(map, &StoryChapterMap::OpenExploration);
        map.rewardButton = &explore.Get();
        ButtonNode album = root.Add("Album", Button{.text = "story_to_album", .anchor = Anchor::BottomLeft,
                                                    .offset = {80, 48}, .size = {420, 112}});
        album.OnClick(map, &StoryChapterMap::ToAlbum);
        map.albumButton = &album.Get();
        // Placed on the root object rather than on its panel, so the component is not switched off
        // together with the panel when that is hidden. It needs its save and road before the
        // panel's buttons can be used.
        StorySongPanel& songs = rootObject->AddComponent<StorySongPanel>();
        songs.save = world.save;
        songs.road = road;
        // The two panels are built last so that their shades cover the map, the chapter buttons,
        // the reward bar and the album button.
        BuildStoryPanel(root, map);
        BuildSongPanel(root, map, songs);
        // Must stay the last step: the first state is set once the panels, labels and buttons that
        // the map points to all exist.
        map.SetState(0);
    };
}

// ---- Exploration --------------------------------------------------------------------------------------------------

void BuildStoryReward(Scene& scene) {
    // Builds the exploration scene in one go, without waiting for the catalogue. The view
    // component is added before the widgets, and each part is linked to it as soon as it is made.
    Object& canvasObject = scene.CreateRoot("StoryReward");
    Node root = MakeCanvas(canvasObject, 10);
    root.Add("Backdrop", Backdrop{});
    GameRoad* road = nullptr;
    StoryWorld world;
    WithRoad(canvasObject, road, world);
    ExploreProgressView& view = canvasObject.AddComponent<ExploreProgressView>();
    view.save = world.save;
    view.road = road;
    root.Add("Title", Text{.text = "story_exploration", .anchor = Anchor::TopLeft, .offset = {176, -32},
                           .size = {1100, 112}, .type = theme::kTypeTitle, .upper = true, .tracking = 0.08f});
    // Made by hand instead of through Header, because leaving this scene goes through the view's
    // Close and not through a fixed scene name on the road.
    root.Add("Back", IconButton{.icon = Icon::Back, .anchor = Anchor::TopLeft, .offset = {48, -32}, .size = {112, 112},
                                .framed = false})
        .OnClick(view, &ExploreProgressView::Close);
    // Figures.
    Node figures = root.Add("Figures", Row{.anchor = Anchor::TopRight, .offset = {-80, -40}, .gap = 48});
    Node left = figures.Add("Navidata", Panel{.size = {560, 150}});
    left.Add("Caption", Caption{.text = "story_navidata_left", .anchor = Anchor::TopLeft, .offset = {40, -20}, .size = {400, 40}});
    view.leftNavidata = LabelOf(left.Add("Value", Figure{.value = "0", .anchor = Anchor::BottomLeft, .offset = {40, 10},
                                                         .size = {480, 90}, .type = theme::kTypeTitle,
                                                         .color = theme::kCyan, .align = Align::Left}));
    Node depth = figures.Add("Depth", Panel{.size = {560, 150}});
    depth.Add("Caption", Caption{.text = "story_depth_chapter", .anchor = Anchor::TopLeft, .offset = {40, -20}, .size = {400, 40}});
    view.depthInChapter = LabelOf(depth.Add("Value", Figure{.value = "0", .anchor = Anchor::BottomLeft, .offset = {40, 10},
                                                            .size = {480, 90}, .type = theme::kTypeTitle,
                                                            .align = Align::Left}));
    Node total = figures.Add("Total", Panel{.size = {440, 150}});
    total.Add("Caption", Caption{.text = "story_depth_total", .anchor = Anchor::TopLeft, .offset = {40, -20}, .size = {360, 40}});
    view.totalDepth = LabelOf(total.Add("Value", Figure{.value = "0", .anchor = Anchor::BottomLeft, .offset = {40, 10},
                                                        .size = {360, 90}, .type = theme::kTypeTitle,
                                                        .color = theme::kDimText, .align = Align::Left}));
    // The ladder.
    constexpr float kBarWidth = 2240.0f;
    // The view is told the same width that the bar is built with, so positions it works out along
    // the ladder match what is drawn. Change the constant, not one of its two uses.
    view.barWidth = kBarWidth;
    Node bar = root.Add("Bar", Box{.anchor = Anchor::Centre, .offset = {0, 120}, .size = {kBarWidth, 36}});
    bar.Get().AddComponent<Image>().color = theme::kLine;
    view.bar = bar.Get().GetComponent<RectTransform>();
    // Added before the cyan fill, so the fill is drawn over it and the purple shows only where the
    // fill has not reached.
    Node boss = bar.Add("Boss", Box{.anchor = Anchor::Fill});
    boss.Rect().Stretch();
    boss.Get().AddComponent<Image>().color = theme::kPurple.WithAlpha(0.55f);
    view.bossProgress = boss.Get().GetComponent<Image>();
    Node fill = bar.Add("Fill", Box{.anchor = Anchor::Fill});
    fill.Rect().Stretch();
    Image& fillImage = fill.Get().AddComponent<Image>();
    fillImage.color = theme::kCyan;
    fillImage.type = ImageType::Filled;
    view.progressBar = &fillImage;
    Node pointer = bar.Add("Pointer", Box{.anchor = Anchor::Fill});
    // Anchored to the bar's left edge over its full height, so the second size value is added to
    // the bar's own: 36 plus 80 makes the pointer 116 tall, standing out 40 above and below.
    pointer.Rect().SetAnchors({0, 0}, {0, 1});
    pointer.Rect().sizeDelta = {8, 80};
    pointer.Get().AddComponent<Image>().color = theme::kText;
    view.pointer = pointer.Get().GetComponent<RectTransform>();
    Node denied = bar.Add("End", Box{.anchor = Anchor::Left, .size = {6, 120}});
    // The pivot on the left edge makes the marker's position the exact point where it begins, with
    // its width of 6 lying to the right of that point.
    denied.Rect().pivot = {0, 0.5f};
    denied.Get().AddComponent<Image>().color = theme::kRed;
    view.accessDeniedFrom = denied.Get().GetComponent<RectTransform>();
    // Makes one reward item of the ladder on the view's request. It captures nothing and takes the
    // bar as an argument, so it stays usable after this builder returns. Levels come in counted
    // from zero and are shown from one: level 0 is named "Level 1" and reads "LV 1".
    view.makeItem = [](Object& barObject, std::size_t level, const std::string& amount) -> Ref<Object> {
        Node bar(barObject);
        Node item = bar.Add("Level " + std::to_string(level + 1), Box{.anchor = Anchor::Left, .size = {230, 260}});
        item.Rect().pivot = {0.5f, 0.5f};
        // Level 0 sits at -160 and level 1 at -440. The rows are 280 apart and an item is 260
        // high, so neighbours on different rows do not touch even when they stand closer than an
        // item's width of 230. The x stays 0 here and is left for the view to set; the centred
        // pivot puts the item's middle on that point.
        item.Rect().anchoredPosition = {0, level % 2 == 0 ? -160.0f : -440.0f};  // neighbours alternate rows
        item.Add("Frame", Panel{.anchor = Anchor::Bottom, .size = {230, 160}});
        item.Add("Border", Panel{.anchor = Anchor::Bottom, .size = {230, 160}, .look = PanelLook::Tinted(theme::kGreen)});
        item.Add("Level", Caption{.raw = "LV " + std::to_string(level + 1), .anchor = Anchor::Top, .offset = {0, -16},
                                  .size = {220, 40}, .align = Align::Centre});
        item.Add("Amount", Text{.raw = amount, .anchor = Anchor::Bottom, .offset = {0, 72}, .size = {210, 60},
                                .type = theme::kTypeBody, .align = Align::Centre});
        item.Add("Complete", Caption{.text = "story_level_reached", .anchor = Anchor::Bottom, .offset = {0, 20},
                                     .size = {210, 36}, .color = theme::kGreen, .align = Align::Centre});
        return &item.Get();
    };
    // The hold button.
    Node holdBox = root.Add("Hold", Box{.anchor = Anchor::Bottom, .offset = {0, 120}, .size = {960, 200}});
    ButtonNode hold = holdBox.Add("Button", PrimaryButton{.text = "story_hold_explore", .anchor = Anchor::Fill,
                                                          .size = {960, 200}, .type = theme::kTypeTitle});
    // No click is connected, because the action is a hold and not a tap; the view gets the widget
    // itself to follow the press.
    view.holdButton = &hold.Widget();
    // A thin strip along the bottom of the button, 24 below the box's edge and just as wide. It
    // starts empty and the view, which keeps the image, can fill it during a hold.
    Node holdFill = holdBox.Add("Fill", Box{.anchor = Anchor::Bottom, .offset = {0, -24}, .size = {960, 16}});
    Image& holdImage = holdFill.Get().AddComponent<Image>();
    holdImage.type = ImageType::Filled;
    holdImage.fillAmount = 0;
    holdImage.color = theme::kText;
    view.holdFill = &holdImage;
    Node force = holdBox.Add("Force", Text{.text = "story_exploring", .anchor = Anchor::Top, .offset = {0, 70},
                                           .size = {960, 56}, .color = theme::kCyan, .align = Align::Centre});
    view.forceField = &force.Get();
    // The text exists from the start but stays out of sight until the view, which holds the
    // object, switches it on.
    force.Get().SetActive(false);
}

// ---- Story ------------------------------------------------------------------------------------------------------

namespace {

// Shared by the full story scene and the side story, which differ in the canvas setup and in how
// they end. It works in three stages: the scene's objects at once, the scripts' load when the
// catalogue is ready, and the StoryScene component when the scripts are there.
void BuildStoryScenePlayer(Scene& scene, const char* rootName, bool side) {
    Object& canvasObject = scene.CreateRoot(rootName);
    MakeCanvas(canvasObject, side ? 20 : 0);
    GameRoad* road = nullptr;
    StoryWorld world;
    WithRoad(canvasObject, road, world);
    GameRoad* via = road;
    // No character table is passed, as it may not be loaded yet; ConnectPortraits adds it later.
    // The translating function may be called long after this returns, so it keeps the road's
    // pointer by value.
    const StorySceneParts parts = BuildStoryScene(canvasObject, [via](std::string_view key) { return via->Text(key); });
    Object* rootObject = &canvasObject;
    SaveState* save = world.save;
    Preferences* preferences = world.preferences;
    // The parts are a small struct of pointers, so a copy is enough for the closure; the objects
    // they point to belong to the scene already built.
    canvasObject.AddComponent<WhenCatalogueReady>().build = [rootObject, parts, save, preferences, via, side] {
        StoryScriptsLoad& load = rootObject->AddComponent<StoryScriptsLoad>();
        load.then = [rootObject, parts, save, preferences, via, side](const StoryTranslation* translation,
                                                                      const std::string& language) {
            Scripter* scripter = parts.scripter;
            // An index or a handed-over script is enough on its own: an empty index with a script
            // set passes on. With neither, the function returns before a StoryScene is added, so
            // no story starts. Only the full scene then changes to the chapter map.
            if (StoryHandOver::StoryIndex.empty() && !StoryHandOver::Script) {
                // Opened with no story to read: back to where stories are chosen.
                log::Warning("The story scene was opened with no story");
                if (!side) via->GoTo("Scenes/StoryChapter");
                return;
            }
            // Without a loaded table the story still runs, just with no portraits connected. This
            // comes before the StoryScene is added, so the portraits are in place before the story
            // is set up.
            if (const StoryCharacterMeta* characters = LoadedStoryCharacters()) ConnectPortraits(parts, *characters);
            StoryScene& story = rootObject->AddComponent<StoryScene>();
            story.scripter = scripter;
            // Only the pointer is kept, so the translation has to stay alive as long as this story
            // uses it.
            story.translation = translation;
            story.save = save;
            story.language = language;
            story.chapters = StoryMeta::AllChapters();
            ConnectStoryEnd(story, *scripter, *via, preferences);
            // The service is optional. When the world has none, the port keeps whatever it held
            // after ConnectStoryEnd; when there is one, its exit is stored last and therefore
            // stands.
            if (const auto* exits = rootObject->GetWorld().TryService<StoryEndExits>())
                story.ports.enterCarnivalAgain = exits->enterCarnivalAgain;
            Object* root = rootObject;
            if (side) {
                // A side story closes over its map; the end rules are the map's own business.
                story.goTo = [root](const std::string&) {
                    // The target name is ignored on purpose: only the side story's own scene is
                    // unloaded, and the scene is looked up at the moment of the call. If the
                    // object is no longer in a scene, nothing happens.
                    if (Scene* own = root->GetScene()) root->GetWorld().Scenes().UnloadAsync(*own);
                };
            } else {
                // The full scene follows the target it is given, through the same road that its
                // other exits use.
                story.goTo = [via](const std::string& target) { via->GoTo(target); };
            }
        };
    };
}

}  // namespace

void BuildStory(Scene& scene) { BuildStoryScenePlayer(scene, "Story", false); }
// Passing true makes the ending unload this scene alone, so it is meant to be opened on top of a
// map that stays loaded.
void BuildSideStory(Scene& scene) { BuildStoryScenePlayer(scene, "SideStory", true); }

}  // namespace zv::story
