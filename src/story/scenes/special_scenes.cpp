/*
 * Builds the story's special screens in code: the unlock gates, the in-game browser, the ending
 * video and the intro. Each builder calls Open for a canvas, a GameRoad and the shared save data,
 * adds the component that runs the screen, then creates the widgets and stores pointers to them in
 * that component. Clicks go back to the component or the road, which do the work after the builder
 * has returned. Later siblings are drawn over earlier ones, so the order of the Add calls and the
 * sibling moves decides what covers what and what can be clicked.
 */
#include "story/scenes/special_scenes.h"

#include "core/handover/global_static_info.h"
#include "core/save/dict_storage.h"
#include "core/save/save_state.h"
#include "engine/platform/open_address.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/video/video_surface.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/input_field.h"
#include "engine/widgets/label.h"
#include "engine/widgets/raw_image.h"
#include "engine/widgets/rect_transform.h"
#include "story/chapters/story_road.h"
#include "story/intro/ending_and_intro.h"
#include "story/scenes/game_road.h"
#include "story/setpieces/special_entry.h"
#include "story/setpieces/video_port.h"
#include "story/widgets/addressed_picture.h"
#include "ui/common/ui_sound.h"
#include "ui/widgets/cover_art.h"
#include "ui/widgets/difficulty_item.h"
#include "ui/widgets/icon_shape.h"
#include "ui/widgets/node.h"
#include "ui/widgets/theme.h"

namespace zv::story {

namespace {

using namespace kit;
using kit::Button;

Label* LabelOf(Node node) { return node.Get().GetComponent<Label>(); }

// A short-lived bundle for the builders. The road is a component of the canvas object behind
// `root`, so the pointer stays good after the Frame itself is gone, for as long as that canvas
// keeps the component.
struct Frame {
    Node root;
    GameRoad* road;
    StoryWorld world;
};

// A higher `order` puts the canvas over others: the browser uses 15 and the intro 8, while the
// gates stay at 0. Screens meant to let something beneath show through, or that paint their own
// background, pass false for `backdrop`. When present, the backdrop is added before the builder's
// own widgets and so lies under them.
Frame Open(Scene& scene, const char* name, int order = 0, bool backdrop = true) {
    Object& canvasObject = scene.CreateRoot(name);
    Node root = MakeCanvas(canvasObject, order);
    if (backdrop) root.Add("Backdrop", Backdrop{});
    GameRoad& road = canvasObject.AddComponent<GameRoad>();
    return {root, &road, StoryWorldOf(canvasObject.GetWorld())};
}

// A full-screen video under the screen's controls.
VideoSlot& Video(Node root) {
    // Call this before adding controls, since the picture fills the canvas and would cover
    // anything added earlier. The surface draws into the RawImage beside it, and the slot is what
    // the screen's component holds to reach the surface.
    Node screen = root.Add("Video", Box{.anchor = Anchor::Fill});
    screen.Rect().Stretch();
    RawImage& image = screen.Get().AddComponent<RawImage>();
    image.color = Color{1, 1, 1, 0};  // shown from the first picture on
    VideoSurface& surface = screen.Get().AddComponent<VideoSurface>();
    surface.target = &image;
    VideoSlot& slot = screen.Get().AddComponent<VideoSlot>();
    slot.surface = &surface;
    return slot;
}

void BackTo(Node root, GameRoad& road, const std::string& scene, Ref<Object>* out = nullptr) {
    // The handler keeps its own copy of the scene name, because the caller's string may be a
    // temporary that is gone long before the click. It captures the road as a pointer, since the
    // reference parameter ends with this call.
    GameRoad* via = &road;
    ButtonNode back = root.Add("Back", IconButton{.icon = Icon::Back, .anchor = Anchor::TopLeft, .offset = {48, -32},
                                                  .size = {112, 112}, .framed = false});
    back.OnClick(road.Watch(), [via, scene] { via->GoTo(scene); });
    // Callers that must raise or control the button later pass `out`; the others leave it null.
    if (out) *out = &back.Get();
}

// The three difficulty cards that start the play; `labels` gets the progress texts when given.
Node DifficultyChoice(Node root, SpecialEntry& entry, std::array<Ref<Label>, 3>* labels, const std::string& address) {
    // The whole choice hangs under one full-screen node, so that a screen can show or hide it with
    // a single SetActive. The shade comes first among the children and dims the screen behind the
    // title and the cards.
    Node choice = root.Add("Difficulties", Box{.anchor = Anchor::Fill});
    choice.Rect().Stretch();
    Node shade = choice.Add("Shade", Box{.anchor = Anchor::Fill});
    shade.Rect().Stretch();
    shade.Get().AddComponent<Image>().color = theme::kInk.WithAlpha(0.92f);
    // An address that finds no track still gives three working cards; only the title is left out
    // and the levels stay blank.
    const SongMeta::Item* track = FindSong(address);
    if (track) {
        choice.Add("Track", Text{.raw = track->title, .anchor = Anchor::Centre, .offset = {0, 380}, .size = {1600, 110},
                                 .type = theme::kTypeHero, .align = Align::Centre, .bold = true});
    }
    choice.Add("Caption", Caption{.text = "story_choose_difficulty", .anchor = Anchor::Centre, .offset = {0, 260},
                                  .size = {1200, 48}, .align = Align::Centre});
    Node row = choice.Add("Cards", Row{.anchor = Anchor::Centre, .offset = {0, 60}, .gap = 48});
    SpecialEntry* target = &entry;
    for (int d = 0; d < 3; ++d) {
        // The loop index doubles as the EDifficulty value, from 0 to 2, and the same number goes
        // to EnterGame on a click. A track that lacks a chart for one difficulty gets a card with
        // an empty level.
        const SongMeta::Chart* chart = track ? ChartOfDifficultyOrNull(*track, static_cast<EDifficulty>(d)) : nullptr;
        DifficultyItemControl& card = row.Add("Difficulty " + std::to_string(d),
                                              DifficultyTab{.difficulty = d,
                                                            .level = chart ? std::to_string(chart->level) : "",
                                                            .size = {480, 180}});
        if (card.button) card.button->onClick.Connect(entry.Watch(), [target, d] { target->EnterGame(d); });
        // Hands out the label that shows the level, preferring the active one. Text written there
        // later therefore replaces the level number put in above.
        if (labels) (*labels)[d] = card.levelTextActive ? card.levelTextActive : card.levelTextInactive;
    }
    return choice;
}

}  // namespace

// Four letter wheels stand in one node and the difficulty choice in another, so that NWADUnlock
// can swap one for the other. The choice starts switched off.
void BuildNWAD(Scene& scene) {
    Frame f = Open(scene, "NWAD");
    NWADUnlock& nwad = f.root.Get().AddComponent<NWADUnlock>();
    nwad.save = f.world.save;
    nwad.road = f.road;
    nwad.video = &Video(f.root);
    // The component reports only whether a step came closer; which cue that means is settled here,
    // so it needs no knowledge of the sound code.
    nwad.playSound = [](bool closer) { ui::PlayCue(closer ? ui::kCueConfirm : ui::kCueDenied); };
    Ref<Object> back;
    BackTo(f.root, *f.road, "Scenes/StoryChapter", &back);
    Node begin = f.root.Add("Begin", Box{.anchor = Anchor::Fill});
    begin.Rect().Stretch();
    begin.Add("Title", Text{.text = "story_nwad_title", .anchor = Anchor::Top, .offset = {0, -160}, .size = {1600, 96},
                            .type = theme::kTypeTitle, .align = Align::Centre, .upper = true, .tracking = 0.2f});
    begin.Add("Hint", Text{.text = "story_nwad_hint", .anchor = Anchor::Top, .offset = {0, -270}, .size = {1600, 64},
                           .color = theme::kDimText, .align = Align::Centre, .prose = true});
    NWADUnlock* target = &nwad;
    Node staticNode = f.root.Add("Static", Box{.anchor = Anchor::Fill});
    staticNode.Rect().Stretch();
    Image& staticImage = staticNode.Get().AddComponent<Image>();
    // Starts fully transparent, so the overlay is not seen until its alpha is raised.
    staticImage.color = theme::kPurple.WithAlpha(0);
    // The overlay spans the screen, so it must let clicks through to whatever lies under it.
    staticImage.raycastTarget = false;
    nwad.staticOverlay = &staticImage;
    staticNode.Get().SetSiblingIndex(2);  // over the backdrop and the video, under the wheels
    for (int i = 0; i < 4; ++i) {
        // The wheels stand 260 apart and centred: the offsets for i = 0 to 3 are -390, -130, 130
        // and 390. A different number of wheels needs a new starting offset to stay centred.
        Node wheelBox = begin.Add("Wheel " + std::to_string(i), Box{.anchor = Anchor::Centre,
                                                                    .offset = {-390.0f + 260.0f * i, -80},
                                                                    .size = {220, 560}});
        // The component gets this inner node, not the box around it. The box holds the wheel's
        // place in the row, so the inner node can be moved about and return to zero without
        // knowing that place.
        Node wheel = wheelBox.Add("Shake", Box{.anchor = Anchor::Fill});
        wheel.Rect().Stretch();
        nwad.wheels[i] = &wheel.Get();
        // `i` is captured by value, so each button keeps the number of its own wheel after the
        // loop has moved on.
        wheel.Add("Up", IconButton{.icon = Icon::Plus, .anchor = Anchor::Top, .size = {200, 112}})
            .OnClick(nwad.Watch(), [target, i] { target->Up(i); });
        Node letter = wheel.Add("Letter", Panel{.anchor = Anchor::Centre, .size = {200, 260},
                                                .look = PanelLook::Tinted(theme::kPurple)});
        // The first letter shown is read from the component's own `guess`, so display and state
        // agree before the first click.
        nwad.texts[i] = LabelOf(letter.Add("Text", Figure{.value = std::string(1, nwad.guess[i]), .size = {180, 220},
                                                         .type = 160, .align = Align::Centre}));
        wheel.Add("Down", Button{.raw = "-", .anchor = Anchor::Bottom, .size = {200, 112}})
            .OnClick(nwad.Watch(), [target, i] { target->Down(i); });
    }
    nwad.beginCanvas = &begin.Get();
    // No labels are passed, so these cards keep showing the chart levels.
    Node final = DifficultyChoice(f.root, nwad, nullptr, "s/nwad");
    nwad.finalCanvas = &final.Get();
    final.Get().SetActive(false);
    back->SetAsLastSibling();  // the way back stays above the choice
}

// The whole screen acts as one button for CVUnlock until the choice comes. The order matters:
// video, screen button, way back, choice, and then the way back raised again.
void BuildCV(Scene& scene) {
    Frame f = Open(scene, "CV");
    CVUnlock& cv = f.root.Get().AddComponent<CVUnlock>();
    cv.save = f.world.save;
    cv.road = f.road;
    cv.video = &Video(f.root);
    // The button has no text and transparent colours, so the video stays visible beneath it while
    // the clicks are taken.
    ButtonNode screen = f.root.Add("Screen", Button{.raw = "", .anchor = Anchor::Fill, .size = {2560, 1440},
                                                    .look = PanelLook{.fill = {Color{0, 0, 0, 0}, Color{0, 0, 0, 0}},
                                                                      .line = Color{0, 0, 0, 0}}});
    screen.OnClick(cv, &CVUnlock::Click);
    cv.screenButton = &screen.Widget();
    // Added after the full-screen button, so it lies above it and a click there goes back instead
    // of counting as a click on the screen.
    BackTo(f.root, *f.road, "Scenes/StoryChapter", &cv.backButton);
    // The card labels land in cv.progresses, which lets the component write progress over the
    // levels. Unlike in BuildNWAD, the choice is not switched off here.
    Node final = DifficultyChoice(f.root, cv, &cv.progresses, "s/cyberneticvampire");
    cv.finalCanvas = &final.Get();
    // The choice was added later and covers the whole canvas, so without this the way back would
    // lie under its shade.
    cv.backButton->SetAsLastSibling();
}

// The two entries that reveal their difficulties after a video: a way back, a skip, and the choice.
template <class Entry>
void BuildRevealScene(Scene& scene, const char* name, const char* track) {
    // Entry must derive from RevealEntry and be usable as a SpecialEntry, and it must have the
    // fields filled here. Video, way back and skip are added before the choice, so the choice
    // covers the skip button once it is shown.
    Frame f = Open(scene, name);
    Entry& entry = f.root.Get().AddComponent<Entry>();
    entry.save = f.world.save;
    entry.road = f.road;
    entry.video = &Video(f.root);
    BackTo(f.root, *f.road, "Scenes/StoryChapter", &entry.backButton);
    ButtonNode skip = f.root.Add("Skip", Button{.text = "story_skip", .anchor = Anchor::BottomRight, .offset = {-80, 64},
                                                .size = {300, 112}});
    // The cast makes the object's type match the class that declares Skip, so OnClick sees one and
    // the same class in both arguments.
    skip.OnClick(static_cast<RevealEntry&>(entry), &RevealEntry::Skip);
    entry.skipButton = &skip.Get();
    std::array<Ref<Label>, 3>* progresses = nullptr;
    // Only an Entry that has a `progresses` member gets the card labels. For others the branch is
    // dropped at compile time and the cards keep their levels.
    if constexpr (requires { entry.progresses; }) progresses = &entry.progresses;
    entry.difficulties = &DifficultyChoice(f.root, entry, progresses, track).Get();
    entry.backButton->SetAsLastSibling();
}

void BuildZavarozize(Scene& scene) { BuildRevealScene<AbyUnlock>(scene, "Zavarozize", "s/zavarozize"); }

void BuildObservatory(Scene& scene) { BuildRevealScene<OBSUnlock>(scene, "Observatory", "s/observatory"); }

// Builds two sibling layers: Main with the title page and the password panel, and Unlock with the
// show. Keeping them apart lets ToPassWordInput switch Main off while the show stays visible.
void BuildStormyRageChapter(Scene& scene, const GateSettings& settings) {
    Frame f = Open(scene, "StormyRageChapter");
    ToPassWordInput& panel = f.root.Get().AddComponent<ToPassWordInput>();
    panel.TruePw = settings.passwordDigest;
    panel.errorSound = [] { ui::PlayCue(ui::kCueDenied); };
    Node main = f.root.Add("Main", Box{.anchor = Anchor::Fill});
    main.Rect().Stretch();
    panel.mainSub = &main.Get();
    // This way back leads to the menu, not to the chapter map as on the other gates. It belongs to
    // Main, so it vanishes along with it.
    BackTo(main, *f.road, "Scenes/Menu", &panel.userInfo);
    Node art = main.Add("Storm", Box{.anchor = Anchor::Centre, .offset = {-420, 0}, .size = {900, 900}});
    art.Get().AddComponent<CoverArt>().look = {theme::Rgb(0x3A148F), theme::Rgb(0x0E1A3A), 4096};
    main.Add("Title", Text{.text = "story_storm_title", .anchor = Anchor::Right, .offset = {-200, 160}, .size = {900, 96},
                           .type = theme::kTypeTitle, .upper = true, .tracking = 0.12f});
    main.Add("Body", Text{.text = "story_storm_body", .anchor = Anchor::Right, .offset = {-200, 20}, .size = {900, 160},
                          .color = theme::kDimText, .prose = true});
    ButtonNode open = main.Add("Open", PrimaryButton{.text = "story_storm_enter", .anchor = Anchor::Right,
                                                     .offset = {-200, -160}, .size = {620, 128}, .type = theme::kTypeBody});
    open.OnClick(panel, &ToPassWordInput::ToPassWordPanel);
    panel.overlayButton = &open.Get();
    // Being a child of Main, the password layer is hidden whenever Main is, whatever its own
    // state. It is added after the title page's widgets, so it lies over them while open.
    Node pwShade = main.Add("Password", Box{.anchor = Anchor::Fill});
    pwShade.Rect().Stretch();
    pwShade.Get().AddComponent<Image>().color = theme::kInk.WithAlpha(0.8f);
    Node pw = pwShade.Add("Panel", Panel{.anchor = Anchor::Centre, .size = {1200, 640}, .look = PanelLook::Tinted(theme::kPurple)});
    panel.pwPanel = &pwShade.Get();
    pw.Add("Caption", Caption{.text = "story_storm_password", .anchor = Anchor::TopLeft, .offset = {64, -56}, .size = {600, 40}});
    Node input = pw.Add("Input", InputBox{.placeholder = "story_storm_placeholder", .anchor = Anchor::Centre,
                                          .offset = {0, 60}, .size = {1000, 112}, .characterLimit = 64});
    panel.inputField = input.Get().GetComponent<InputField>();
    // Both pointers are tested because the input may lack the component or its placeholder. In
    // that case placeholderText keeps the value it already had.
    if (panel.inputField && panel.inputField->placeholder) panel.placeholderText = panel.inputField->placeholder;
    Node loading = pw.Add("Loading", Box{.anchor = Anchor::Bottom, .offset = {0, 200}, .size = {1000, 16}});
    loading.Get().AddComponent<Image>().color = theme::kLine;
    Node fill = loading.Add("Fill", Box{.anchor = Anchor::Fill});
    fill.Rect().Stretch();
    Image& fillImage = fill.Get().AddComponent<Image>();
    // The bar grows through fillAmount, from 0 for empty to 1 for full, while the rect keeps its
    // stretched size. It hangs under the grey track, so hiding the track hides both.
    fillImage.type = ImageType::Filled;
    fillImage.fillAmount = 0;
    fillImage.color = theme::kCyan;
    panel.loadingBar = &loading.Get();
    panel.loadingFill = &fillImage;
    pw.Add("Close", Button{.text = "ui_button_back", .anchor = Anchor::BottomLeft, .offset = {64, 48}, .size = {300, 112}})
        .OnClick(panel, &ToPassWordInput::ClosePassWordPanel);
    pw.Add("Check", PrimaryButton{.text = "story_storm_check", .anchor = Anchor::BottomRight, .offset = {-64, 48},
                                  .size = {460, 112}, .type = theme::kTypeBody})
        .OnClick(panel, &ToPassWordInput::CheckPassWord);
    // The unlock show: a burst of rings that folds back in before the play.
    Node show = f.root.Add("Unlock", Box{.anchor = Anchor::Fill});
    show.Rect().Stretch();
    Node burst = show.Add("Burst", Box{.anchor = Anchor::Centre, .size = {1100, 1100}});
    burst.Get().AddComponent<CoverArt>().look = {theme::Rgb(0xF4F6FF), theme::Rgb(0x5F1AF5), 77};
    // `raw` is shown literally, while the `text` fields used elsewhere hold translation keys; this
    // title stays the same in every language.
    show.Add("Title", Text{.raw = "STORMY RAGE", .anchor = Anchor::Bottom, .offset = {0, 120}, .size = {1400, 120},
                           .type = theme::kTypeHero, .align = Align::Centre, .tracking = 0.3f});
    panel.prepareSub = &show.Get();
}

// Lies as a window over another scene: no backdrop, and a shade that lets some of what is beneath
// show through. The results of the address bar sit under Mask, and the event page sits beside it,
// over the same area.
void BuildBrowser(Scene& scene, const GateSettings& settings) {
    Frame f = Open(scene, "Browser", 15, false);
    Node shade = f.root.Add("Shade", Box{.anchor = Anchor::Fill});
    shade.Rect().Stretch();
    shade.Get().AddComponent<Image>().color = theme::kInk.WithAlpha(0.85f);
    WebContainerControl& web = f.root.Get().AddComponent<WebContainerControl>();
    web.save = f.world.save;
    web.road = f.road;
    web.settings = settings;
    web.openUrl = [](const std::string& url) { OpenWebAddress(url); };
    Node window = f.root.Add("Window", Panel{.anchor = Anchor::Centre, .size = {2200, 1240}});
    Node tab = window.Add("Tab", Panel{.anchor = Anchor::TopLeft, .offset = {40, -24}, .size = {640, 88},
                                       .look = PanelLook::Selected()});
    web.PageTitleText = LabelOf(tab.Add("Title", Text{.raw = "New Tab", .anchor = Anchor::Left, .offset = {32, 0},
                                                      .size = {560, 56}, .prose = true}));
    Object* root = &f.root.Get();
    window.Add("Close", IconButton{.icon = Icon::Close, .anchor = Anchor::TopRight, .offset = {-32, -20}, .size = {96, 96}})
        .OnClick(web.Watch(), [root, &web] {
            // The component closes its own business first, while its scene is still loaded. After
            // that only the scene holding this canvas is unloaded, so the scene underneath carries
            // on.
            web.CloseWeb();
            if (Scene* own = root->GetScene()) root->GetWorld().Scenes().UnloadAsync(*own);
        });
    Node bar = window.Add("Address", InputBox{.placeholder = "story_browser_address", .anchor = Anchor::TopLeft,
                                              .offset = {40, -136}, .size = {1700, 104}, .characterLimit = 120});
    web.WebInputField = bar.Get().GetComponent<InputField>();
    window.Add("Go", PrimaryButton{.text = "story_browser_go", .anchor = Anchor::TopRight, .offset = {-40, -136},
                                   .size = {380, 104}, .type = theme::kTypeBody})
        .OnClick(web, &WebContainerControl::SearchWeb);
    Node pageArea = window.Add("Page", Box{.anchor = Anchor::Fill});
    // The large margin keeps the page clear of the address bar, which starts 136 below the
    // window's top and is 104 high. It ends at 240, and 280 leaves the same gap of 40 as on the
    // other sides.
    pageArea.Rect().Stretch(40, 40, 40, 280);
    Node mask = pageArea.Add("Mask", Box{.anchor = Anchor::Fill});
    mask.Rect().Stretch();
    mask.Get().AddComponent<Image>().color = theme::kPanelHigh;
    // Both result pages are stretched inside this rect, so a change of its size carries over to
    // whichever page is showing.
    web.PageMask = mask.Get().GetComponent<RectTransform>();
    Node lost = mask.Add("NotFound", Box{.anchor = Anchor::Fill});
    lost.Rect().Stretch();
    lost.Add("Code", Figure{.value = "404", .anchor = Anchor::Centre, .offset = {0, 120}, .size = {800, 200},
                            .type = 180, .color = theme::kDimText, .align = Align::Centre});
    lost.Add("Text", Text{.text = "story_browser_not_found", .anchor = Anchor::Centre, .offset = {0, -60},
                          .size = {1400, 64}, .align = Align::Centre, .prose = true});
    web.NotFoundPage = &lost.Get();
    // Shares the area with the not-found page and is added after it, so it is drawn on top should
    // both be active.
    Node rain = mask.Add("Everlasting", Box{.anchor = Anchor::Fill});
    rain.Rect().Stretch();
    Node art = rain.Add("Art", Box{.anchor = Anchor::Left, .offset = {80, 0}, .size = {640, 640}});
    art.Get().AddComponent<CoverArt>().look = {theme::Rgb(0x2FB5E0), theme::Rgb(0x0E1A3A), 185};
    rain.Add("Text", Text{.text = "story_browser_found", .anchor = Anchor::Right, .offset = {-120, 80}, .size = {1100, 200},
                          .prose = true});
    ButtonNode claim = rain.Add("Claim", PrimaryButton{.text = "story_browser_claim", .anchor = Anchor::Right,
                                                       .offset = {-120, -140}, .size = {560, 128}, .type = theme::kTypeBody});
    claim.OnClick(web, &WebContainerControl::GetStormyRageOnClick);
    web.StormyRageButton = &claim.Widget();
    web.StormyRagePage = &rain.Get();
    // The event page, behind its own tab: an access code, and the ways to the event's challenge, rankings and story.
    Object* pageObject = &pageArea.Get();
    // A child of the page area and not of the mask, so it does not follow changes to the mask's
    // rect. Added after the mask, it covers the address results while active and leaves their
    // state untouched.
    Node event = pageArea.Add("Event", Box{.anchor = Anchor::Fill});
    event.Rect().Stretch();
    event.Get().AddComponent<Image>().color = theme::kPanelHigh;
    event.Add("Title", Text{.text = "story_event_title", .anchor = Anchor::TopLeft, .offset = {64, -48}, .size = {1400, 96},
                            .type = theme::kTypeTitle, .upper = true, .tracking = 0.1f});
    event.Add("Body", Text{.text = "story_event_body", .anchor = Anchor::TopLeft, .offset = {64, -150}, .size = {1400, 120},
                           .color = theme::kDimText, .prose = true});
    Node code = event.Add("Code", InputBox{.placeholder = "story_event_code", .anchor = Anchor::TopLeft,
                                           .offset = {64, -300}, .size = {900, 104}, .characterLimit = 14});
    web.QEBInputField = code.Get().GetComponent<InputField>();
    ButtonNode check = event.Add("Check", Button{.text = "story_event_check", .anchor = Anchor::TopLeft,
                                                 .offset = {1000, -300}, .size = {360, 104}});
    check.OnClick(web, &WebContainerControl::CheckQEB);
    web.QEBCheckButton = &check.Widget();
    // Without an input component there is nothing to listen to, and the check button is then never
    // re-enabled from here.
    if (web.QEBInputField) {
        // Editing the code makes the check usable again.
        zv::Button* checkButton = &check.Widget();
        web.QEBInputField->onValueChanged.Connect(web.Watch(), [checkButton](const std::string&) {
            checkButton->SetInteractable(true);
        });
    }
    Node actions = event.Add("Actions", Row{.anchor = Anchor::BottomLeft, .offset = {64, 64}, .gap = 32});
    actions.Add("Challenge", PrimaryButton{.text = "story_event_challenge", .size = {560, 128}, .type = theme::kTypeBody})
        .OnClick(web, &WebContainerControl::JumpToChallengeScence);
    actions.Add("Rankings", Button{.text = "story_event_rankings", .size = {460, 128}})
        .OnClick(web, &WebContainerControl::OpenUrl);
    actions.Add("Story", Button{.text = "story_event_story", .size = {460, 128}})
        .OnClick(web, &WebContainerControl::SHIKA_2025);
    web.QEBPage = &event.Get();
    Object* eventObject = &event.Get();
    window.Add("EventTab", Button{.text = "story_event_tab", .anchor = Anchor::TopLeft, .offset = {720, -24},
                                  .size = {360, 88}})
        .OnClick(web.Watch(), [eventObject] { eventObject->SetActive(!eventObject->ActiveSelf()); });
    (void)pageObject;
}

// The back button is built here instead of through BackTo, because the click must go to
// EDScene::Back and not straight to a fixed scene. It comes after the video and therefore lies
// over it.
void BuildED(Scene& scene) {
    Frame f = Open(scene, "ED", 0, false);
    EDScene& ed = f.root.Get().AddComponent<EDScene>();
    ed.road = f.road;
    ed.preferences = f.world.preferences;
    ed.video = &Video(f.root);
    ButtonNode back = f.root.Add("Back", Button{.text = "ui_button_back", .anchor = Anchor::BottomRight,
                                                .offset = {-80, 64}, .size = {300, 112}});
    back.OnClick(ed, &EDScene::Back);
    ed.buttonObject = &back.Get();
}

// Stacks the layers of the intro from bottom to top: black canvas, noise, texts and skip, then the
// ending's light, wall and white front. The ending lies over the skip button too. All of them are
// left active here, and IntroDevice gets a pointer to each.
void BuildIntro(Scene& scene) {
    Frame f = Open(scene, "Intro", 8, false);
    IntroDevice& intro = f.root.Get().AddComponent<IntroDevice>();
    intro.road = f.road;
    intro.preferences = f.world.preferences;
    Node noise = f.root.Add("Noise", Box{.anchor = Anchor::Fill});
    noise.Rect().Stretch();
    noise.Get().AddComponent<Image>().color = theme::kVioletHaze.WithAlpha(0.25f);
    intro.noiseCanvas = &noise.Get();
    // Both texts start blank; the timeline brings in hints by key and clears them with an empty
    // string.
    intro.hintText = LabelOf(f.root.Add("Hint", Text{.raw = "", .anchor = Anchor::Top, .offset = {0, -220},
                                                     .size = {1800, 96}, .type = theme::kTypeTitle,
                                                     .align = Align::Centre}));
    intro.hopeText = LabelOf(f.root.Add("Hope", Text{.raw = "", .anchor = Anchor::Centre, .offset = {0, 200},
                                                     .size = {1800, 96}, .type = theme::kTypeTitle,
                                                     .align = Align::Centre, .prose = true}));
    ButtonNode skip = f.root.Add("Skip", Button{.text = "story_skip", .anchor = Anchor::TopRight, .offset = {-80, -40},
                                                .size = {300, 112}});
    skip.OnClick(intro, &IntroDevice::OnSkip);
    intro.skipButton = &skip.Widget();
    // The caption is kept apart from the button, so the text can be changed without touching the
    // button's click state.
    intro.skipButtonText = skip.TextLabel();
    // Over the play while its camera is off.
    Node blackCanvas = f.root.Add("BlackCanvas", Box{.anchor = Anchor::Fill});
    blackCanvas.Rect().Stretch();
    blackCanvas.Get().AddComponent<Image>().color = Color{0, 0, 0, 1};
    // Created after the noise and the texts but moved to the bottom, so that it blacks out the
    // play while they stay visible on top.
    blackCanvas.Get().SetSiblingIndex(0);
    intro.blackCanvas = &blackCanvas.Get();
    // The ending: a white light behind a black wall of pieces that projectiles break out, then a white glow that
    // swells over everything, then plain white into the title.
    Node back = f.root.Add("WhiteWallBack", Box{.anchor = Anchor::Fill});
    back.Rect().Stretch();
    back.Get().AddComponent<Image>().color = Color{0.93f, 0.96f, 1.0f, 1};
    intro.whiteWallBack = &back.Get();
    // The wall hangs under this node, so shaking it moves every piece together and leaves their
    // own offsets alone.
    Node shaker = f.root.Add("Shaker", Box{.anchor = Anchor::Centre, .size = {2560, 1440}});
    intro.shaker = &shaker.Get();
    Node wall = shaker.Add("BlackWall", Box{.anchor = Anchor::Centre, .size = {2560, 1440}});
    intro.blackWall = &wall.Get();
    constexpr int kColumns = 16, kRows = 9;
    // 2560 / 16 gives pieces of 160, and 9 rows of 160 make exactly 1440, so square pieces fill
    // the wall. Other counts must keep the 16:9 ratio, or the rows will no longer match the
    // height.
    constexpr float kPiece = 2560.0f / kColumns;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            // Centres the grid on the wall: column 0 lies at (0 - 7.5) * 160 = -1200 and column 15
            // at 1200, row 0 at -640 and row 8 at 640. With half a piece added, the edges fall on
            // 1280 and 720.
            const glm::vec2 at{(static_cast<float>(column) - (kColumns - 1) / 2.0f) * kPiece,
                               (static_cast<float>(row) - (kRows - 1) / 2.0f) * kPiece};
            // Pieces overlap a little, and shade apart, so the wall reads as one surface with seams.
            Node piece = wall.Add("Piece " + std::to_string(row) + "-" + std::to_string(column),
                                  Box{.anchor = Anchor::Centre, .offset = at, .size = {kPiece + 2, kPiece + 2}});
            // The remainder runs from 0 to 3, which gives shades from 0.03 to 0.048. One step
            // right adds 3 and one step up adds 7, neither a multiple of 4, so pieces that share
            // an edge always differ. The blue part is raised by 1.3 for a cold tint.
            const float shade = 0.03f + 0.006f * static_cast<float>((row * 7 + column * 3) % 4);
            piece.Get().AddComponent<Image>().color = Color{shade, shade, shade * 1.3f, 1};
            // `at` repeats the offset given to the piece, so its place in the wall is still known
            // after it has moved. Pieces go in row by row: row 2, column 3 is the 36th.
            intro.shards.push_back({.object = &piece.Get(), .at = at, .age = -1});
        }
    }
    Node front = f.root.Add("WhiteWallFront", Box{.anchor = Anchor::Fill});
    front.Rect().Stretch();
    Node glow = front.Add("Gaussian", Box{.anchor = Anchor::Centre, .size = {96, 96}});
    Image& glowImage = glow.Get().AddComponent<Image>();
    // Transparent at first, like the plain white below, so the front layer can be active from the
    // start without hiding anything.
    glowImage.color = Color{1, 1, 1, 0};
    glow.Get().AddComponent<AddressedPicture>().key = "story/intro/glow";
    intro.whiteWallFrontLayerGaussian = &glowImage;
    // Added after the glow and stretched over the screen, so once it is opaque it hides the glow
    // whatever size that has reached.
    Node plain = front.Add("Const", Box{.anchor = Anchor::Fill});
    plain.Rect().Stretch();
    Image& plainImage = plain.Get().AddComponent<Image>();
    plainImage.color = Color{1, 1, 1, 0};
    intro.whiteWallFrontLayerConst = &plainImage;
    intro.whiteWallFront = &front.Get();
    // The timeline: the intro song on a damaged screen, the lesson of taps, links and snakes at a slower scroll
    // over the song's bare beat, the song again on a screen that clears up, and the hope; each chart switch starts
    // its song afresh.
    using D = IntroDevice;
    // Each entry pairs a time with a step on the device, in ascending order. The play is switched
    // off at 9.0 and back on at 9.6, so the change of chart and song at 9.5 happens behind the
    // black canvas. Taken as lengths, the arguments fit their gaps: Cleanup(6) from 48 ends at 54,
    // before 54.5, and the hope text's 7 from 55 ends at 62, before 63. Shift the later entries if
    // either grows.
    intro.timeline = {
        {0.0f, [](D& d) { d.SetNoiseEnabled(true); }},
        {0.5f, [](D& d) { d.SetGameplaySceneEnabled(true); d.StartGameplay(); d.EnableProgress(); }},
        {9.0f, [](D& d) { d.SetGameplaySceneEnabled(false); }},
        {9.5f, [](D& d) { d.SwitchChartFar("story/intro/tutorial"); d.ChangeAudio("music/intro_lesson"); }},
        {9.6f, [](D& d) { d.SetGameplaySceneEnabled(true); d.TutorialTap(); }},
        {11.0f, [](D& d) { d.ShowHint("intro_hint_tap"); }},
        {21.5f, [](D& d) { d.ShowHint("intro_hint_link"); }},
        {31.0f, [](D& d) { d.ShowHint("intro_hint_snake"); }},
        {41.0f, [](D& d) { d.ShowHint(""); }},
        {47.0f, [](D& d) {
             // The lesson's scroll speed is taken back before its chart is replaced, so the change
             // is undone while the lesson chart is still the current one.
             d.RevertTutorialChartMultiSpeed();
             d.SwitchChart("/special/intro_bc/invaded");
             d.ChangeAudio("/special/intro_bc/music");
         }},
        {48.0f, [](D& d) { d.Cleanup(6.0f); }},
        {54.5f, [](D& d) { d.FinalizeCleanup(); }},
        {55.0f, [](D& d) { d.HopeTextAnimStart(7.0f); }},
        {63.0f, [](D& d) { d.IntroEnd(); }},
    };
}

}  // namespace zv::story
