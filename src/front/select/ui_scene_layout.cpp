/*
 * Builds the object tree of the scene that holds the track list, the result, the prepare card and
 * the album carousel. BuildUIScene makes the camera, the manager, the worker and seven hidden
 * panel groups, then hands panels to the builders. These create the widgets, connect the clicks
 * and store references in the fields of SelectController, ResultController and PrepareController,
 * which fill in the real values later. Panel numbers, child names and animation event names are
 * links between the parts: the manager moves by number, and the clips find their targets by path.
 */
#include "front/select/ui_scene_layout.h"

#include "content/catalogue/arranged_album_meta.h"
#include "core/handover/global_static_info.h"
#include "core/scenes/scene_man.h"
#include "engine/anim/animated_property.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/clip.h"
#include "engine/anim/curve.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "engine/video/video_surface.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/raw_image.h"
#include "engine/widgets/recycling_list.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/scrollbar.h"
#include "engine/widgets/soft_mask.h"
#include "collection/skins/skin_loader.h"
#include "front/result/result_controller.h"
#include "front/result/result_slidable.h"
#include "front/menu_widgets/reward_bar.h"
#include "front/select/prepare_controller.h"
#include "front/select/select_controller.h"
#include "front/select/select_look.h"
#include "front/select/select_worker.h"
#include "front/select/song_item.h"
#include "ui/common/ui_manager.h"
#include "ui/widgets/cover_art.h"
#include "ui/widgets/difficulty_item.h"
#include "ui/widgets/icon_shape.h"
#include "ui/widgets/node.h"
#include "ui/widgets/panel_shape.h"
#include "ui/widgets/text_key.h"
#include "ui/widgets/theme.h"

#include <array>
#include <optional>

// The album carousel of album selection fills panel 6 where it is built into the program.
#if __has_include("front/menu/album_carousel_layout.h") && __has_include("front/menu/album_selector.h")
#include "front/menu/album_carousel_layout.h"
#include "front/menu/album_selector.h"
// Chosen at compile time, and only when both carousel headers are found.
// UIScenePanels::buildCarousel, if set, still takes precedence at run time.
#define ZV_ALBUM_CAROUSEL 1
#else
// With 0 the fallback panel with a single button is compiled instead, so the list can still be
// reached.
#define ZV_ALBUM_CAROUSEL 0
#endif

namespace zv::front {
namespace {

using namespace kit;
using kit::Button;

// Used twice, as the list's row pitch and for the board inside a row. The board is 24 less, 205,
// so two neighbouring boards stand 24 apart; changing one use without the other would make rows
// overlap or drift.
constexpr float kRowHeight = 229.0f;
constexpr float kRowWidth = 900.0f;
// An odd count, so that there is a middle bar, number 9. The colour rules in the histogram loop
// name bars 7, 9 and 11 directly and have to be changed together with this number.
constexpr int kHistogramBars = 19;
constexpr float kScoreType = 176.0f;  // the result's score: below the hero size, so that it clears the grade
// Taken from the controller so that the tabs built here and its own arithmetic on them use the
// same width and gap.
constexpr float kTabWidth = SelectController::kTabWidth;
constexpr float kTabGap = SelectController::kTabGap;

// The list only begins a drag while no roll is under way.
class SongList final : public RecyclingList {
public:
    void OnBeginDrag(PointerEvent& event) override {
        // The flag is static on SelectController. Returning before the base call means that the
        // list never learns of this drag, so a finger cannot pull against a roll.
        if (!SelectController::CanDrag) return;
        RecyclingList::OnBeginDrag(event);
    }
    [[nodiscard]] const char* TypeName() const override { return "SongList"; }
};

Label* LabelOf(const Node& node) { return node.TextLabel(); }

// A panel group of the manager: a full-screen child of the canvas, hidden until a move shows it.
CanvasGroup& MakeGroup(Node& root, const std::string& name) {
    // The group is added before the panel is switched off, and the builders add children to the
    // inactive panel afterwards. The returned reference belongs to the panel's object and lives as
    // long as that does.
    Node panel = root.Add(name, Box{.anchor = Anchor::Fill});
    auto& group = panel.Get().AddComponent<CanvasGroup>();
    panel.Get().SetActive(false);
    return group;
}

// A cover: the drawn art with the loaded picture over it once it arrives.
std::pair<CoverArt*, Image*> MakeCover(Node parent, const std::string& name, Anchor anchor, glm::vec2 offset,
                                       float side) {
    // The frame is 6 larger than the side, which leaves a border of 3 all round: a side of 760
    // gives a frame of 766. Positions next to a cover have to reckon with the larger figure.
    Node box = parent.Add(name, Panel{.anchor = anchor, .offset = offset, .size = {side + 6, side + 6},
                                      .look = PanelLook::Tinted(theme::kText.WithAlpha(0.8f))});
    box.Shape()->look.cut = 0.0f;
    // The order of adding is the order of drawing, so the art has to come before the picture for
    // the picture to cover it.
    Node art = box.Add("Art", Box{.anchor = Anchor::Centre, .size = {side, side}});
    auto& coverArt = art.Get().AddComponent<CoverArt>();
    Node picture = box.Add("Picture", Box{.anchor = Anchor::Centre, .size = {side, side}});
    auto& image = picture.Get().AddComponent<Image>();
    // Clear until a controller sets a sprite; otherwise an Image without a sprite would hide the
    // drawn art under a plain white square.
    image.color = kClear;
    image.raycastTarget = false;
    return {&coverArt, &image};
}

// Makes the widgets of one row, without any track in them. The list calls it through makeRow when
// it needs another row object, and SongItemController fills the same widgets again and again.
// Anything that depends on the track therefore has to be set in the controller's fill and not
// here.
void BuildRow(Object& row, SelectController& screen) {
    Node root(row);
    ButtonNode board = root.Add("Board", ListRow{.title = "", .subtitle = "", .figure = "", .badge = "",
                                                 .art = CoverLook{}, .anchor = Anchor::Centre,
                                                 .size = {kRowWidth, kRowHeight - 24}});
    // The controller sits on the row object itself, while the button and the look belong to the
    // board under it.
    auto& item = row.AddComponent<SongItemController>();
    item.selectController = &screen;
    item.button = Ref<zv::Button>(&board.Widget());
    item.board = Ref<PanelShape>(board.Shape());
    Object& board_ = board.Get();
    // The list row's parts are found by child name. If one is missing its reference stays empty,
    // and the controller skips that widget instead of failing.
    if (Object* art = board_.FindChild("Art")) {
        item.coverArt = Ref<CoverArt>(art->GetComponent<CoverArt>());
        Node artNode(*art);
        // A child of the art that fills it, so the picture keeps to the art's place and size
        // whatever the list row chooses.
        Node picture = artNode.Add("Picture", Box{.anchor = Anchor::Fill});
        auto& image = picture.Get().AddComponent<Image>();
        image.color = kClear;
        image.raycastTarget = false;
        item.coverImage = Ref<Image>(&image);
    }
    // The title's label may sit on the found object itself or be reached through the node, so both
    // are tried. The other parts go through the node alone.
    if (Object* o = board_.FindChild("Title")) item.titleText = Ref<Label>(o->GetComponent<Label>() ? o->GetComponent<Label>() : Node(*o).TextLabel());
    if (Object* o = board_.FindChild("Subtitle")) item.subtitleText = Ref<Label>(Node(*o).TextLabel());
    // The list row's slots get other meanings here: the figure shows the level and the badge slot
    // the grade. The AD or FC badge has a caption of its own, added below.
    if (Object* o = board_.FindChild("Figure")) item.levelText = Ref<Label>(Node(*o).TextLabel());
    if (Object* o = board_.FindChild("Badge")) item.gradeText = Ref<Label>(Node(*o).TextLabel());
    Node boardNode(board_);
    Node badge = boardNode.Add("ClearBadge", Caption{.raw = "", .anchor = Anchor::BottomRight, .offset = {-150, 36},
                                                     .size = {100, 40}, .color = theme::kCyan, .align = Align::Right});
    item.badgeText = Ref<Label>(LabelOf(badge));
    Node fresh = boardNode.Add("New", Caption{.text = "select_new", .anchor = Anchor::TopLeft, .offset = {196, -16},
                                              .size = {120, 36}, .color = theme::kOrange});
    // Hidden until the controller's fill finds a newly updated track. Both the object and its
    // label are kept: the fill switches the first, and the flicker colours the second.
    fresh.Get().SetActive(false);
    item.newMark = Ref<Object>(&fresh.Get());
    item.newLabel = Ref<Label>(LabelOf(fresh));
    // Left empty on purpose of the layout: this row has no widget for the original mark, and the
    // fill passes over an empty reference.
    item.originalMark = Ref<Object>();
    // A locked row keeps its cover in view; the lock lies over the texts, dark enough that its own line reads alone.
    Node lock = boardNode.Add("Lock", Panel{.anchor = Anchor::Fill, .look = PanelLook::Plain()});
    // The inset of 176 leaves the cover at the left free. The lock's children are placed relative
    // to this smaller area, not to the whole board.
    if (auto* rect = lock.Get().GetComponent<RectTransform>()) rect->Stretch(176, 0, 0, 0);
    lock.Shape()->look.fill = {theme::kInk.WithAlpha(0.94f), theme::kInk.WithAlpha(0.9f)};
    // Touches pass through the lock to the board's button. If the lock took them, a locked row
    // could not be selected and its unlock dialog could not be opened.
    lock.Shape()->raycastTarget = false;
    Node sign = lock.Add("Sign", Box{.anchor = Anchor::Right, .offset = {-196, 0}, .size = {64, 64}});
    sign.Get().AddComponent<IconShape>().icon = Icon::Close;
    sign.Get().GetComponent<IconShape>()->color = theme::kDimText;
    item.lockSign = Ref<IconShape>(sign.Get().GetComponent<IconShape>());
    // The wheel's three collaboration fragments, left of the sign, each shown once it is collected.
    const char* fragmentNames[] = {"T", "S", "L"};
    // The chips stand 64 apart and are 52 wide, which leaves gaps of 12. The offsets from the
    // right are -428 for T, -364 for S and -300 for L, so the word reads from left to right.
    for (size_t i = 0; i < 3; ++i) {
        Node chip = lock.Add(std::string("Fragment") + fragmentNames[i],
                             Panel{.anchor = Anchor::Right, .offset = {-300.0f - 64.0f * float(2 - i), 0},
                                   .size = {52, 52}, .look = PanelLook::Tinted(theme::kOrange)});
        chip.Shape()->raycastTarget = false;
        chip.Add("Letter", Caption{.raw = fragmentNames[i], .anchor = Anchor::Centre, .size = {52, 52},
                                   .color = theme::kText, .align = Align::Centre});
        // The fill switches the chips for every binding, in the order of fragmentMarks, so the
        // index used here has to match the order of the flags there.
        chip.Get().SetActive(false);
        item.fragmentMarks[i] = Ref<Object>(&chip.Get());
    }
    // Lies inside the lock, so hiding the lock hides the text with it. The controller relies on
    // that and does not empty the text when a difficulty is open.
    Node requirement = lock.Add("Requirement", Text{.raw = "", .anchor = Anchor::Left, .offset = {24, 0},
                                                    .size = {560, 150}, .type = theme::kTypeSmall,
                                                    .color = theme::kDimText, .prose = true});
    item.unlockRequirement = Ref<Label>(LabelOf(requirement));
    // Starts hidden; the controller shows or hides it each time it draws a difficulty.
    lock.Get().SetActive(false);
    item.lockCover = Ref<Object>(&lock.Get());
}

// The result's animation: an idle state without a clip that waits for the parameter Go, then the
// reveal, from which no transition leads back. Paths are relative to the object that carries the
// Animator, the result panel.
std::shared_ptr<const AnimatorController> RevealController() {
    auto clip = std::make_shared<Clip>("Reveal", 2.2f);
    // The empty path means the panel itself, where the ResultController sits. Its scoreRoller runs
    // from 0 at 0.35 s to 1 at 1.35 s; at 0.85 s, halfway, the eased curve stands at 0.5.
    clip->Add("", properties::Field<ResultController>("scoreRoller", &ResultController::scoreRoller),
              Curve::EaseInOut(0.35f, 0.0f, 1.35f, 1.0f));
    // The path is the name that BuildResult gives to the grade plate, so renaming the plate would
    // leave it without its animation. It grows from 0.6 to full size between 1.3 s and 1.5 s,
    // starting just before the score has stopped rolling.
    clip->Add("Grade", properties::LocalScaleX(), Curve::EaseInOut(1.3f, 0.6f, 1.5f, 1.0f));
    clip->Add("Grade", properties::LocalScaleY(), Curve::EaseInOut(1.3f, 0.6f, 1.5f, 1.0f));
    // Events are matched by method name, as text, so the compiler does not notice a renamed
    // method. The first two share their times with the score's roll, 0.35 and 1.35: moving the
    // curve means moving them as well.
    clip->AddEvent(0.35f, "CheckThenActivateRollingAudio");
    clip->AddEvent(1.35f, "InactivateRollingAudio");
    clip->AddEvent(1.4f, "ActivateGradeAnimation");
    clip->AddEvent(1.5f, "ActivateParticlesAndBlur");
    clip->AddEvent(1.6f, "BurstFlash");
    // The last event, 0.3 s before the clip's end at 2.2 s. It has to lie inside the clip to be
    // reached.
    clip->AddEvent(1.9f, "TollCoins");
    AnimatorLayer layer;
    layer.name = "Base";
    AnimatorState idle{.name = "Idle"};
    // The single way out of the idle state. Go is a Bool declared below under the same name; a
    // different spelling would leave the result standing in Idle.
    idle.transitions.push_back(AnimatorTransition{.to = "Reveal", .conditions = {{"Go", ConditionMode::If}}});
    layer.states.push_back(idle);
    layer.states.push_back(AnimatorState{.name = "Reveal", .clip = clip});
    return std::make_shared<AnimatorController>(
        std::vector<AnimatorParameter>{{.name = "Go", .type = ParameterType::Bool}}, std::vector<AnimatorLayer>{layer});
}

// The prepare card's animation. Enter comes first in the layer; the other three states are reached
// from any state through a parameter that bears the state's own name.
std::shared_ptr<const AnimatorController> PrepareAnimator() {
    auto enter = std::make_shared<Clip>("Enter", 0.6f);
    // The card grows from 0.94 to full size in the first 0.3 s and then stands still until the
    // event at 0.55 s, close to the clip's end.
    enter->Add("Card", properties::LocalScaleX(), Curve::EaseInOut(0.0f, 0.94f, 0.3f, 1.0f));
    enter->Add("Card", properties::LocalScaleY(), Curve::EaseInOut(0.0f, 0.94f, 0.3f, 1.0f));
    enter->AddEvent(0.55f, "AniOutAfterCheck");
    auto trigger = std::make_shared<Clip>("VideoTrigger", 0.3f);
    trigger->AddEvent(0.0f, "VideoFirstShow");
    // Card/Meta is the block of texts that BuildPrepare makes. The value 0 keeps it inactive for
    // the whole clip, so the texts are gone before the video is asked for at 0.28 s.
    trigger->Add("Card/Meta", properties::Active(), Curve::Constant(0.0f, 0.3f, 0.0f));
    trigger->AddEvent(0.28f, "LoadVideo");
    auto playing = std::make_shared<Clip>("VideoPlay", 1.0f, true);
    // Holds the texts hidden while the video plays. MetaShow below writes 1 to the same property,
    // which brings them back.
    playing->Add("Card/Meta", properties::Active(), Curve::Constant(0.0f, 1.0f, 0.0f));
    auto meta = std::make_shared<Clip>("MetaShow", 0.5f);
    meta->Add("Card/Meta", properties::Active(), Curve::Constant(0.0f, 0.5f, 1.0f));
    meta->AddEvent(0.45f, "TrackMetaAfterLoad");
    AnimatorLayer layer;
    layer.name = "Base";
    layer.states.push_back(AnimatorState{.name = "Enter", .clip = enter});
    layer.states.push_back(AnimatorState{.name = "VideoTrigger", .clip = trigger});
    layer.states.push_back(AnimatorState{.name = "VideoPlay", .clip = playing});
    layer.states.push_back(AnimatorState{.name = "MetaShow", .clip = meta});
    // Transitions from any state, so the video can be triggered, and the texts shown again,
    // without regard to which clip is running.
    layer.anyState.push_back(AnimatorTransition{.to = "VideoTrigger", .conditions = {{"VideoTrigger", ConditionMode::If}}});
    layer.anyState.push_back(AnimatorTransition{.to = "VideoPlay", .conditions = {{"VideoPlay", ConditionMode::If}}});
    layer.anyState.push_back(AnimatorTransition{.to = "MetaShow", .conditions = {{"MetaShow", ConditionMode::If}}});
    return std::make_shared<AnimatorController>(
        std::vector<AnimatorParameter>{{.name = "VideoFirst", .type = ParameterType::Bool},
                                       {.name = "VideoTrigger"},
                                       {.name = "VideoPlay"},
                                       {.name = "MetaShow"}},
        std::vector<AnimatorLayer>{layer});
}

ButtonNode BuildHeader(Node panel, const std::string& titleKey, Label** title) {
    // Ends at 48 + 112 = 160, and the title begins at 176, so the two stand 16 apart. The button
    // is returned without a handler: the caller connects it, as the list and the result go back in
    // different ways.
    ButtonNode back = panel.Add("Back", IconButton{.icon = Icon::Back, .anchor = Anchor::TopLeft, .offset = {48, -32},
                                                   .size = {112, 112}, .framed = false});
    Node text = panel.Add("Title", Text{.text = titleKey, .anchor = Anchor::TopLeft, .offset = {176, -32},
                                        .size = {1100, 112}, .type = theme::kTypeTitle, .upper = true,
                                        .tracking = 0.08f});
    *title = LabelOf(text);
    return back;
}

// Builds the track list's panel and ties it to its controller: the list at the left, the selected
// track in the middle and at the right, the actions along the foot. Texts given as empty or "-"
// are placeholders for the controller to fill.
void BuildList(Node& panel, SelectController& screen, ui::UIManager& manager, Object& worker) {
    // Written by BuildHeader through the pointer. The title key is empty here because the
    // controller puts the album's name there.
    Label* title = nullptr;
    ButtonNode back = BuildHeader(panel, "", &title);
    back.OnClick(screen, &SelectController::Back);
    screen.albumName = Ref<Label>(title);
    screen.uiManager = Ref<ui::UIManager>(&manager);
    screen.pWorker = Ref<Object>(&worker);

    ButtonNode story = panel.Add("StoryLink", Button{.raw = "", .anchor = Anchor::TopRight, .offset = {-80, -40},
                                                     .size = {720, 104}});
    story.OnClick(screen, &SelectController::ToStory);
    screen.storyButton = story;
    screen.storyLink = Ref<Label>(story.TextLabel());

    // The list.
    Node viewport = panel.Add("Viewport", Box{.anchor = Anchor::TopLeft, .offset = {40, -176}, .size = {1000, 1240}});
    // A clear image draws nothing but gives the viewport a surface that takes touches, so a drag
    // can also begin between two boards.
    viewport.Get().AddComponent<Image>().color = kClear;
    auto& fade = viewport.Get().AddComponent<SoftMask>();
    // The rows fade out at the edges over 64 and 32 units instead of being cut off; sideways there
    // is no fade.
    fade.feather = {0.0f, 64.0f, 0.0f, 32.0f};
    auto& listGroup = viewport.Get().AddComponent<CanvasGroup>();
    auto& list = viewport.Get().AddComponent<SongList>();
    list.horizontal = false;
    Object& content = viewport.Get().AddChild("Content");
    list.content = &content.AddComponent<RectTransform>();
    list.rowHeight = kRowHeight;
    list.paddingTop = 8.0f;
    list.paddingBottom = 8.0f;
    SelectController* self = &screen;
    // Called whenever the list wants a new row object, so it holds the controller's pointer and
    // nothing local to this function.
    list.makeRow = [self](Object& row) { BuildRow(row, *self); };
    screen.list = Ref<RecyclingList>(&list);
    screen.listGroup = Ref<CanvasGroup>(&listGroup);
    // The viewport ends at 40 + 1000 = 1040, so the bar at 1048 stands 8 clear of it. It is
    // shorter than the viewport at both ends.
    Node bar = panel.Add("Scrollbar", Box{.anchor = Anchor::TopLeft, .offset = {1048, -200}, .size = {8, 1180}});
    bar.Get().AddComponent<Image>().color = theme::kLine;
    Object& handle = bar.Get().AddChild("Handle");
    auto& handleRect = handle.AddComponent<RectTransform>();
    handleRect.sizeDelta = {0.0f, 0.0f};
    handle.AddComponent<Image>().color = theme::kCyan;
    auto& scrollbar = bar.Get().AddComponent<Scrollbar>();
    scrollbar.handleRect = &handleRect;
    // The list holds a plain pointer to the bar. Both are children of the same panel and go away
    // together.
    list.verticalScrollbar = &scrollbar;
    screen.scrollbar = Ref<Scrollbar>(&scrollbar);

    // The selected track.
    auto [art, picture] = MakeCover(panel, "LargeCover", Anchor::TopLeft, {1120, -196}, 760);
    screen.largeCoverArt = Ref<CoverArt>(art);
    screen.largeCover = Ref<Image>(picture);
    Node copyright = panel.Add("Copyright", Text{.raw = "", .anchor = Anchor::TopLeft, .offset = {1120, -972},
                                                 .size = {760, 40}, .type = theme::kTypeSmall,
                                                 .color = theme::kDimText, .prose = true});
    screen.copyrightText = Ref<Label>(LabelOf(copyright));
    // Text and shadow references lead to the same object: one to write the line, the other to show
    // or hide it whole.
    screen.copyrightShadow = Ref<Object>(&copyright.Get());
    Node info = panel.Add("Info", Box{.anchor = Anchor::TopLeft, .offset = {1930, -196}, .size = {590, 420}});
    screen.titleText = Ref<Label>(LabelOf(info.Add("TrackTitle", Text{.raw = "", .anchor = Anchor::TopLeft,
                                                                      .size = {590, 96}, .type = theme::kTypeHeading,
                                                                      .prose = true, .bold = true})));
    screen.musicianText = Ref<Label>(LabelOf(info.Add("Musician", Text{.raw = "", .anchor = Anchor::TopLeft,
                                                                       .offset = {0, -100}, .size = {590, 56},
                                                                       .type = theme::kTypeBody,
                                                                       .color = theme::kDimText, .prose = true})));
    info.Add("BpmCaption", Caption{.text = "select_bpm", .anchor = Anchor::TopLeft, .offset = {0, -220}, .size = {240, 40}});
    screen.bpmText = Ref<Label>(LabelOf(info.Add("Bpm", Figure{.value = "", .anchor = Anchor::TopLeft, .offset = {0, -264},
                                                               .size = {260, 72}, .type = theme::kTypeTitle,
                                                               .align = Align::Left})));
    info.Add("GenreCaption", Caption{.text = "select_genre", .anchor = Anchor::TopLeft, .offset = {272, -220},
                                     .size = {300, 40}});
    screen.commentText = Ref<Label>(LabelOf(info.Add("Genre", Text{.raw = "", .anchor = Anchor::TopLeft,
                                                                   .offset = {272, -264}, .size = {318, 120},
                                                                   .type = theme::kTypeBody})));
    Node best = panel.Add("Best", Panel{.anchor = Anchor::TopLeft, .offset = {1930, -640}, .size = {572, 320}});
    best.Add("Caption", Caption{.text = "select_best_score", .anchor = Anchor::TopLeft, .offset = {48, -44},
                                .size = {480, 40}});
    // Seven zeros stand for a track without a score, so the figure has its full width from the
    // start.
    screen.bestScoreText = Ref<Label>(LabelOf(best.Add("Score", Figure{.value = "0000000", .anchor = Anchor::TopLeft,
                                                                       .offset = {40, -92}, .size = {500, 120},
                                                                       .type = theme::kTypeFigure, .align = Align::Left})));
    screen.gradeText = Ref<Label>(LabelOf(best.Add("Grade", Figure{.value = "", .anchor = Anchor::BottomLeft,
                                                                   .offset = {48, 36}, .size = {240, 80},
                                                                   .type = theme::kTypeTitle, .color = theme::kGold,
                                                                   .align = Align::Left})));
    screen.badgeText = Ref<Label>(LabelOf(best.Add("Badge", Caption{.raw = "", .anchor = Anchor::BottomRight,
                                                                    .offset = {-40, 52}, .size = {300, 40},
                                                                    .color = theme::kCyan, .align = Align::Right})));

    // The Carnival's line about the track and the price of another try, over the foot of the cover.
    Node carnival = panel.Add("CarnivalInfo", Panel{.anchor = Anchor::TopLeft, .offset = {1120, -796}, .size = {766, 164},
                                                    .look = PanelLook::Tinted(theme::kDifficulty[4])});
    // The panel above begins at 796 and is 164 high, so it ends at 960, just within the cover's
    // lower edge at 962. It is tinted with the fifth difficulty's colour, index 4.
    screen.infoText = Ref<Label>(LabelOf(carnival.Add("Info", Text{.raw = "", .anchor = Anchor::Left, .offset = {40, 0},
                                                                   .size = {520, 120}, .type = theme::kTypeLabel,
                                                                   .prose = true})));
    Node price = carnival.Add("Price", Box{.anchor = Anchor::Right, .offset = {-40, 0}, .size = {160, 72}});
    auto& priceMark = price.Add("Mark", Box{.anchor = Anchor::Left, .size = {32, 32}}).Get().AddComponent<IconShape>();
    priceMark.icon = Icon::Diamond;
    priceMark.color = theme::kOrange;
    screen.coinText = Ref<Label>(LabelOf(price.Add("Count", Figure{.value = "", .anchor = Anchor::Right,
                                                                   .size = {120, 72}, .type = theme::kTypeBody})));
    // Off by default, so that an ordinary album shows the cover uncovered.
    carnival.Get().SetActive(false);
    screen.carnivalInfo = Ref<Object>(&carnival.Get());

    // Difficulties.
    Node tabs = panel.Add("Difficulties", Row{.anchor = Anchor::TopLeft, .offset = {1120, -1010}, .gap = kTabGap});
    // The index d is the difficulty's number everywhere: in the tab's colour, in screen.tabs and
    // in the call to DifficultyClick. The names have to stay in that order.
    for (int d = 0; d < 5; ++d) {
        static constexpr const char* kNames[] = {"Detected", "Invaded", "Massive", "Zorvane", "Chaotic"};
        DifficultyItemControl& tab = tabs.Add(kNames[d], DifficultyTab{.difficulty = d, .level = "-",
                                                                       .size = {kTabWidth, 136}});
        if (Label* name = tab.difficultyText.TryGet()) {
            name->tracking = 0.1f;
            // Gives the name about two thirds of the tab, so the level beside it has room when the
            // name is spaced out.
            if (auto* rect = name->GetObject().GetComponent<RectTransform>()) rect->sizeDelta.x = kTabWidth * 0.66f;
        }
        screen.tabs[size_t(d)] = Ref<DifficultyItemControl>(&tab);
        // Tab 3 is also kept as an object of its own, so the controller can switch it without
        // touching the other tabs.
        if (d == 3) screen.zorvaneTab = Ref<Object>(&tab.GetObject());
        if (zv::Button* b = tab.button.TryGet()) {
            // d is captured by value, so each tab keeps its own number after the loop has ended.
            // The connection is tied to the controller through Watch.
            b->onClick.Connect(screen.Watch(), [self, d] { self->DifficultyClick(d); });
        }
    }

    // Actions.
    Node actions = panel.Add("Actions", Row{.anchor = Anchor::BottomLeft, .offset = {1120, 96}, .gap = 24});
    // Has no text of its own: the controller writes the current ordering into sortCaption. Its
    // handler is connected at the end of this function, once the menu it opens exists.
    ButtonNode sort = actions.Add("Sort", Button{.raw = "", .size = {360, 128}});
    screen.sortCaption = Ref<Label>(sort.TextLabel());
    ButtonNode reverse = actions.Add("Reverse", Button{.text = "select_reverse", .size = {220, 128}});
    reverse.OnClick(screen, &SelectController::ReverseSort);
    ButtonNode random = actions.Add("Random", Button{.text = "select_random", .size = {260, 128}});
    random.OnClick(screen, &SelectController::RandomClick);
    ButtonNode start = panel.Add("Start", PrimaryButton{.text = "select_start", .anchor = Anchor::BottomRight,
                                                       .offset = {-56, 96}, .size = {440, 128},
                                                       .type = theme::kTypeBody});
    start.OnClick(screen, &SelectController::StartClick);
    screen.startButton = start;
    screen.startGradient = Ref<PanelShape>(start.Shape());
    ButtonNode toggle = panel.Add("IntroVideo", Button{.raw = "", .anchor = Anchor::BottomRight,
                                                      .offset = {-56, 248}, .size = {440, 104}});
    toggle.OnClick(screen, &SelectController::SpShowEvent);
    // Hidden at first; the object and the label are both handed over so that the controller can
    // show the toggle and word it by its state.
    toggle.Get().SetActive(false);
    screen.spShowToggle = Ref<Object>(&toggle.Get());
    screen.spShowLabel = Ref<Label>(toggle.TextLabel());

    // The sort menu: one entry per ordering over the sort button; choosing one closes it.
    Node menu = panel.Add("SortMenu", Panel{.anchor = Anchor::BottomLeft, .offset = {1120, 248}, .size = {420, 7 * 104 + 48}});
    Node entries = menu.Add("Entries", Column{.anchor = Anchor::Top, .offset = {0, -24}, .gap = 0});
    Object* menuObject = &menu.Get();
    // The position in this table is cast to ESortBy below, so the order has to follow that
    // enumeration. The same words serve as text keys and as object names.
    static constexpr const char* kSorts[] = {"default", "title", "difficulty", "score", "grade", "version", "original_track"};
    for (int s = 0; s < 7; ++s) {
        ButtonNode entry = entries.Add(kSorts[s], Button{.text = kSorts[s], .size = {372, 104}});
        entry.Shape()->look.line = kClear;
        screen.sortEntries[size_t(s)] = entry;
        entry.OnClick(screen.Watch(), [self, s, menuObject] {
            // The menu closes before the list is sorted. SortIsUp is read at the click and passed
            // on, so a new ordering keeps the direction in use.
            menuObject->SetActive(false);
            self->SetSort(ESortBy(s), SelectController::SortIsUp);
        });
    }
    menu.Get().SetActive(false);
    // Looks at the menu's own switch, so a second press on the button closes it again without a
    // choice.
    sort.OnClick(screen.Watch(), [menuObject] { menuObject->SetActive(!menuObject->ActiveSelf()); });
}

// Builds the result panel. Figures and texts start as zeros or empty; the controller fills them,
// and the animation added at the end rolls the score, scales the grade and calls the controller's
// events.
void BuildResult(Node& panel, ResultController& result, ui::UIManager& manager, Object& worker) {
    result.uiManager = Ref<ui::UIManager>(&manager);
    result.pWorker = Ref<Object>(&worker);
    Node background = panel.Add("Background", Box{.anchor = Anchor::Fill});
    auto& bg = background.Get().AddComponent<Image>();
    // Clear until the controller has a picture for it. As the panel's first child it lies behind
    // everything added later, and it lets touches through.
    bg.color = kClear;
    bg.raycastTarget = false;
    result.resultBackgroundImage = Ref<Image>(&bg);

    // The player's character stands in the top right corner beside the grade, in the skin in use and its grade's
    // picture.
    // Its head and the grade's marks around it stand clear of the share button above them.
    Node holder = panel.Add("Character", Box{.anchor = Anchor::TopRight, .offset = {-235, -480}, .size = {0, 0}});
    // The scale sits on an empty holder, so the skin inside can use its own measures: 900 by 1300
    // appears as 270 by 390. The offset is the point around which the skin is centred.
    holder.Get().GetTransform().SetLocalScale({0.30f, 0.30f, 1.0f});
    Node stage = holder.Add("Skin", Box{.anchor = Anchor::Centre, .size = {900, 1300}});
    auto& tachie = stage.Get().AddComponent<SkinLoader>();
    Object& layer = stage.Get().AddChild("Layer");
    layer.AddComponent<RectTransform>().sizeDelta = {900, 1300};
    layer.AddComponent<Image>().raycastTarget = false;
    layer.SetActive(false);
    result.tachieDisplay = Ref<SkinLoader>(&tachie);
    Object& rolling = panel.Get().AddChild("Rolling Audio");
    rolling.AddComponent<LoopingCue>();
    // Starts inactive, so that it is silent until the reveal has begun.
    rolling.SetActive(false);
    result.rollingAudio = Ref<Object>(&rolling);
    Label* title = nullptr;
    // The title comes from a fixed key, so the label pointer is needed for the call but is not
    // kept.
    ButtonNode back = BuildHeader(panel, "result_title", &title);
    back.OnClick(result, &ResultController::BackClick);
    ButtonNode share = panel.Add("Share", Button{.text = "share", .anchor = Anchor::TopRight, .offset = {-80, -40},
                                                 .size = {360, 104}});
    share.OnClick(result, &ResultController::ShareClick);

    auto [art, picture] = MakeCover(panel, "Cover", Anchor::TopLeft, {120, -232}, 712);
    result.coverArt = Ref<CoverArt>(art);
    result.cover = Ref<Image>(picture);
    result.title = Ref<Label>(LabelOf(panel.Add("TrackTitle", Text{.raw = "", .anchor = Anchor::TopLeft,
                                                                   .offset = {120, -984}, .size = {760, 96},
                                                                   .type = theme::kTypeHeading, .prose = true,
                                                                   .bold = true})));
    result.musician = Ref<Label>(LabelOf(panel.Add("Musician", Text{.raw = "", .anchor = Anchor::TopLeft,
                                                                    .offset = {120, -1076}, .size = {760, 56},
                                                                    .type = theme::kTypeBody, .color = theme::kDimText,
                                                                    .prose = true})));
    result.difficulty = Ref<Label>(LabelOf(panel.Add("Difficulty", Caption{.raw = "", .anchor = Anchor::TopLeft,
                                                                           .offset = {120, -1140}, .size = {760, 48},
                                                                           .type = theme::kTypeLabel})));

    Node newBest = panel.Add("NewBest", Caption{.text = "result_new_best", .anchor = Anchor::TopLeft,
                                                .offset = {960, -248}, .size = {400, 40}, .color = theme::kOrange});
    result.newBestMark = Ref<Label>(LabelOf(newBest));
    // Seven digits of the widest kind end well before the grade's glow begins.
    result.score2 = Ref<Label>(LabelOf(panel.Add("Score", Figure{.value = "0000000", .anchor = Anchor::TopLeft,
                                                                 .offset = {950, -300}, .size = {780, 200},
                                                                 .type = kScoreType, .align = Align::Left})));
    result.delta = Ref<Label>(LabelOf(panel.Add("Delta", Figure{.value = "", .anchor = Anchor::TopLeft,
                                                                .offset = {960, -512}, .size = {300, 64},
                                                                .type = theme::kTypeTitle, .color = theme::kGreen,
                                                                .align = Align::Left})));
    result.badgeText = Ref<Label>(LabelOf(panel.Add("Badge", Caption{.raw = "", .anchor = Anchor::TopLeft,
                                                                     .offset = {1296, -524}, .size = {520, 40},
                                                                     .color = theme::kCyan})));

    // The name Grade is the path that the reveal clip scales. The two glow bars and the letter are
    // children, so they grow with the plate.
    Node grade = panel.Add("Grade", Panel{.anchor = Anchor::TopRight, .offset = {-420, -196}, .size = {340, 400},
                                          .look = PanelLook::Tinted(theme::kGold)});
    result.gradePlate = Ref<PanelShape>(grade.Shape());
    result.gradeText = Ref<Label>(LabelOf(grade.Add("Text", Figure{.value = "", .anchor = Anchor::Centre,
                                                                   .size = {320, 220}, .type = 140.0f,
                                                                   .color = theme::kGold, .align = Align::Centre})));
    Node glow = grade.Add("Infinity", Box{.anchor = Anchor::Bottom, .offset = {0, 40}, .size = {300, 6}});
    glow.Get().AddComponent<Image>().color = theme::kGold;
    // Both glow bars have the same offset of 40 from the foot and start hidden, so no glow shows
    // until the controller switches one on.
    glow.Get().SetActive(false);
    result.gradeInfinityBlur = Ref<Object>(&glow.Get());
    Node aaa = grade.Add("Aaa", Box{.anchor = Anchor::Bottom, .offset = {0, 40}, .size = {220, 6}});
    aaa.Get().AddComponent<Image>().color = theme::kCyan;
    aaa.Get().SetActive(false);
    result.gradeAaaBlur = Ref<Object>(&aaa.Get());

    // The paged detail: counts, the perfects and the early and late goods, the early and late totals, the best
    // before this play. The player swipes between them; the dots below show where.
    Node counts = panel.Add("Counts", Panel{.anchor = Anchor::TopLeft, .offset = {960, -700}, .size = {640, 440}});
    Node view = counts.Add("Pages", Box{.anchor = Anchor::Fill, .offset = {0, 0}});
    // Without an image there would be no surface for a swipe that starts between the lines.
    view.Get().AddComponent<Image>().color = kClear;  // takes the swipes
    view.Get().AddComponent<RectMask>();
    auto& pages = view.Get().AddComponent<ResultSlidable>();
    Object& pageContent = view.Get().AddChild("Content");
    auto& contentRect = pageContent.AddComponent<RectTransform>();
    // Both horizontal anchors are 0 and the vertical ones run from 0 to 1: the strip is fixed to
    // the left edge and as high as the view. Its height delta is therefore 0, while its width is
    // four pages of 640, 2560.
    contentRect.SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
    contentRect.pivot = {0.0f, 0.5f};
    contentRect.sizeDelta = {4 * 640.0f, 0.0f};
    pages.content = &contentRect;
    // Stops the strip at the first and the last page.
    pages.movementType = MovementType::Clamped;
    pages.elasticity = 0.12f;
    Node contentNode(pageContent);
    // One line of the detail: its text key, its colour and the addresses of the controller's
    // fields to be filled. The group is null for a line that is not faded by itself.
    struct CountRow {
        const char* key;
        Color colour;
        Ref<Label>* value;
        Ref<CanvasGroup>* group;
    };
    // This table decides which line stands on which page and in what order. The entries point into
    // result, and the loop below writes through them, so a new line needs an entry here and a
    // field there.
    const std::array<std::vector<CountRow>, 4> pageRows = {
        std::vector<CountRow>{{"result_decrypted", theme::kDimText, &result.dec, nullptr},
                              {"result_received", theme::kReceived, &result.rec, &result.recGroup},
                              {"result_lost", theme::kLost, &result.lost, &result.lstGroup},
                              {"result_max_combo", theme::kDimText, &result.maxCombo, nullptr}},
        std::vector<CountRow>{{"result_perfect_plus", theme::kDimText, &result.decPlusP2, nullptr},
                              {"result_early_received", theme::kEarly, &result.earlyP2, nullptr},
                              {"result_late_received", theme::kLate, &result.lateP2, nullptr}},
        std::vector<CountRow>{{"result_early_total", theme::kEarly, &result.earlyP3, nullptr},
                              {"result_late_total", theme::kLate, &result.lateP3, nullptr}},
        std::vector<CountRow>{{"result_previous_best", theme::kDimText, &result.best, nullptr}}};
    // Set in the loop when the row whose target is result.maxCombo comes by. The code after the
    // loop uses it without a test, so that row has to stay in the table.
    std::optional<Node> maxComboLine;
    for (size_t p = 0; p < pageRows.size(); ++p) {
        // Pages lie side by side, 640 apart: the third, p = 2, begins at 1280. That step has to
        // equal the view's width, or a page would not come to rest in view.
        Node page = contentNode.Add("Page" + std::to_string(p + 1),
                                    Box{.anchor = Anchor::Left, .offset = {float(p) * 640.0f, 0}, .size = {640, 440}});
        pages.groups[p] = Ref<CanvasGroup>(&page.Get().AddComponent<CanvasGroup>());
        // Lines are 72 high and 88 apart. The four on the first page begin at -48, -136, -224 and
        // -312, so the last ends at 384 within the height of 440; a fifth line would not fit.
        float y = -48;
        for (const CountRow& row : pageRows[p]) {
            Node line = page.Add(row.key, Box{.anchor = Anchor::TopLeft, .offset = {48, y}, .size = {544, 72}});
            line.Add("Caption", Caption{.text = row.key, .anchor = Anchor::Left, .size = {330, 40}, .color = row.colour});
            *row.value = Ref<Label>(LabelOf(line.Add("Value", Figure{.value = "0", .anchor = Anchor::Right,
                                                                     .size = {260, 72}, .type = theme::kTypeTitle})));
            if (row.group) *row.group = Ref<CanvasGroup>(&line.Get().AddComponent<CanvasGroup>());
            if (row.value == &result.maxCombo) maxComboLine = line;
            y -= 88;
        }
    }
    result.allCombo = Ref<Label>(LabelOf(maxComboLine->Add("AllCombo", Caption{.raw = "", .anchor = Anchor::Left,
                                                                               .offset = {250, 0}, .size = {140, 40}})));
    // Four dots at 36 apart, in the order of the pages, so pointer p belongs to group p.
    Node dots = counts.Add("Dots", Box{.anchor = Anchor::Bottom, .offset = {0, 20}, .size = {4 * 36.0f, 20}});
    for (size_t p = 0; p < 4; ++p) {
        Node dotNode = dots.Add("Dot" + std::to_string(p + 1), Box{.anchor = Anchor::Left, .offset = {float(p) * 36.0f, 0},
                                                                 .size = {16, 16}});
        auto& mark = dotNode.Get().AddComponent<IconShape>();
        mark.icon = Icon::Dot;
        mark.color = theme::kText;
        pages.pointers[p] = Ref<Graphic>(&mark);
    }

    // The hit-timing histogram: early on the left, late on the right.
    Node histogram = panel.Add("Histogram", Panel{.anchor = Anchor::TopLeft, .offset = {1632, -700}, .size = {868, 440}});
    const float barWidth = 30.0f, barGap = 10.0f;
    // Centres the bars: 19 of 30 and 18 gaps of 10 make 750, which leaves (868 - 750) / 2 = 59 on
    // either side. The last bar begins at 59 + 18 * 40 = 779 and ends at 809.
    const float left = (868.0f - (kHistogramBars * barWidth + (kHistogramBars - 1) * barGap)) / 2.0f;
    for (int i = 0; i < kHistogramBars; ++i) {
        Node bar = histogram.Add("Bar" + std::to_string(i), Box{.anchor = Anchor::BottomLeft,
                                                                .offset = {left + float(i) * (barWidth + barGap), 104},
                                                                .size = {barWidth, 12}});
        auto& image = bar.Get().AddComponent<Image>();
        image.color = i < 9 ? theme::kEarly : i > 9 ? theme::kLate : theme::kDecrypted;
        // Overrides the line above for the middle five. In the end bars 0 to 6 have the early
        // colour, 7 to 11 the decrypted one and 12 to 18 the late one.
        if (i >= 7 && i <= 11) image.color = theme::kDecrypted;
        image.raycastTarget = false;
        // Added from left to right, so the position in the controller's list is the bar's number.
        result.judgeTimingStatRects.push_back(Ref<Image>(&image));
    }
    histogram.Add("Early", Caption{.text = "result_early", .anchor = Anchor::BottomLeft, .offset = {48, 40},
                                   .size = {200, 40}, .color = theme::kEarly});
    histogram.Add("Late", Caption{.text = "result_late", .anchor = Anchor::BottomRight, .offset = {-48, 40},
                                  .size = {200, 40}, .color = theme::kLate, .align = Align::Right});

    // Pay-out and exploration.
    Node coins = panel.Add("Coins", Box{.anchor = Anchor::BottomLeft, .offset = {960, 96}, .size = {320, 96}});
    auto& coinMark = coins.Add("Mark", Box{.anchor = Anchor::Left, .size = {36, 36}}).Get().AddComponent<IconShape>();
    coinMark.icon = Icon::Diamond;
    coinMark.color = theme::kOrange;
    result.coinsText = Ref<Label>(LabelOf(coins.Add("Count", Figure{.value = "+0", .anchor = Anchor::Left,
                                                                    .offset = {56, 0}, .size = {340, 72},
                                                                    .type = theme::kTypeTitle, .color = theme::kOrange,
                                                                    .align = Align::Left})));
    // The pay-out's box ends at 960 + 320 = 1280, and this one starts 20 further on at 1300. The
    // two are built alike, with the mark first and the number 20 to its right.
    Node navi = panel.Add("Navi", Box{.anchor = Anchor::BottomLeft, .offset = {1300, 96}, .size = {320, 96}});
    auto& dot = navi.Add("Mark", Box{.anchor = Anchor::Left, .size = {36, 36}}).Get().AddComponent<IconShape>();
    dot.icon = Icon::Dot;
    dot.color = theme::kCyan;
    result.naviText = Ref<Label>(LabelOf(navi.Add("Count", Figure{.value = "+0", .anchor = Anchor::Left,
                                                                  .offset = {56, 0}, .size = {280, 72},
                                                                  .type = theme::kTypeTitle, .color = theme::kCyan,
                                                                  .align = Align::Left})));
    Node exploration = panel.Add("Exploration", Box{.anchor = Anchor::BottomLeft, .offset = {120, 64}, .size = {760, 200}});
    result.explorationTitle = Ref<Label>(LabelOf(exploration.Add("Chapter", Caption{.raw = "", .anchor = Anchor::TopLeft,
                                                                                    .size = {520, 40}})));
    result.explorationDelta = Ref<Label>(LabelOf(exploration.Add("Delta", Figure{.value = "", .anchor = Anchor::TopRight,
                                                                                .size = {220, 56}, .type = theme::kTypeBody,
                                                                                .color = theme::kGreen})));
    // The bar is given the row's own width of 760. It is made while the row is still active; the
    // row is hidden afterwards, until the controller has exploration to report.
    result.newRewardBar = Ref<NewRewardBar>(&BuildRewardBar(exploration, {0, 16}, 760, Anchor::Bottom));
    exploration.Get().SetActive(false);
    result.explorationRow = Ref<Object>(&exploration.Get());

    // Next is 480 wide and 56 from the edge, which makes 536, so this offset of 568 leaves 32
    // between the two buttons.
    ButtonNode retry = panel.Add("Retry", Button{.text = "ui_button_retry", .anchor = Anchor::BottomRight,
                                                 .offset = {-568, 96}, .size = {400, 128}});
    retry.OnClick(result, &ResultController::RetryClick);
    ButtonNode next = panel.Add("Next", PrimaryButton{.text = "result_next", .anchor = Anchor::BottomRight,
                                                     .offset = {-56, 96}, .size = {480, 128},
                                                     .type = theme::kTypeBody});
    ResultController* r = &result;
    // The challenge flag is read at the click and not when the scene is built, so one panel serves
    // both ways of playing.
    next.OnClick(result.Watch(), [r] {
        if (GlobalStaticInfo::IsChallengeScene) {
            r->ChallengeNextSongClick();
        } else {
            r->BackClick();
        }
    });
    result.retryButton = retry;
    // Leaving or retrying is locked until the controller enables the buttons in
    // afterTollEnableButtons. Share is not among them and can be pressed from the start.
    for (zv::Button* b : {&retry.Widget(), &next.Widget(), &back.Widget()}) {
        b->SetInteractable(false);
        result.afterTollEnableButtons.push_back(Ref<zv::Button>(b));
    }
    // Sits on the panel because the clip's paths, the empty one and Grade, are relative to it, and
    // because the ResultController is on the same object.
    auto& animator = panel.Get().AddComponent<Animator>(RevealController());
    result.animator = Ref<Animator>(&animator);
}

// Builds the card shown before play. The names Card and Meta are the paths used by PrepareAnimator
// and have to stay as they are, one inside the other.
void BuildPrepare(Node& panel, PrepareController& prepare, ui::UIManager& manager) {
    prepare.uiManager = Ref<ui::UIManager>(&manager);
    Node card = panel.Add("Card", Panel{.anchor = Anchor::Centre, .size = {1680, 760}, .look = PanelLook::Plain()});
    prepare.difficultyBack = Ref<PanelShape>(card.Shape());
    auto [art, picture] = MakeCover(card, "Cover", Anchor::Left, {64, 0}, 600);
    prepare.coverArt = Ref<CoverArt>(art);
    prepare.cover = Ref<Image>(picture);
    // Holds the texts together, so that the clips can hide them for the video with one switch and
    // leave the cover where it is.
    Node meta = card.Add("Meta", Box{.anchor = Anchor::TopLeft, .offset = {744, -72}, .size = {880, 620}});
    prepare.difficultyText = Ref<Label>(LabelOf(meta.Add("Difficulty", Caption{.raw = "", .anchor = Anchor::TopLeft,
                                                                               .size = {420, 48}, .type = theme::kTypeBody})));
    prepare.levelText = Ref<Label>(LabelOf(meta.Add("Level", Figure{.value = "", .anchor = Anchor::TopRight,
                                                                    .size = {300, 120}, .type = theme::kTypeFigure})));
    prepare.title = Ref<Label>(LabelOf(meta.Add("TrackTitle", Text{.raw = "", .anchor = Anchor::TopLeft,
                                                                   .offset = {0, -136}, .size = {880, 96},
                                                                   .type = theme::kTypeHeading, .prose = true,
                                                                   .bold = true})));
    prepare.composer = Ref<Label>(LabelOf(meta.Add("Composer", Text{.raw = "", .anchor = Anchor::TopLeft,
                                                                    .offset = {0, -236}, .size = {880, 56},
                                                                    .type = theme::kTypeBody, .color = theme::kDimText,
                                                                    .prose = true})));
    meta.Add("IllustratorCaption", Caption{.text = "prepare_illustration", .anchor = Anchor::TopLeft,
                                           .offset = {0, -360}, .size = {400, 40}});
    prepare.illustrator = Ref<Label>(LabelOf(meta.Add("Illustrator", Text{.raw = "", .anchor = Anchor::TopLeft,
                                                                          .offset = {0, -404}, .size = {420, 56},
                                                                          .type = theme::kTypeBody, .prose = true})));
    meta.Add("DesignerCaption", Caption{.text = "prepare_chart_design", .anchor = Anchor::TopLeft,
                                        .offset = {460, -360}, .size = {400, 40}});
    prepare.levelDesigner = Ref<Label>(LabelOf(meta.Add("Designer", Text{.raw = "", .anchor = Anchor::TopLeft,
                                                                         .offset = {460, -404}, .size = {420, 56},
                                                                         .type = theme::kTypeBody, .prose = true})));
    // Inside Meta too, so the loading line disappears with the texts while a video is shown.
    meta.Add("Loading", Caption{.text = "prepare_loading", .anchor = Anchor::BottomRight, .offset = {0, 0},
                                .size = {520, 40}, .color = theme::kOrange, .align = Align::Right});
    // Added after the cover and the texts and as large as the card, so it covers both. It takes no
    // touches.
    Node video = card.Add("Video", Box{.anchor = Anchor::Fill});
    auto& raw = video.Get().AddComponent<RawImage>();
    raw.raycastTarget = false;
    auto& surface = video.Get().AddComponent<VideoSurface>();
    // The video is drawn through the RawImage on the same object. The object is switched off once
    // the two are joined, and the controller gets both the surface and the object, to play the one
    // and show the other.
    surface.target = Ref<RawImage>(&raw);
    video.Get().SetActive(false);
    prepare.video = Ref<VideoSurface>(&surface);
    prepare.videoObject = Ref<Object>(&video.Get());
    auto& animator = panel.Get().AddComponent<Animator>(PrepareAnimator());
    prepare.animator = Ref<Animator>(&animator);
}

#if !ZV_ALBUM_CAROUSEL
// Without album selection: the list of all tracks and the way back to the menu.
void BuildCarouselFallback(Node& panel, ui::UIManager& manager, SelectController& list) {
    (void)list;
    panel.Add("Title", Text{.text = "select_albums", .anchor = Anchor::TopLeft, .offset = {176, -32},
                            .size = {1100, 112}, .type = theme::kTypeTitle, .upper = true, .tracking = 0.08f});
    ButtonNode back = panel.Add("Back", IconButton{.icon = Icon::Back, .anchor = Anchor::TopLeft, .offset = {48, -32},
                                                   .size = {112, 112}, .framed = false});
    back.OnClick(manager.Watch(), [] {
        // Without a scene manager instance a press does nothing.
        if (SceneMan* man = SceneMan::Instance()) man->IssueTransition("Scenes/Menu", false);
    });
    ui::UIManager* m = &manager;
    ButtonNode all = panel.Add("AllTracks", PrimaryButton{.text = "arranged_album_full_name_all_tracks",
                                                         .anchor = Anchor::Centre, .size = {900, 200},
                                                         .type = theme::kTypeTitle});
    all.OnClick(manager.Watch(), [m] {
        // Index -1 stands for all tracks rather than one album. It is set before the move, so the
        // list finds it when it is shown.
        SelectController::CurrentAlbumIndex() = -1;
        // Names the panel to leave, 6, and the one to show, 2, before the move is issued; the
        // numbers are positions in registeredGroups.
        m->TransitionFrom(6);
        m->TransitionTo(2);
        m->IssueTransition();
    });
}
#endif

}  // namespace

// Builds in the order in which the parts need one another: the manager and the worker first, since
// the builders take references to them, then the canvas, the panels and last the carousel, which
// needs both finished controllers.
void BuildUIScene(Scene& scene) {
    Object& rig = scene.CreateRoot("UIRoot");
    auto& camera = rig.AddChild("Camera").AddComponent<Camera>();
    camera.backgroundColor = theme::kInk;
    auto& manager = rig.AddComponent<ui::UIManager>();
    manager.theCamera = Ref<Camera>(&camera);
    manager.transitionTime = 0.3f;
    // A root of its own, outside the canvas, so hiding a panel does not switch it off and the
    // routines on it go on.
    Object& worker = scene.CreateRoot("PWorker");
    worker.AddComponent<SelectWorker>();

    Object& canvasObject = scene.CreateRoot("Canvas");
    Node root = MakeCanvas(canvasObject);
    root.Add("Backdrop", Backdrop{});
    // Comes after the backdrop and before the panels, so it is drawn between them and one
    // background serves all the panels.
    Node backgrounds = root.Add("Backgrounds", Box{.anchor = Anchor::Fill});
    auto& current = backgrounds.Add("Current", Box{.anchor = Anchor::Fill}).Get().AddComponent<Image>();
    current.color = kClear;
    current.raycastTarget = false;
    // Lies over the current background. With two images a new picture can be faded in while the
    // old one still shows.
    Node loadingNode = backgrounds.Add("Loading", Box{.anchor = Anchor::Fill});
    auto& loading = loadingNode.Get().AddComponent<Image>();
    loading.color = kClear;
    loading.raycastTarget = false;
    loadingNode.Get().SetActive(false);

    std::array<CanvasGroup*, 7> groups{};
    // The position in this table is the panel's number, which the manager's moves and the
    // assignments below use: 2 is the list, 3 the result, 4 the prepare card, 6 the carousel. A
    // panel put in between would shift them all.
    static constexpr const char* kPanels[] = {"Panel0", "Panel1", "List", "Result", "Prepare", "Blackout", "Carousel"};
    for (int i = 0; i < 7; ++i) {
        groups[size_t(i)] = &MakeGroup(root, kPanels[i]);
        // Sets the panels 100 apart in depth, from 0 for the first to 600 for the carousel.
        groups[size_t(i)]->GetTransform().SetLocalPosition({0, 0, 100.0f * float(i)});
        manager.registeredGroups.push_back(Ref<CanvasGroup>(groups[size_t(i)]));
    }
    manager.SelectCanvasGroup = Ref<CanvasGroup>(groups[2]);
    manager.SingleSongResultSub = Ref<CanvasGroup>(groups[3]);
    manager.PrepareCanvasGroup = Ref<CanvasGroup>(groups[4]);

    Node listPanel(groups[2]->GetObject());
    auto& select = listPanel.Get().AddComponent<SelectController>();
    // The backgrounds lie outside the list's panel, so they are handed over here and not in
    // BuildList.
    select.currentBackground = Ref<Image>(&current);
    select.loadingBackground = Ref<Image>(&loading);
    BuildList(listPanel, select, manager, worker);

    Node resultPanel(groups[3]->GetObject());
    auto& result = resultPanel.Get().AddComponent<ResultController>();
    BuildResult(resultPanel, result, manager, worker);

    Node preparePanel(groups[4]->GetObject());
    auto& prepare = preparePanel.Get().AddComponent<PrepareController>();
    BuildPrepare(preparePanel, prepare, manager);

    // Has no controller: it is a black surface that the manager can show like any other panel.
    Node blackout(groups[5]->GetObject());
    auto& black = blackout.Add("Black", Box{.anchor = Anchor::Fill}).Get().AddComponent<Image>();
    black.color = kBlack;

    Node carousel(groups[6]->GetObject());
    // A builder set from outside replaces the whole carousel, and the connections in the other
    // branch are then not made.
    if (UIScenePanels::buildCarousel) {
        UIScenePanels::buildCarousel(carousel, manager, select);
    } else {
#if ZV_ALBUM_CAROUSEL
        AlbumSelector& selector = BuildAlbumCarousel(carousel, &manager);
        SelectController* list = &select;
        // The carousel knows nothing of the SelectController's type here; it gets two functions,
        // one to open the list again and one to ask whether the list is in view.
        selector.refreshTrackList = [list] { list->Open(); };
        selector.trackListActive = [list] { return list->GetObject().ActiveInHierarchy(); };
        select.carouselPreviewTrackId = &AlbumSelector::currentPreviewTrackId;
        // A track without a background of its own shows its album's, as the carousel draws it.
        AlbumSelector* albums = &selector;
        const auto albumPicture = [albums](const std::string& track) -> SpritePtr {
            // A track that belongs to no album makes the lookup throw. That, a missing background
            // object and a missing Image all end as null, so the users of this function have one
            // case to handle.
            try {
                Object* background = albums->GetAlbumInSceneByTrackIdExcludingMainStory(track).backgroundObject.TryGet();
                Image* image = background ? background->GetComponent<Image>() : nullptr;
                return image ? image->sprite : nullptr;
            } catch (const std::exception&) {
                return nullptr;
            }
        };
        // The list passes the whole track and the result only the address, so the same lookup is
        // wrapped once and handed on directly once.
        select.albumBackground = [albumPicture](const SongMeta::Item& track) { return albumPicture(track.address); };
        result.albumPicture = albumPicture;
        result.setCarouselIndex = [albums](int index) { albums->currentAlbumIndex = index; };
        select.beforeBackToCarousel = [albums](int listed) {
            // Nothing to do for the list of all tracks, -1, or when the carousel already stands on
            // the listed album.
            if (listed == -1 || listed == albums->currentAlbumIndex || ArrangedAlbumMeta::CommonInstance() == nullptr) return;
            const auto& all = ArrangedAlbumMeta::All();
            // Guards the index against a shorter album table: with 12 albums 11 is accepted and 12
            // is ignored. The album is passed on by its scoped id and not by its position.
            if (listed < int(all.size())) AlbumSelector::InitAlbumScopedId = all[size_t(listed)].scopedId;
        };
#else
        BuildCarouselFallback(carousel, manager, select);
#endif
    }
    // The opening move, from panel 1 to the carousel. It stands last because both panels have to
    // be registered and filled by then.
    manager.TransitionFrom(1);
    manager.TransitionTo(6);
}

}  // namespace zv::front
