// The objects of the battle scene and their bindings. The match-found, final-chart and settlement animations
// carry the events that move the protocol on: they open ban and pick, send the ready, and run the rating moves.
#include "modes/battle/rank_scenes_layout.h"

#include "engine/anim/animated_property.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/clip.h"
#include "engine/anim/curve.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "modes/battle/battle_screens.h"
#include "modes/common/layout_text.h"
#include "modes/common/track_cover.h"
#include "ui/widgets/node.h"
#include "ui/widgets/panel_shape.h"
#include "ui/widgets/theme.h"

namespace zv::battle {
namespace {

using namespace kit;
using kit::Button;
using modes::CaptionAt;
using modes::FigureAt;

// Clip lengths and the moments of their events, in seconds.
constexpr float kShowTips = 2.2f;
// Ban and pick opens 1.6 s into the 2.2 s banner clip, while the banner is still up: it is
// switched off at 2.15 s, so it overlaps the new screen for about half a second. Keep this moment
// inside the clip length, or the event lies past the end of the clip.
constexpr float kEnterSelect = 1.6f;
// The three moments below belong to this 3.2 s clip and must stay in rising order: prepare at 0.2,
// audio at 0.6, ready at 1.4. After the ready there are 1.8 s of clip left in which nothing more
// is fired.
constexpr float kShowChart = 3.2f;
constexpr float kLoadPrepare = 0.2f;
constexpr float kSetAudio = 0.6f;
constexpr float kReady = 1.4f;

// Builds a one-layer controller that rests in Idle and plays the clip when the first trigger
// fires. The list must not be empty, since its front is read without a check. Further triggers get
// clipless states named after themselves, so `state` must not equal one of those names, or the
// layer would hold two states of the same name.
std::shared_ptr<const AnimatorController> OneShot(const std::vector<std::string>& triggers, const std::string& state,
                                                  std::shared_ptr<const Clip> clip) {
    std::vector<AnimatorParameter> parameters;
    for (const auto& t : triggers) parameters.push_back({t, ParameterType::Trigger});
    AnimatorLayer layer{.name = "Base", .states = {}, .defaultState = "Idle", .anyState = {}};
    layer.states.push_back({"Idle", nullptr, 1.0f, {}});
    AnimatorState play{state, clip, 1.0f, {}};
    // No condition guards the way back, so the exit time alone returns the layer to Idle, where it
    // waits for the next trigger.
    play.transitions.push_back({.to = "Idle", .conditions = {}, .exitTime = 1.0f});
    layer.states.push_back(play);
    // Hung on the any-state list rather than on Idle, so the trigger does not depend on which
    // state the layer is in when it fires.
    layer.anyState.push_back({.to = state, .conditions = {{triggers.front(), ConditionMode::If, 0}}});
    // Starts at 1 because the first trigger already drives the clip. For {"ShowTips", "Show",
    // "Hide"} this adds the states Show and Hide, which have no clip and an exit time of 0, so
    // they pass straight on to Idle. Firing one of them during ShowTips takes the layer off that
    // clip.
    for (std::size_t i = 1; i < triggers.size(); ++i) {
        layer.states.push_back({triggers[i], nullptr, 1.0f, {{.to = "Idle", .conditions = {}, .exitTime = 0.0f}}});
        layer.anyState.push_back({.to = triggers[i], .conditions = {{triggers[i], ConditionMode::If, 0}}});
    }
    return std::make_shared<AnimatorController>(std::move(parameters), std::vector<AnimatorLayer>{layer});
}

// The controller of the settlement page. The integer RankResult picks the state out of Entry: 0
// Same, 1 Up, 2 Down. These three have no transition out, so the layer stays in the chosen one
// once it is there.
std::shared_ptr<const AnimatorController> Settlement() {
    std::vector<AnimatorParameter> parameters{{"RankResult", ParameterType::Int}};
    AnimatorLayer layer{.name = "Base", .states = {}, .defaultState = "Entry", .anyState = {}};
    // Makes the clip of one outcome. Same lasts 1.6 s and just sets the bar at 0.4 s. Up and Down
    // last 3 s: the bar is set at 0.4 s, the tier changes at 1.5 s, and at 1.6 s the bar is set
    // for the new tier. The tier change has to come before that second bar move, or the bar would
    // show progress under the old tier name.
    auto clip = [](const char* name, bool change) {
        auto c = std::make_shared<Clip>(name, change ? 3.0f : 1.6f);
        c->AddEvent(0.4f, "SetScoreBar");
        if (change) {
            c->AddEvent(1.5f, "ChangeRankImageAndType");
            // The name is a character pointer, so it is wrapped in a string to compare the text
            // and not the address.
            c->AddEvent(1.6f, std::string(name) == "Up" ? "SetRankUpScoreBar" : "SetRankDownScoreBar");
        }
        // Events can be added while the clip is still mutable; from here on it is handed out as
        // const, the type the states take.
        return std::shared_ptr<const Clip>(c);
    };
    // Entry has no clip. It is filled with its transitions in the loop below and put into the
    // layer only afterwards.
    AnimatorState entry{"Entry", nullptr, 1.0f, {}};
    const char* names[] = {"Same", "Up", "Down"};
    // The index is both the value compared with RankResult and the choice of clip, so the order of
    // the names is a contract with the code that sets the parameter. Swapping Up and Down here
    // would play a promotion for a lost tier.
    for (int i = 0; i < 3; ++i) {
        entry.transitions.push_back({.to = names[i], .conditions = {{"RankResult", ConditionMode::Equals, float(i)}}, .exitTime = 0.0f});
        layer.states.push_back({names[i], clip(names[i], i != 0), 1.0f, {}});
    }
    // Inserting copies the state, so this has to follow the loop; an earlier copy would have no
    // transitions and the layer would never leave Entry.
    layer.states.insert(layer.states.begin(), entry);
    return std::make_shared<AnimatorController>(std::move(parameters), std::vector<AnimatorLayer>{layer});
}

// Adds a label for running text such as names and announcements, marked as prose. It sets no text
// key, so the owner of the returned pointer has to write the content at run time.
Label* Prose(Node parent, const char* name, Anchor anchor, glm::vec2 offset, glm::vec2 size, float type,
             Color colour = theme::kText, bool bold = false, Align align = Align::Left) {
    return parent.Add(name, Text{.anchor = anchor, .offset = offset, .size = size, .type = type, .color = colour,
                                 .align = align, .prose = true, .bold = bold})
        .TextLabel();
}

// Adds a progress bar as two images, a track in the line colour and a fill stretched over it. The
// fill is returned, not the track: callers bind it and move its fillAmount from 0 to 1. It starts
// at 0, so a bar nobody has set yet looks empty.
Image& Bar(Node parent, const char* name, Anchor anchor, glm::vec2 offset, glm::vec2 size, Color colour,
           FillMethod method = FillMethod::Horizontal) {
    Node track = parent.Add(name, Box{.anchor = anchor, .offset = offset, .size = size});
    track.Get().AddComponent<Image>().color = theme::kLine;
    auto& fill = track.Add("Fill", Box{.anchor = Anchor::Fill}).Get().AddComponent<Image>();
    fill.type = ImageType::Filled;
    fill.fillMethod = method;
    fill.color = colour;
    fill.fillAmount = 0.0f;
    return fill;
}

// A player card: background, avatar, level, name, title, single-play rating and battle tier.
RankPlayerInfoController& Card(Node parent, const char* name, Anchor anchor, glm::vec2 offset, glm::vec2 size) {
    // The widths below follow from the card's own width, so one function serves the 1120 card of
    // ban and pick and the 1048 card of the result. The avatar takes the left: 40 + 180 = 220, and
    // the texts begin at 260.
    Node card = parent.Add(name, Panel{.anchor = anchor, .offset = offset, .size = size});
    auto& c = card.Get().AddComponent<RankPlayerInfoController>();
    c.BG = card.Shape();
    Node avatar = card.Add("Avatar", Box{.anchor = Anchor::Left, .offset = {40, 0}, .size = {180, 180}});
    c.AvatarBack = &avatar.Get().AddComponent<Image>();
    c.PlayerAvatar = FigureAt(avatar, "Letter", Anchor::Fill, {0, 0}, {0, 0}, theme::kTypeHero * 0.6f, theme::kText, Align::Centre);
    c.Level = FigureAt(card, "Level", Anchor::TopLeft, {260, -28}, {300, 56}, theme::kTypeBody, theme::kCyan);
    // The name starts at 260 and is the card's width less 300, which leaves a margin of 40 on the
    // right: 260 + 820 = 1080 on a card of 1120.
    c.Name = Prose(card, "Name", Anchor::Left, {260, 8}, {size.x - 300, 72}, theme::kTypeTitle, theme::kText, true);
    // The title ends exactly where the tier caption begins: on a card of 1120 it runs from 260 to
    // 820, and the tier takes 820 to 1080. Widening either makes them overlap.
    c.Title = CaptionAt(card, "Title", "", Anchor::BottomLeft, {260, 28}, {size.x - 560, 40}, theme::kGold);
    Node rating = card.Add("Rating", Box{.anchor = Anchor::TopRight, .offset = {-40, -28}, .size = {240, 56}});
    // The whole box is bound beside its value label, so hiding it takes the figure with it.
    c.RatingBG = &rating.Get();
    c.Rating = FigureAt(rating, "Value", Anchor::Fill, {0, 0}, {0, 0}, theme::kTypeBody, theme::kText, Align::Right);
    c.BattleRankImg = CaptionAt(card, "Tier", "", Anchor::BottomRight, {-40, 28}, {260, 40}, theme::kText, Align::Right);
    return c;
}

// Builds the lobby and the match-found banner. What belongs to the idle lobby goes under RankInfo,
// so its canvas group governs it as one; Back, Options and the user info hang on the lobby itself
// and are not affected by that group. `root` is needed because the banner and its animator live
// outside the lobby.
void BuildLobby(Node lobby, RankMainManager& main, Node root) {
    main.RankInfo = &lobby.Add("RankInfo", Box{.anchor = Anchor::Fill}).Get().AddComponent<CanvasGroup>();
    Node info(main.RankInfo->GetObject());
    main.BackBtn = &lobby.Add("Back", IconButton{.icon = Icon::Back, .anchor = Anchor::TopLeft, .offset = {48, -32}, .framed = false})
                        .OnClick(main, &RankMainManager::BackClick)
                        .Get();
    main.OptionsBtn = &lobby.Add("Options", IconButton{.icon = Icon::Gear, .anchor = Anchor::TopRight, .offset = {-48, -32}})
                           .OnClick(main, &RankMainManager::OptionsClick)
                           .Get();
    info.Add("Title", Text{.text = "battle_title", .anchor = Anchor::TopLeft, .offset = {176, -32}, .size = {900, 112},
                            .type = theme::kTypeTitle, .upper = true, .tracking = 0.08f});
    // A box of zero size serves as an anchor point beside the options button; whatever is put
    // under it brings its own size.
    main.CommonUserInfo = &lobby.Add("UserInfo", Box{.anchor = Anchor::TopRight, .offset = {-200, -32}, .size = {0, 0}}).Get();

    // The season: its name, phase, time left, open hours and the announcement.
    // Past the quick navigation's toggle, clear of the tier on the right.
    Node season = info.Add("Season", Panel{.anchor = Anchor::TopLeft, .offset = {theme::kNavGutter, -184}, .size = {1040, 900}});
    main.SeasonText = FigureAt(season, "Season", Anchor::TopLeft, {56, -48}, {900, 96}, theme::kTypeHeading, theme::kCyan);
    main.CurrentStage = season.Add("Stage", Text{.anchor = Anchor::TopLeft, .offset = {56, -156}, .size = {900, 56},
                                                 .type = theme::kTypeBody, .color = theme::kGreen, .upper = true})
                            .TextLabel();
    // The texts of the season panel are stacked by hand, not by a column. From the top they take
    // 236 to 396 here, 420 to 620 for the open times and 652 to 852 for the announcement, which
    // hangs from the bottom of the 900 panel. A taller block needs the ones after it moved.
    main.SeasonExpirationTime = Prose(season, "Remaining", Anchor::TopLeft, {56, -236}, {928, 160}, theme::kTypeBody);
    main.DailyOpenTime = Prose(season, "OpenTimes", Anchor::TopLeft, {56, -420}, {928, 200}, theme::kTypeLabel, theme::kDimText);
    main.AnnouncementText = Prose(season, "Announcement", Anchor::BottomLeft, {56, 48}, {928, 200}, theme::kTypeBody);

    // The player's tier and the progress within it.
    Node player = info.Add("PlayerInfo", Panel{.anchor = Anchor::TopRight, .offset = {-80, -184}, .size = {1220, 520},
                                               .look = PanelLook::Tinted(theme::kPurple)});
    main.PlayerInfo = &player.Get();
    // This component sits on a child object, so it is handed the manager explicitly.
    player.Get().AddComponent<PlayerInfoAnimatorSet>().rankMainManager = &main;
    CaptionAt(player, "Caption", "battle_your_tier", Anchor::TopLeft, {56, -48}, {600, 40});
    main.CurrentRank = FigureAt(player, "Emblem", Anchor::Left, {56, 20}, {220, 220}, theme::kTypeHero, theme::kGold, Align::Centre);
    main.CurrentRankType = player.Add("TierName", Text{.anchor = Anchor::Left, .offset = {320, 60}, .size = {820, 96},
                                                       .type = theme::kTypeHeading, .upper = true, .tracking = 0.08f})
                               .TextLabel();
    main.CurrentRankNum = FigureAt(player, "Progress", Anchor::Left, {320, -40}, {600, 72}, theme::kTypeTitle);
    main.ScoreBar = &Bar(player, "Bar", Anchor::BottomLeft, {56, 64}, {1108, 24}, theme::kCyan);

    // The two buttons together are as wide as the player panel above them: 600 + 20 + 600 = 1220.
    // The offset of -700 is the right margin of 80, one button and the gap of 20.
    ButtonNode rankings = info.Add("Rankings", Button{.text = "battle_rankings", .anchor = Anchor::TopRight,
                                                      .offset = {-80 - 620, -736}, .size = {600, 128}});
    rankings.OnClick(main, &RankMainManager::OpenRankingsInfo);
    main.RankingsInfoButton = rankings;
    ButtonNode awards = info.Add("PhaseAwards", Button{.text = "battle_phase_awards", .anchor = Anchor::TopRight,
                                                       .offset = {-80, -736}, .size = {600, 128}});
    awards.OnClick(main, &RankMainManager::OpenPhaseAwardPanel);
    main.PhaseAwardButton = awards;

    // One button serves the start and the search. Its label, its shape and the two search texts
    // inside it are bound to the manager separately, so it can change the button's look and
    // caption by state.
    ButtonNode start = info.Add("Start", PrimaryButton{.text = "", .anchor = Anchor::BottomRight, .offset = {-80, 200},
                                                       .size = {1220, 200}, .type = theme::kTypeHeading});
    start.OnClick(main, &RankMainManager::StartRank);
    main.StartButton = start;
    main.StartButtonShape = start.Shape();
    main.StartName = start.TextLabel();
    main.MatchingAni = &start.Add("Searching", Text{.text = "battle_matching", .anchor = Anchor::Centre, .offset = {0, 24},
                                                    .size = {900, 80}, .type = theme::kTypeTitle, .align = Align::Centre,
                                                    .upper = true, .tracking = 0.1f})
                            .Get();
    // The search texts lie over the button's own label and begin hidden; they are to be shown for
    // a search, when the label gives way to them.
    main.MatchingAni->SetActive(false);
    main.MatchingTimerText = FigureAt(start, "Timer", Anchor::Bottom, {0, 24}, {900, 56}, theme::kTypeBody, theme::kText, Align::Centre);
    main.MatchingTimerText->GetObject().SetActive(false);
    main.MatchingTips = &info.Add("MatchingTips", Caption{.text = "battle_matching_tips", .anchor = Anchor::BottomRight,
                                                          .offset = {-80, 140}, .size = {1220, 40}, .align = Align::Centre})
                             .Get();
    main.MatchingTips->SetActive(false);
    // This line takes exactly the same rectangle as MatchingTips, 20 below the start button, so
    // the two must not be readable at the same time.
    main.ProhibitedTime = CaptionAt(info, "Prohibited", "", Anchor::BottomRight, {-80, 140}, {1220, 40}, theme::kRed, Align::Centre);

    // The match-found banner; its animation opens ban and pick.
    Node banner = root.Add("MatchFound", Panel{.anchor = Anchor::Centre, .size = {1600, 320}, .look = PanelLook::Primary()});
    banner.Add("Text", Text{.text = "battle_match_sucess", .anchor = Anchor::Fill, .type = theme::kTypeHero * 0.5f,
                            .color = theme::kInk, .align = Align::Centre, .upper = true, .tracking = 0.12f});
    // Starts inactive and is turned on by the clip below. That is why the animator sits on the
    // root and not on the banner, and why the curves address the banner by its name: renaming the
    // object means renaming it there too.
    banner.Get().SetActive(false);
    auto clip = std::make_shared<Clip>("ShowTips", kShowTips);
    // The infinite tangents make this a step and not a slope: the banner stays active from 0 to
    // 2.15 s and then goes off at once. The last key lies 0.05 s before the end, so the banner is
    // already off when the layer goes back to Idle.
    clip->Add("MatchFound", properties::Active(), Curve({{0.0f, 1.0f, 0, INFINITY}, {kShowTips - 0.05f, 0.0f, INFINITY, 0}}));
    // The banner opens vertically, from a fifth of its height to the full height in the first
    // quarter of a second.
    clip->Add("MatchFound", properties::LocalScaleY(), Curve::EaseInOut(0.0f, 0.2f, 0.25f, 1.0f));
    clip->AddEvent(kEnterSelect, "EnterSelectSongSub");
    // The manager starts the banner by firing ShowTips on this animator. The event is tied to its
    // method by the string alone, so the name in AddEvent and the one in OnEvent must stay equal;
    // the compiler does not notice a difference.
    auto& animator = root.Get().AddComponent<Animator>(OneShot({"ShowTips", "Show", "Hide"}, "ShowTips", clip));
    animator.OnEvent("EnterSelectSongSub", main, &RankMainManager::EnterSelectSongSub);
    main.animator = &animator;
}

// Builds the leaderboard page: the way back goes to the lobby manager, while the list, the
// player's own row and the update time go to a RankingsManager on the panel.
void BuildRankings(Node panel, RankMainManager& main) {
    panel.Add("Title", Text{.text = "battle_rankings", .anchor = Anchor::TopLeft, .offset = {176, -32}, .size = {900, 112},
                            .type = theme::kTypeTitle, .upper = true, .tracking = 0.08f});
    main.BackBattleMenuBtn = &panel.Add("Close", IconButton{.icon = Icon::Back, .anchor = Anchor::TopLeft, .offset = {48, -32},
                                                            .framed = false})
                                  .OnClick(main, &RankMainManager::ClosePanel)
                                  .Get();
    auto& rankings = panel.Get().AddComponent<RankingsManager>();
    rankings.UptadeTime = CaptionAt(panel, "Updated", "", Anchor::TopRight, {-80, -68}, {1000, 40}, theme::kDimText, Align::Right);
    Node mine = panel.Add("Mine", Panel{.anchor = Anchor::Top, .offset = {0, -184}, .size = {1500, 120}});
    auto& me = mine.Get().AddComponent<RankingsItemController>();
    // Medal and position start at the same point of the row, so the row is legible only if one of
    // them shows at a time.
    me.Ranking1to3Img = FigureAt(mine, "Medal", Anchor::Left, {40, 0}, {120, 80}, theme::kTypeTitle, theme::kGold, Align::Centre);
    me.RankingNum = FigureAt(mine, "Position", Anchor::Left, {40, 0}, {160, 80}, theme::kTypeTitle);
    me.Avatar = FigureAt(mine, "Avatar", Anchor::Left, {220, 0}, {80, 80}, theme::kTypeTitle, theme::kCyan, Align::Centre);
    me.Name = Prose(mine, "Name", Anchor::TopLeft, {330, -14}, {560, 56}, theme::kTypeBody, theme::kText, true);
    me.Title = CaptionAt(mine, "Title", "", Anchor::BottomLeft, {330, 14}, {560, 40});
    me.RankingImage = CaptionAt(mine, "Tier", "", Anchor::Right, {-300, 0}, {260, 40}, theme::kText, Align::Right);
    me.RankingScore = FigureAt(mine, "Score", Anchor::Right, {-40, 0}, {220, 80}, theme::kTypeTitle, theme::kText, Align::Right);
    // The player's own row is pinned above the list and uses the same controller type as a list
    // row, but it is bound here and is no child of the list's content.
    rankings.MyInfo = &me;
    Node list = panel.Add("List", Box{.anchor = Anchor::Top, .offset = {0, -336}, .size = {1500, 1000}});
    rankings.MainInfosCanvasGroup = &list.Get().AddComponent<CanvasGroup>();
    // The column is left empty here; rows are added to it at run time and it spaces them by 12.
    rankings.RankListContent = &list.Add("Rows", Column{.anchor = Anchor::Top, .gap = 12}).Get();
    // The loading text is a sibling of the list and not inside it, so it stays visible while the
    // list's canvas group is faded out.
    rankings.LoadingTips = &panel.Add("Loading", Caption{.text = "battle_loading", .anchor = Anchor::Centre}).Get();
}

// Builds the two award tables, by tier on the left and by leaderboard position on the right, and
// hands their row shapes to the PhaseAwardManager. The page has no way back yet when this returns:
// BuildRankScenes adds the button, because the lobby manager is not passed in here.
void BuildAwards(Node panel) {
    panel.Add("Title", Text{.text = "battle_phase_awards", .anchor = Anchor::TopLeft, .offset = {176, -32}, .size = {900, 112},
                            .type = theme::kTypeTitle, .upper = true, .tracking = 0.08f});
    auto& awards = panel.Get().AddComponent<PhaseAwardManager>();
    Node left = panel.Add("ByTier", Column{.anchor = Anchor::TopLeft, .offset = {160, -200}, .gap = 16});
    Node right = panel.Add("ByPosition", Column{.anchor = Anchor::TopRight, .offset = {-160, -200}, .gap = 16});
    // Rows are pushed in tier order, so the index in LeftList is the tier as CalculateCurrentRank
    // gives it. The bound is written out and does not follow kTopTier; another tier needs the loop
    // changed too, along with its texts battle_tier_N and battle_award_tier_N.
    for (int tier = 0; tier <= 5; ++tier) {
        Node row = left.Add("Tier " + std::to_string(tier), Panel{.size = {1040, 136}});
        awards.LeftList.push_back(row.Shape());
        row.Add("Name", Text{.text = "battle_tier_" + std::to_string(tier), .anchor = Anchor::Left, .offset = {48, 0}, .size = {500, 72},
                             .type = theme::kTypeTitle, .color = TierColour(tier), .upper = true});
        row.Add("Reward", Text{.text = "battle_award_tier_" + std::to_string(tier), .anchor = Anchor::Right,
                               .offset = {-48, 0}, .size = {440, 56}, .type = theme::kTypeBody, .align = Align::Right,
                               .prose = true});
    }
    // The order matches the rows of GCalculateCurrentRankingTier, so its result can index
    // RightList: position 37 gives row 4, which is "11 - 50". Its -1 for no row has to be sorted
    // out before indexing. A changed bracket must be changed in both places.
    const char* positions[] = {"1ST", "2ND", "3RD", "4 - 10", "11 - 50", "51 - 100", "101 - 1000"};
    for (int i = 0; i < 7; ++i) {
        Node row = right.Add(positions[i], Panel{.size = {1040, 136}});
        awards.RightList.push_back(row.Shape());
        row.Add("Position", Figure{.value = positions[i], .anchor = Anchor::Left, .offset = {48, 0}, .size = {400, 72},
                                   .type = theme::kTypeTitle, .color = i < 3 ? theme::kGold : theme::kText, .align = Align::Left});
        row.Add("Reward", Text{.text = "battle_award_position_" + std::to_string(i), .anchor = Anchor::Right,
                               .offset = {-48, 0}, .size = {500, 56}, .type = theme::kTypeBody, .align = Align::Right,
                               .prose = true});
    }
}

// Builds the ban and pick screen on a manager that already exists. The flow runs through it: the
// ban button calls the manager, and the ShowChart animation at the end calls it back with the
// steps towards the match.
void BuildBanPick(Node panel, SelectSongManager& bp) {
    panel.Add("Backdrop", Backdrop{});
    // Index 0 is the player on the left, index 1 the opponent on the right.
    bp.PlayerInfos[0] = &Card(panel, "Player", Anchor::TopLeft, {80, -64}, {1120, 300});
    bp.PlayerInfos[1] = &Card(panel, "Opponent", Anchor::TopRight, {-80, -64}, {1120, 300});
    panel.Add("Versus", Figure{.value = "VS", .anchor = Anchor::Top, .offset = {0, -160}, .size = {200, 120},
                               .type = theme::kTypeHeading, .color = theme::kOrange, .align = Align::Centre});
    panel.Add("Hint", Caption{.text = "battle_ban_hint", .anchor = Anchor::Top, .offset = {0, -412}, .size = {1600, 40},
                              .align = Align::Centre});
    // Starts without charts; they are put into this row at run time.
    bp.SongsCollection = &panel.Add("Charts", Row{.anchor = Anchor::Top, .offset = {0, -480}, .gap = 32}).Get();
    bp.BanSongOverTime = FigureAt(panel, "Count", Anchor::Bottom, {0, 220}, {300, 120}, theme::kTypeHeading, theme::kText, Align::Centre);
    bp.CountdownBarLeft = &Bar(panel, "BarLeft", Anchor::Bottom, {-640, 272}, {900, 16}, theme::kOrange);
    // The fill origin is turned round on the left bar, so the pair is mirrored about the count
    // between them. The layout is symmetric as well: the bars span -1090 to -190 and 190 to 1090,
    // and all three are centred 280 above the bottom edge.
    bp.CountdownBarLeft->fillOrigin = 1;
    bp.CountdownBarRight = &Bar(panel, "BarRight", Anchor::Bottom, {640, 272}, {900, 16}, theme::kOrange);
    ButtonNode ban = panel.Add("Ban", PrimaryButton{.text = "", .anchor = Anchor::Bottom, .offset = {0, 64}, .size = {720, 128},
                                                    .type = theme::kTypeBody});
    ban.OnClick(bp, &SelectSongManager::BanSongButtonEvent);
    bp.BanButton = ban;
    bp.SureButtonText = ban.TextLabel();

    // The final chart, shown by the announcement's animation, which also sends the ready.
    Node final = panel.Add("FinalChart", Panel{.anchor = Anchor::Centre, .offset = {0, -80}, .size = {1400, 760},
                                               .look = PanelLook::Tinted(theme::kOrange)});
    // Added last to the panel, after the cards, the charts and the ban button.
    bp.FinalChart = &final.Get().AddComponent<CanvasGroup>();
    CaptionAt(final, "Caption", "battle_final_chart", Anchor::TopLeft, {56, -48}, {800, 40}, theme::kOrange);
    bp.PrepareCover = &modes::AddTrackCover(final, "Cover", Anchor::Left, {56, -20}, {520, 520});
    bp.PrepareTitle = Prose(final, "Title", Anchor::Left, {640, 40}, {700, 96}, theme::kTypeHeading, theme::kText, true);
    CaptionAt(final, "Ready", "battle_get_ready", Anchor::Left, {640, -80}, {700, 40});
    // The ShowChart clip holds events and no curves, so unlike the match-found banner this panel
    // is not turned on by a curve; the code behind the events has to do it.
    final.Get().SetActive(false);
    auto clip = std::make_shared<Clip>("ShowChart", kShowChart);
    clip->AddEvent(kLoadPrepare, "Ani_LoadPrepareSub");
    clip->AddEvent(kSetAudio, "Ani_SetPlayAudio");
    clip->AddEvent(kReady, "Ani_Ready");
    // The trigger and the state share one name here, and there are no further triggers, so the
    // controller has just Idle and ShowChart.
    auto& animator = panel.Get().AddComponent<Animator>(OneShot({"ShowChart"}, "ShowChart", clip));
    animator.OnEvent("Ani_LoadPrepareSub", bp, &SelectSongManager::Ani_LoadPrepareSub);
    animator.OnEvent("Ani_SetPlayAudio", bp, &SelectSongManager::Ani_SetPlayAudio);
    animator.OnEvent("Ani_Ready", bp, &SelectSongManager::Ani_Ready);
    bp.animator = &animator;
}

// Fills the lower part of one side of the result: three judgement counts from the left, early and
// late from the right. `player` picks the set of fields to bind, those ending in 1 for the player
// and in 2 for the opponent, so both sides share one layout.
void Counts(Node side, RankResultSubManager& r, bool player) {
    // Holds a pointer to the binding and not the label itself, because the label does not exist
    // until the loop below creates it and stores it through that pointer.
    struct Line {
        const char* key;
        Color colour;
        Ref<Label>* value;
    };
    const Line lines[] = {{"mode_judge_decrypted", theme::kDecrypted, player ? &r.dec1 : &r.dec2},
                          {"mode_judge_received", theme::kReceived, player ? &r.rec1 : &r.rec2},
                          {"mode_judge_lost", theme::kLost, player ? &r.lost1 : &r.lost2}};
    // Column starts and widths belong together: a column begins 20 after the one before ends, 56 +
    // 280 + 20 = 356 and 356 + 220 + 20 = 596. Change them as a pair.
    const float xs[] = {56, 356, 596}, widths[] = {280, 220, 150};
    for (int i = 0; i < 3; ++i) {
        const Line& line = lines[i];
        CaptionAt(side, line.key, line.key, Anchor::BottomLeft, {xs[i], 150}, {widths[i], 40}, line.colour);
        *line.value = FigureAt(side, "Value", Anchor::BottomLeft, {xs[i], 64}, {widths[i], 80}, theme::kTypeTitle, line.colour);
    }
    CaptionAt(side, "EarlyCaption", "battle_early", Anchor::BottomRight, {-210, 150}, {170, 40}, theme::kEarly, Align::Right);
    *(player ? &r.earlyP3_1 : &r.earlyP3_2) = FigureAt(side, "Early", Anchor::BottomRight, {-210, 64}, {170, 80}, theme::kTypeTitle, theme::kEarly, Align::Right);
    CaptionAt(side, "LateCaption", "battle_late", Anchor::BottomRight, {-40, 150}, {170, 40}, theme::kLate, Align::Right);
    *(player ? &r.lateP3_1 : &r.lateP3_2) = FigureAt(side, "Late", Anchor::BottomRight, {-40, 64}, {170, 80}, theme::kTypeTitle, theme::kLate, Align::Right);
}

// Builds three layers under one panel: the waiting text, the result and the settlement. The first
// two carry canvas groups, while the settlement is bound as an object and begins switched off. The
// lobby object is passed in so that the result manager can get back to it.
void BuildResult(Node sub, RankResultSubManager& r, Object& lobby) {
    sub.Add("Backdrop", Backdrop{});
    r.RankMainMenu = &lobby;
    r.WaittingTips = &sub.Add("Waiting", Text{.text = "battle_waiting_result", .anchor = Anchor::Centre, .size = {1600, 96},
                                              .type = theme::kTypeTitle, .color = theme::kDimText, .align = Align::Centre,
                                              .upper = true, .tracking = 0.1f})
                          .Get()
                          .AddComponent<CanvasGroup>();
    Node result = sub.Add("Result", Box{.anchor = Anchor::Fill});
    r.ResultCanvas = &result.Get().AddComponent<CanvasGroup>();
    // The chart played.
    Node chart = result.Add("Chart", Panel{.anchor = Anchor::Top, .offset = {0, -48}, .size = {1400, 200}});
    r.DiffBg = chart.Shape();
    r.Cover = &modes::AddTrackCover(chart, "Cover", Anchor::Left, {32, 0}, {152, 152});
    r.TrackName = Prose(chart, "Title", Anchor::TopLeft, {216, -28}, {900, 72}, theme::kTypeTitle, theme::kText, true);
    r.TrackMusician = Prose(chart, "Musician", Anchor::BottomLeft, {216, 32}, {700, 48}, theme::kTypeLabel, theme::kDimText);
    r.DiffInfo = FigureAt(chart, "Difficulty", Anchor::Right, {-48, 0}, {400, 64}, theme::kTypeBody, theme::kText, Align::Right);
    // Both sides come from the same pass, 0 the player and 1 the opponent; the conditional
    // assignments choose which binding receives the widget. A field added for one side needs its
    // counterpart in the same expression, or the other side overwrites it.
    for (int p = 0; p < 2; ++p) {
        const bool player = p == 0;
        Node side = result.Add(player ? "Player" : "Opponent",
                               Panel{.anchor = player ? Anchor::Left : Anchor::Right,
                                     .offset = {player ? theme::kNavGutter : -80.0f, -80}, .size = {1112, 840}});
        (player ? r.P1WinBorder : r.P2WinBorder) = side.Shape();
        RankPlayerInfoController& card = Card(side, "Card", Anchor::Top, {0, -32}, {1048, 280});
        // The card controller is the same type for both sides, so it is told here which one it
        // stands for.
        card.isPlayer = player;
        (player ? r.Player1 : r.Player2) = &card;
        (player ? r.P1WinOrLose : r.P2WinOrLose) =
            side.Add("Mark", Text{.anchor = Anchor::TopLeft, .offset = {56, -336}, .size = {500, 96}, .type = theme::kTypeHeading,
                                  .upper = true, .tracking = 0.12f})
                .TextLabel();
        CaptionAt(side, "ScoreCaption", "challenge_score", Anchor::TopLeft, {56, -450}, {400, 40});
        (player ? r.score1 : r.score2) = FigureAt(side, "Score", Anchor::TopLeft, {56, -490}, {1000, 176}, theme::kTypeHero * 0.85f);
        if (player) {
            // The timing of the player's hits, early on the left: 19 bars beside the outcome.
            CaptionAt(side, "TimingCaption", "battle_timing", Anchor::TopRight, {-56, -340}, {400, 40}, theme::kDimText, Align::Right);
            Node histogram = side.Add("Timing", Row{.anchor = Anchor::TopRight, .offset = {-56, -400}, .gap = 4});
            // Bar 9 is the middle, with nine early bars before it and nine late ones after. They
            // are pushed from left to right, so the index in judgeTimingStatRects runs from
            // earliest to latest. The row is 19 x 12 + 18 x 4 = 300 wide.
            for (int i = 0; i < 19; ++i) {
                // The bin keeps a fixed 12 by 80 place in the row, and the bar stands on its floor
                // at a height of 4. Changing the bar's height therefore makes it grow upwards
                // without moving its neighbours.
                Node bin = histogram.Add("Bin", Box{.size = {12, 80}});
                Node bar = bin.Add("Bar", Box{.anchor = Anchor::Bottom, .size = {12, 4}});
                auto& image = bar.Get().AddComponent<Image>();
                image.color = i == 9 ? theme::kCyan : i < 9 ? theme::kEarly : theme::kLate;
                r.judgeTimingStatRects.push_back(&image);
            }
        }
        Counts(side, r, player);
    }
    // This label and those after it are created and hidden at once: the figures are not part of
    // this page, but their bindings are filled, so a write to them reaches a real label.
    r.maxcombo1 = FigureAt(result, "MaxCombo", Anchor::Bottom, {-160, 330}, {200, 10}, theme::kTypeSmall);
    r.maxcombo1->GetObject().SetActive(false);
    r.allcombo1 = FigureAt(result, "AllCombo", Anchor::Bottom, {160, 330}, {200, 10}, theme::kTypeSmall);
    r.allcombo1->GetObject().SetActive(false);
    // The list holds the addresses of the bindings, so the loop assigns the manager's own fields
    // and not copies of them.
    for (Ref<Label>* hidden : {&r.earlyP2_1, &r.lateP2_1, &r.decPlusP3_1, &r.earlyP2_2, &r.lateP2_2, &r.decPlusP3_2}) {
        *hidden = FigureAt(result, "Detail", Anchor::Bottom, {0, 0}, {10, 10}, theme::kTypeSmall);
        (*hidden)->GetObject().SetActive(false);
    }
    ButtonNode next = result.Add("Next", PrimaryButton{.text = "battle_settlement", .anchor = Anchor::Bottom, .offset = {0, 48},
                                                       .size = {620, 128}, .type = theme::kTypeBody});
    // The result page leads on to the settlement through this button, not through an animation
    // event.
    next.OnClick(r, &RankResultSubManager::ShowRankSettlementPanel);
    r.NextButton = &next.Get();
    r.ReportButton = &result.Add("Report", Button{.text = "dialog_battle_report", .anchor = Anchor::BottomRight, .offset = {-80, 48},
                                                  .size = {360, 128}})
                          .OnClick(r, &RankResultSubManager::Report)
                          .Get();

    // The settlement page: the outcome, the rating change and the tier bar moving from before to after.
    Node settle = sub.Add("Settlement", Box{.anchor = Anchor::Fill});
    r.RankSettlementCanvas = &settle.Get();
    Node card = settle.Add("Card", Panel{.anchor = Anchor::Centre, .offset = {0, 80}, .size = {1500, 760}});
    r.RankSettlementBG = card.Shape();
    r.WinOrLoseNum = card.Add("Outcome", Text{.anchor = Anchor::Top, .offset = {0, -64}, .size = {1200, 200},
                                              .type = theme::kTypeHero, .align = Align::Centre})
                         .TextLabel();
    r.BattleChangeNum = FigureAt(card, "Change", Anchor::Top, {0, -280}, {800, 110}, theme::kTypeFigure, theme::kGold, Align::Centre);
    // The tier before the match stands left of the arrow, the one after it on the right.
    r.PlayerRankImg = card.Add("Before", Text{.anchor = Anchor::Left, .offset = {96, -100}, .size = {500, 72},
                                              .type = theme::kTypeTitle, .upper = true}).TextLabel();
    card.Add("Arrow", Figure{.value = "→", .anchor = Anchor::Centre, .offset = {0, -100}, .size = {200, 96},
                             .type = theme::kTypeHeading, .color = theme::kDimText, .align = Align::Centre});
    r.TargetRankImg = card.Add("After", Text{.anchor = Anchor::Right, .offset = {-96, -100}, .size = {500, 72},
                                             .type = theme::kTypeTitle, .align = Align::Right, .upper = true}).TextLabel();
    r.UserScoreBar = &Bar(card, "Bar", Anchor::Bottom, {0, 150}, {1300, 28}, theme::kCyan);
    r.UserScoreText = FigureAt(card, "Progress", Anchor::Bottom, {0, 56}, {800, 72}, theme::kTypeTitle, theme::kText, Align::Centre);
    auto& settleAnimator = settle.Get().AddComponent<Animator>(Settlement());
    auto& animation = settle.Get().AddComponent<WinLossSettlementAnimationController>();
    // These copy the bindings of the result manager, so the bar and the labels above must have
    // been created by now.
    animation.ScoreBar = r.UserScoreBar;
    animation.UserScoreText = r.UserScoreText;
    animation.PlayerRatingImg = r.PlayerRankImg;
    // Both fields refer to the one label left of the arrow, so a text written through either of
    // them replaces the other's.
    animation.RankUpRankTypeImg = r.PlayerRankImg;
    animation.animator = &settleAnimator;
    // The four names are the events placed in the clips of Settlement(). Same fires the first
    // alone; Up and Down also fire the tier change and their own bar move.
    settleAnimator.OnEvent("SetScoreBar", animation, &WinLossSettlementAnimationController::SetScoreBar);
    settleAnimator.OnEvent("SetRankUpScoreBar", animation, &WinLossSettlementAnimationController::SetRankUpScoreBar);
    settleAnimator.OnEvent("SetRankDownScoreBar", animation, &WinLossSettlementAnimationController::SetRankDownScoreBar);
    settleAnimator.OnEvent("ChangeRankImageAndType", animation, &WinLossSettlementAnimationController::ChangeRankImageAndType);
    // The two buttons are 600 wide and centred 340 to either side, which leaves 80 between them.
    r.BackButton = &settle.Add("Back", Button{.text = "battle_back_to_lobby", .anchor = Anchor::Bottom, .offset = {-340, 64},
                                              .size = {600, 128}})
                        .OnClick(r, &RankResultSubManager::BackToBattleMenu)
                        .Get();
    r.RoundButton = &settle.Add("Round", PrimaryButton{.text = "battle_one_more_round", .anchor = Anchor::Bottom,
                                                       .offset = {340, 64}, .size = {600, 128}, .type = theme::kTypeBody})
                         .OnClick(r, &RankResultSubManager::OneMoreRound)
                         .Get();
    settle.Get().SetActive(false);
}

}  // namespace

// Creates the camera, the canvas and the five screens, then the managers, and lets the builders
// bind widgets to them. Managers, widgets and click handlers hold plain references to one another
// across screens, so these objects have to stay in place for as long as the scene is in use.
void BuildRankScenes(Scene& scene) {
    Object& cameraObject = scene.CreateRoot("Camera");
    cameraObject.AddComponent<Camera>().backgroundColor = theme::kInk;
    Object& canvasObject = scene.CreateRoot("Canvas");
    Node root = MakeCanvas(canvasObject);
    root.Add("Backdrop", Backdrop{});

    // All screens exist before a builder runs, because the lobby manager is given the other
    // panels. The match-found banner is added to the root later, by BuildLobby, and so comes after
    // all five screens.
    Node lobby = root.Add("RankMain", Box{.anchor = Anchor::Fill});
    lobby.Get().AddComponent<CanvasGroup>();
    Node rankingsPanel = root.Add("RankingsInfo", Box{.anchor = Anchor::Fill});
    Node awardsPanel = root.Add("PhaseAwardPanel", Box{.anchor = Anchor::Fill});
    Node select = root.Add("SelectSong", Box{.anchor = Anchor::Fill});
    Node result = root.Add("RankResult", Box{.anchor = Anchor::Fill});
    result.Get().AddComponent<CanvasGroup>();

    // The manager has to exist before the builders run, since they bind its methods as click
    // handlers and fill its fields.
    auto& main = lobby.Get().AddComponent<RankMainManager>();
    main.selectSongManager = &select.Get();
    main.RankResultSub = &result.Get();
    main.RankingsInfo = &rankingsPanel.Get().AddComponent<CanvasGroup>();
    main.PhaseAwardPanel = &awardsPanel.Get().AddComponent<CanvasGroup>();
    BuildLobby(lobby, main, root);
    BuildRankings(rankingsPanel, main);
    BuildAwards(awardsPanel);
    // Leads to the same ClosePanel as the way back from the rankings, so that one method has to
    // serve both pages.
    ButtonNode close = awardsPanel.Add("Close", IconButton{.icon = Icon::Back, .anchor = Anchor::TopLeft, .offset = {48, -32},
                                                      .framed = false});
    close.OnClick(main, &RankMainManager::ClosePanel);

    auto& bp = select.Get().AddComponent<SelectSongManager>();
    BuildBanPick(select, bp);
    auto& sub = result.Get().AddComponent<RankResultSubManager>();
    BuildResult(result, sub, lobby.Get());

    // Switched off last, once all is built and bound, so the scene starts with the lobby alone.
    for (Node panel : {rankingsPanel, awardsPanel, select, result}) panel.Get().SetActive(false);
}

}  // namespace zv::battle
