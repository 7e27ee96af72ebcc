// The objects of the course scene and their bindings: selection, pre-play, single-track result and course result
// as panel groups of one panel manager.
#include "modes/challenge/challenge_layout.h"

#include "core/handover/screen_handover.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "modes/challenge/challenge_screens.h"
#include "modes/common/play_loader.h"
#include "modes/common/layout_text.h"
#include "modes/common/track_cover.h"
#include "ui/common/ui_manager.h"
#include "ui/widgets/node.h"
#include "ui/widgets/panel_shape.h"
#include "ui/widgets/tab_strip.h"
#include "ui/widgets/theme.h"

namespace zv::challenge {
namespace {

using namespace kit;
using kit::Button;
using modes::CaptionAt;
using modes::FigureAt;

// Both the course head and the track rows take this width, so their edges line up.
constexpr float kRight = 1280.0f;  // the detail column
// The course list, past the quick navigation's toggle and clear of the detail column.
constexpr float kListX = theme::kNavGutter;
constexpr float kTab = 484.0f;
// Spans both page tabs and the gap between them, so the list and its empty notice are exactly as
// wide as the tab row.
constexpr float kListWidth = 2 * kTab + theme::kGapTight;

// Makes a child that fills the canvas and returns its CanvasGroup. Callers get back to the panel
// object through GetObject(), to add the controller and to switch the panel on or off.
CanvasGroup& PanelGroup(Node root, const char* name) {
    Node panel = root.Add(name, Box{.anchor = Anchor::Fill});
    return panel.Get().AddComponent<CanvasGroup>();
}

// Lays out the selection and stores each object the controller needs in its public fields. Names,
// figures and covers are left blank here; only captions, track numbers and star glyphs are
// written. Offsets count up and right from the anchor, so a negative y under a top anchor goes
// down.
void BuildSelect(Node panel, ChallengeSelectController& select) {
    panel.Add("Back", IconButton{.icon = Icon::Back, .anchor = Anchor::TopLeft, .offset = {48, -32}, .framed = false})
        .OnClick(select, &ChallengeSelectController::BackClick);
    panel.Add("Title", Text{.text = "challenge_title", .anchor = Anchor::TopLeft, .offset = {176, -32},
                            .size = {900, 112}, .type = theme::kTypeTitle, .upper = true, .tracking = 0.08f});
    TabsNode tabs = panel.Add("Pages", Tabs{.texts = {"challenge_page_common", "challenge_page_special"},
                                            .anchor = Anchor::TopLeft, .offset = {kListX, -184}, .tabSize = {kTab, 96}});
    // The callback holds a Ref and tests it before use, rather than capturing the controller by
    // plain reference, which could dangle once the controller is gone. Index 0 opens the common
    // page, any other index the special one.
    Ref<ChallengeSelectController> target = &select;
    tabs.OnChanged(select.Watch(), [target](int index) {
        if (target) index == 0 ? target->ShowCommonPage() : target->ShowSpecialPage();
    });
    // One underline per tab, each as wide as its tab. The tabs start at -184 and are 96 high, so
    // they end at -280 and the marks sit 4 units below. Both are active after the build; the
    // controller has the references to switch them.
    select.normalPageTab = &panel.Add("CommonMark", Box{.anchor = Anchor::TopLeft, .offset = {kListX, -284}, .size = {kTab, 6}}).Get();
    select.normalPageTab->AddComponent<Image>().color = theme::kPurple;
    select.specialPageTab = &panel.Add("SpecialMark", Box{.anchor = Anchor::TopLeft, .offset = {kListX + kTab + theme::kGapTight, -284},
                                                            .size = {kTab, 6}}).Get();
    select.specialPageTab->AddComponent<Image>().color = theme::kPurple;
    // Gives the controller the row width, since the list container below starts empty and has no
    // width of its own.
    select.listRowWidth = kListWidth;
    select.challengeItemListContainer = &panel.Add("List", Column{.anchor = Anchor::TopLeft, .offset = {kListX, -320}, .gap = 24}).Get();
    select.emptyText = panel.Add("Empty", Text{.text = "challenge_empty", .anchor = Anchor::TopLeft, .offset = {kListX, -360},
                                               .size = {kListWidth, 120}, .color = theme::kDimText, .prose = true})
                           .TextLabel();
    // Starts hidden, so the notice does not show before the controller has had a chance to look
    // for courses.
    select.emptyText->GetObject().SetActive(false);

    // The selected course: name, gauge and cost.
    Node head = panel.Add("Course", Panel{.anchor = Anchor::TopRight, .offset = {-80, -184}, .size = {kRight, 168}});
    select.ChallengeDanText = head.Add("Name", Text{.anchor = Anchor::Left, .offset = {48, 0}, .size = {560, 96},
                                                   .type = theme::kTypeHeading, .upper = true, .tracking = 0.06f})
                                  .TextLabel();
    CaptionAt(head, "HpCaption", "challenge_max_hp", Anchor::TopLeft, {660, -36}, {220, 40});
    // The HP and cost figures hang from the bottom of the head while their captions hang from the
    // top; each pair shares its x and width, so move them together.
    select.MaxHp = FigureAt(head, "Hp", Anchor::BottomLeft, {660, 24}, {220, 88}, theme::kTypeFigure, theme::kCyan);
    CaptionAt(head, "CostCaption", "challenge_cost", Anchor::TopLeft, {940, -36}, {300, 40});
    select.ChallengePayDataParticle = FigureAt(head, "Cost", Anchor::BottomLeft, {940, 24}, {300, 88}, theme::kTypeFigure, theme::kOrange);

    // The head ends at -184 - 168 = -352, so the rows begin 24 units below it.
    Node tracks = panel.Add("Tracks", Column{.anchor = Anchor::TopRight, .offset = {-80, -376}, .gap = 12});
    // One row per course track, bound by index to trackItems, which must hold at least
    // kCourseTracks entries.
    for (int i = 0; i < kCourseTracks; ++i) {
        Node row = tracks.Add("Track " + std::to_string(i + 1), Panel{.size = {kRight, 128}});
        auto& item = select.trackItems[static_cast<std::size_t>(i)];
        // The row's own panel shape is what the controller gets as the difficulty background, so
        // there is no separate image behind the text.
        item.chartDifficultyBackground = row.Shape();
        item.trackNo = FigureAt(row, "No", Anchor::Left, {32, 0}, {64, 96}, theme::kTypeTitle, theme::kDimText);
        // The number depends only on the row's place, so it is written once here; cover, title and
        // difficulty stay blank until a course is shown.
        item.trackNo->SetText(std::to_string(i + 1));
        item.trackImage = &modes::AddTrackCover(row, "Cover", Anchor::Left, {112, 0}, {104, 104});
        item.trackTitleText = row.Add("Title", Text{.anchor = Anchor::Left, .offset = {248, 0}, .size = {700, 72},
                                                    .type = theme::kTypeTitle, .prose = true, .bold = true})
                                  .TextLabel();
        item.chartDifficultyText = FigureAt(row, "Difficulty", Anchor::Right, {-40, 0}, {280, 72}, theme::kTypeTitle,
                                          theme::kText, Align::Right);
    }

    // The right edge lies at -740. The rewards panel beside it runs from -720 to -80, which leaves
    // a gap of 20 units.
    Node score = panel.Add("Best", Panel{.anchor = Anchor::TopRight, .offset = {-80 - 660, -920}, .size = {620, 256}});
    select.scorePanel = score.Shape();
    CaptionAt(score, "Caption", "challenge_best", Anchor::TopLeft, {40, -28}, {400, 40});
    select.GradesSum = FigureAt(score, "Score", Anchor::Left, {40, 0}, {540, 110}, theme::kTypeFigure);
    select.GradesImage = FigureAt(score, "Grade", Anchor::BottomLeft, {40, 28}, {200, 64}, theme::kTypeTitle, theme::kGold);
    // Anchored at the right, yet filled left to right: the x offsets are -180, -110 and -40 for i
    // = 0, 1 and 2. A step of 70 with 64 wide boxes leaves 6 units between stars.
    for (int i = 0; i < 3; ++i)
        select.GradesStarList[static_cast<std::size_t>(i)] =
            FigureAt(score, "Star", Anchor::BottomRight, {-40 - 70.0f * float(2 - i), 28}, {64, 64}, theme::kTypeTitle,
                   theme::kLine, Align::Centre);
    // The glyphs stay in place in the dim line colour, so showing a rating needs only a change of
    // colour.
    for (auto& star : select.GradesStarList) star->SetText("★");

    Node rewards = panel.Add("Rewards", Panel{.anchor = Anchor::TopRight, .offset = {-80, -920}, .size = {640, 256}});
    select.rewardInfoPanel = rewards.Shape();
    CaptionAt(rewards, "Caption", "challenge_rewards", Anchor::TopLeft, {40, -20}, {400, 40});
    // Empty at build time; it is the parent for the reward entries.
    select.challengeAwardItemListContainer = &rewards.Add("List", Row{.anchor = Anchor::BottomLeft, .offset = {24, 24}, .gap = 8}).Get();

    ButtonNode start = panel.Add("Start", PrimaryButton{.text = "challenge_start", .anchor = Anchor::BottomRight,
                                                        .offset = {-80, 80}, .size = {620, 128}, .type = theme::kTypeBody});
    start.OnClick(select, &ChallengeSelectController::StartClick);
    // Kept besides the click binding, so that the controller can reach the button itself later.
    select.playButton = start;
    // Sits just left of the start button: that one spans -700 to -80 and this cover ends at -720.
    // It is hidden until the controller needs it.
    select.TransitionCoverImage = &modes::AddTrackCover(panel, "TransitionCover", Anchor::BottomRight, {-720, 80}, {128, 128});
    select.TransitionCoverImage->GetObject().SetActive(false);
}

// Fills the pre-play panel: order line on top, large cover in the middle, title and difficulty
// below. All three texts start empty and are reached through the fields of ChallengePrepare.
void BuildPrepare(Node panel, ChallengePrepare& prepare) {
    prepare.orderText = panel.Add("Order", Text{.anchor = Anchor::Top, .offset = {0, -140}, .size = {900, 72},
                                                .type = theme::kTypeTitle, .color = theme::kCyan, .align = Align::Centre})
                            .TextLabel();
    prepare.cover = &modes::AddTrackCover(panel, "Cover", Anchor::Centre, {0, 60}, {560, 560});
    prepare.titleText = panel.Add("Title", Text{.anchor = Anchor::Bottom, .offset = {0, 260}, .size = {1400, 96},
                                                .type = theme::kTypeHeading, .align = Align::Centre, .prose = true,
                                                .bold = true})
                            .TextLabel();
    prepare.difficultyText = FigureAt(panel, "Difficulty", Anchor::Bottom, {0, 180}, {900, 72}, theme::kTypeTitle,
                                    theme::kText, Align::Centre);
    CaptionAt(panel, "Hint", "challenge_preparing", Anchor::Bottom, {0, 100}, {900, 40}, theme::kDimText, Align::Centre);
    // The loader lives on the panel object, next to ChallengePrepare, so both are switched on and
    // off together with the panel.
    prepare.loader = &panel.Get().AddComponent<modes::PlayLoader>();
}

// Wires three components that share one panel: result gets the card and the next button, bar the
// countdown and its strip, blood the HP bar. From the left, the HP panel spans 120 to 320 and the
// card starts at 380.
void BuildTrackResult(Node panel, CourseTrackResult& result, ChallengeTimeBar& bar, SingleSongResiltBloodBar& blood) {
    Node card = panel.Add("Result", Panel{.anchor = Anchor::Left, .offset = {380, 0}, .size = {1100, 760}});
    result.verdictText = card.Add("Verdict", Text{.anchor = Anchor::TopLeft, .offset = {56, -48}, .size = {900, 80},
                                                  .type = theme::kTypeTitle, .upper = true, .tracking = 0.08f})
                             .TextLabel();
    result.titleText = card.Add("Title", Text{.anchor = Anchor::TopLeft, .offset = {56, -150}, .size = {980, 80},
                                              .type = theme::kTypeTitle, .prose = true, .bold = true})
                           .TextLabel();
    CaptionAt(card, "ScoreCaption", "challenge_score", Anchor::TopLeft, {56, -280}, {400, 40});
    result.scoreText = FigureAt(card, "Score", Anchor::TopLeft, {56, -320}, {900, 200}, theme::kTypeHero);
    CaptionAt(card, "CountsCaption", "challenge_counts", Anchor::BottomLeft, {56, 140}, {700, 40});
    result.countsText = FigureAt(card, "Counts", Anchor::BottomLeft, {56, 48}, {900, 80}, theme::kTypeTitle, theme::kDimText);

    // The run's HP after the track: a tall bar with its shields.
    Node hp = panel.Add("Hp", Panel{.anchor = Anchor::Left, .offset = {120, 0}, .size = {200, 640}});
    CaptionAt(hp, "Caption", "challenge_hp", Anchor::Top, {0, -24}, {160, 40}, theme::kDimText, Align::Centre);
    // The height comes from the component's own barHeight, so the drawn bar and whatever the
    // component works out from that field agree. Change the field, not this box.
    Node track = hp.Add("Bar", Box{.anchor = Anchor::Bottom, .offset = {0, 48}, .size = {88, blood.barHeight}});
    track.Get().AddComponent<Image>().color = theme::kLine;
    Node fill = track.Add("Fill", Box{.anchor = Anchor::Fill});
    auto& fillImage = fill.Get().AddComponent<Image>();
    // A Filled image is cut by its fillAmount instead of being resized, so the box can keep
    // filling the track and the shields' parent keeps the full height.
    fillImage.type = ImageType::Filled;
    fillImage.fillMethod = FillMethod::Vertical;
    fillImage.color = theme::kCyan;
    blood.Blood = &fillImage;
    // Covers the whole bar rather than the fill, so shield markers keep their place whatever the
    // HP is.
    blood.shieldRoot = &track.Add("Shields", Box{.anchor = Anchor::Fill}).Get();
    blood.HPNum = FigureAt(hp, "Number", Anchor::Top, {0, -64}, {160, 72}, theme::kTypeTitle, theme::kText, Align::Centre);

    Node side = panel.Add("Next", Panel{.anchor = Anchor::Right, .offset = {-120, 0}, .size = {820, 760},
                                        .look = PanelLook::Tinted(theme::kCyan)});
    bar.CurrentInfo = side.Add("Info", Text{.anchor = Anchor::TopLeft, .offset = {56, -48}, .size = {720, 64},
                                            .type = theme::kTypeBody, .color = theme::kCyan, .upper = true})
                          .TextLabel();
    // The caption is stored as well as the number, so the bar can change or hide the words along
    // with the countdown.
    bar.CountCaption = CaptionAt(side, "CountCaption", "challenge_next_in", Anchor::TopLeft, {56, -160}, {500, 40});
    bar.CountDown = FigureAt(side, "Count", Anchor::TopLeft, {56, -200}, {700, 200}, theme::kTypeHero);
    // 708 is the panel's width of 820 less a margin of 56 on both sides.
    Node barTrack = side.Add("Bar", Box{.anchor = Anchor::TopLeft, .offset = {56, -430}, .size = {708, 20}});
    barTrack.Get().AddComponent<Image>().color = theme::kLine;
    auto& barFill = barTrack.Add("Fill", Box{.anchor = Anchor::Fill}).Get().AddComponent<Image>();
    barFill.type = ImageType::Filled;
    barFill.color = theme::kOrange;
    // Set to empty, so the strip does not show as full before the countdown first writes to it.
    barFill.fillAmount = 0.0f;
    bar.barFill = &barFill;
    result.nextCover = &modes::AddTrackCover(side, "NextCover", Anchor::BottomLeft, {56, 48}, {128, 128});
    // Starts without a text, because the label is handed to the time bar below. The button is 560
    // wide and ends 56 from the right, so it begins at 204, 20 units past the cover that ends at
    // 184.
    ButtonNode next = side.Add("NextButton", PrimaryButton{.text = "", .anchor = Anchor::BottomRight,
                                                           .offset = {-56, 48}, .size = {560, 128}, .type = theme::kTypeBody});
    next.OnClick(result, &CourseTrackResult::ChallengeNextSongClick);
    result.nextButton = next;
    // The same button serves two components: result takes the click and holds the button, while
    // bar holds the label and can change its words.
    bar.NextButtonText = next.TextLabel();
    // The link back to the result controller lets the time bar act on it; the components are not
    // connected in any other way here.
    bar.resultController = &result;
}

// Builds the course's final screen: the verdict with stars on top, one row per track on the left,
// the totals on the right. Like the other builders it only creates objects and stores references,
// so the figures are blank until the controller fills them.
void BuildCourseResult(Node panel, ChallengeResultController& result) {
    Node head = panel.Add("Verdict", Panel{.anchor = Anchor::Top, .offset = {0, -64}, .size = {2400, 150}});
    result.verdictPanel = head.Shape();
    result.verdict = head.Add("Text", Text{.anchor = Anchor::Left, .offset = {56, 0}, .size = {1200, 96},
                                           .type = theme::kTypeHeading, .upper = true, .tracking = 0.1f})
                         .TextLabel();
    for (int i = 0; i < 3; ++i) {
        // Same right-anchored order as in the selection, with a step of 110: the offsets are -276,
        // -166 and -56, so index 0 is the leftmost star.
        result.stars[static_cast<std::size_t>(i)] = FigureAt(head, "Star", Anchor::Right, {-56 - 110.0f * float(2 - i), 0},
                                                           {100, 100}, theme::kTypeHeading, theme::kLine, Align::Centre);
        result.stars[static_cast<std::size_t>(i)]->SetText("★");
    }
    // With four tracks the column is 4 * 196 + 3 * 16 = 832 high, the height of the totals panel,
    // and both start at -250. A change to the row height or the gap should keep the two level.
    Node rows = panel.Add("Tracks", Column{.anchor = Anchor::TopLeft, .offset = {theme::kNavGutter, -250}, .gap = 16});
    for (int i = 0; i < kCourseTracks; ++i) {
        Node row = rows.Add("Track " + std::to_string(i + 1), Panel{.size = {1324, 196}});
        auto& r = result.rows[static_cast<std::size_t>(i)];
        r.difficultyBG = row.Shape();
        FigureAt(row, "No", Anchor::Left, {32, 0}, {64, 96}, theme::kTypeTitle, theme::kDimText)->SetText(std::to_string(i + 1));
        // Everything that belongs to a played track goes under this one object. Switching it off
        // clears the row for a track that was not reached, while the panel and its number, which
        // hang on the row, remain.
        Node filled = row.Add("Filled", Box{.anchor = Anchor::Fill});
        r.filled = &filled.Get();
        r.cover = &modes::AddTrackCover(filled, "Cover", Anchor::Left, {112, 0}, {148, 148});
        // Clear of the score's seven digits: a long title shrinks.
        r.trackName = filled.Add("Title", Text{.anchor = Anchor::TopLeft, .offset = {296, -36}, .size = {420, 72},
                                               .type = theme::kTypeTitle, .prose = true, .bold = true})
                          .TextLabel();
        r.difficulty = FigureAt(filled, "Difficulty", Anchor::BottomLeft, {296, 32}, {400, 56}, theme::kTypeBody);
        // The score ends 240 from the right edge and the grade, 170 wide and 40 from that edge,
        // begins at 210, so 30 units stay free between them.
        r.score = FigureAt(filled, "Score", Anchor::Right, {-240, 0}, {420, 96}, theme::kTypeFigure, theme::kText, Align::Right);
        r.grade = FigureAt(filled, "Grade", Anchor::Right, {-40, 0}, {170, 72}, theme::kTypeTitle, theme::kGold, Align::Right);
    }
    Node totals = panel.Add("Totals", Panel{.anchor = Anchor::TopRight, .offset = {-80, -250}, .size = {900, 832}});
    CaptionAt(totals, "TotalCaption", "challenge_total", Anchor::TopLeft, {56, -40}, {400, 40});
    result.totalScore = FigureAt(totals, "Total", Anchor::TopLeft, {56, -84}, {800, 160}, theme::kTypeHero);
    CaptionAt(totals, "BestCaption", "challenge_previous_best", Anchor::TopLeft, {56, -260}, {400, 40});
    result.oldBestScore = FigureAt(totals, "Best", Anchor::TopLeft, {56, -300}, {600, 72}, theme::kTypeTitle, theme::kDimText);
    // Ties each judgement's caption key and colour to the field that gets its figure. The field is
    // held by pointer, so the loop can assign it although the table is const.
    const struct {
        const char* key;
        Color colour;
        Ref<Label>* label;
    } counts[] = {{"mode_judge_decrypted", theme::kDecrypted, &result.decV}, {"mode_judge_received", theme::kReceived, &result.recV},
                  {"mode_judge_lost", theme::kLost, &result.lostV}};
    float x = 56;
    // The key serves as both object name and caption text. Columns land at x = 56, 326 and 596;
    // the last ends at 836, inside the 900 wide panel, so a fourth would not fit at this step.
    for (const auto& c : counts) {
        CaptionAt(totals, c.key, c.key, Anchor::TopLeft, {x, -420}, {240, 40}, c.colour);
        *c.label = FigureAt(totals, "Count", Anchor::TopLeft, {x, -460}, {240, 80}, theme::kTypeTitle, c.colour);
        x += 270;
    }
    CaptionAt(totals, "HpCaption", "challenge_hp", Anchor::TopLeft, {56, -600}, {300, 40});
    result.bloodNum = FigureAt(totals, "Hp", Anchor::TopRight, {-56, -580}, {200, 72}, theme::kTypeTitle, theme::kCyan, Align::Right);
    // The HP again as a lying strip: a line-coloured track, a Filled image over it, and a separate
    // full-size parent for the shields, so that markers are placed against the whole strip and not
    // the filled part.
    Node strip = totals.Add("Strip", Box{.anchor = Anchor::TopLeft, .offset = {56, -680}, .size = {560, 48}});
    strip.Get().AddComponent<Image>().color = theme::kLine;
    auto& fill = strip.Add("Fill", Box{.anchor = Anchor::Fill}).Get().AddComponent<Image>();
    fill.type = ImageType::Filled;
    fill.color = theme::kCyan;
    result.bloodFill = &fill;
    result.shieldRoot = &strip.Add("Shields", Box{.anchor = Anchor::Fill}).Get();
    panel.Add("Back", PrimaryButton{.text = "challenge_back_to_courses", .anchor = Anchor::BottomRight,
                                    .offset = {-80, 80}, .size = {620, 128}, .type = theme::kTypeBody})
        .OnClick(result, &ChallengeResultController::BackToSelect);
}

}  // namespace

// Builds camera, canvas and the four panels, then adds to each panel its controller and has the
// matching builder wire it. The four panels stay active while they are built; all but the
// selection are switched off at the end. An empty start override compares unequal to the pair, so
// a normal entry counts as no pause exit.
void BuildChallengeScene(Scene& scene) {
    // A pause exit comes back with the pair that opens the selection: the course it left is over.
    const bool afterPauseExit = handover::UIManager::startOverridePN == std::optional(std::pair{5, 2});
    Object& cameraObject = scene.CreateRoot("Camera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.backgroundColor = theme::kInk;

    Object& canvasObject = scene.CreateRoot("Canvas");
    Node root = MakeCanvas(canvasObject);
    root.Add("Backdrop", Backdrop{});
    auto& manager = canvasObject.AddComponent<ui::UIManager>();
    manager.theCamera = &camera;

    CanvasGroup& selectGroup = PanelGroup(root, "Select");
    CanvasGroup& prepareGroup = PanelGroup(root, "Prepare");
    CanvasGroup& trackGroup = PanelGroup(root, "SingleSongResult");
    CanvasGroup& courseGroup = PanelGroup(root, "ChallengeResult");
    // Six slots for four panels: 0 and 2 are the selection, 1 and 5 the pre-play, 3 the track
    // result and 4 the course result. The repeats are deliberate places in the list, so keep both
    // order and length when adding a panel.
    manager.registeredGroups = {&selectGroup, &prepareGroup, &selectGroup, &trackGroup, &courseGroup, &prepareGroup};
    manager.SelectCanvasGroup = &selectGroup;
    manager.PrepareCanvasGroup = &prepareGroup;
    manager.SingleSongResultSub = &trackGroup;
    manager.ChallengeResultSub = &courseGroup;
    // Comes after the groups are registered and assigned, so the manager already knows the panel
    // it is asked to open.
    manager.TransitionTo(kSelectPanel);

    auto& select = selectGroup.GetObject().AddComponent<ChallengeSelectController>();
    select.uiManager = &manager;
    // Passes on the flag taken at the top of the build, so the controller need not look at the
    // handover itself.
    select.openedAfterPauseExit = afterPauseExit;
    BuildSelect(Node(selectGroup.GetObject()), select);

    auto& prepare = prepareGroup.GetObject().AddComponent<ChallengePrepare>();
    prepare.uiManager = &manager;
    BuildPrepare(Node(prepareGroup.GetObject()), prepare);

    // All three components are added before the builder runs, because it links them to one another
    // and reads blood.barHeight for the bar.
    auto& result = trackGroup.GetObject().AddComponent<CourseTrackResult>();
    result.uiManager = &manager;
    auto& bar = trackGroup.GetObject().AddComponent<ChallengeTimeBar>();
    auto& blood = trackGroup.GetObject().AddComponent<SingleSongResiltBloodBar>();
    BuildTrackResult(Node(trackGroup.GetObject()), result, bar, blood);

    auto& course = courseGroup.GetObject().AddComponent<ChallengeResultController>();
    course.uiManager = &manager;
    BuildCourseResult(Node(courseGroup.GetObject()), course);

    // Runs last, leaving the selection as the only active panel. A new panel that should not show
    // at the start must be added to this list.
    for (CanvasGroup* group : {&prepareGroup, &trackGroup, &courseGroup}) group->GetObject().SetActive(false);
}

}  // namespace zv::challenge
