/*
 * Runs the screens of a four-track course: the selection, the pre-play panel, the track result
 * with its countdown and the closing result. StartClick puts the run state, the track list and the
 * first track into GlobalStaticInfo, and the later screens read them back from there. The length
 * of ChallengeScores is the position in the course, so a track's score has to be in that list
 * before its result screen opens. Courses and best records come from Session. ChallengeBackend
 * starts the run, takes the uploads and the final report, and its callbacks set flags that the
 * per-frame methods then act on.
 */
#include "modes/challenge/challenge_screens.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "base/log.h"
#include "content/catalogue/grade.h"
#include "content/catalogue/song_meta.h"
#include "core/handover/global_static_info.h"
#include "core/handover/screen_handover.h"
#include "engine/platform/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "modes/challenge/challenge_backend.h"
#include "modes/challenge/challenge_gauge.h"
#include "modes/common/play_loader.h"
#include "modes/common/track_cover.h"
#include "play/game_control.h"
#include "ui/common/ui_manager.h"
#include "ui/common/ui_text.h"
#include "base/clock.h"
#include "ui/common/ui_sound.h"
#include "ui/dialogs/dialogs.h"
#include "ui/widgets/node.h"
#include "ui/widgets/panel_shape.h"
#include "ui/widgets/text_key.h"
#include "ui/widgets/theme.h"

namespace zv::challenge {
namespace {

// Written on each new selection and read back by Start, so the selection reopens on the same
// course.
constexpr const char* kLastSelectedPreference = "last_selected_challenge_id";
// Wait between a finished upload and the next button opening, counted down with deltaTime.
constexpr float kEnableNextAfter = 1.2f;
// A shield takes the broken colour once the run's lowest HP has been under its border, even if the
// HP rose again later.
constexpr Color kShieldIntact = theme::kGold;
constexpr Color kShieldBroken = theme::Rgb(0x5A2030);

// The enum's number is the index into the palette, so callers must pass a difficulty that the
// palette has a colour for.
Color DifficultyColour(EDifficulty d) { return theme::kDifficulty[static_cast<std::size_t>(d)]; }

// May be null; each caller checks the result and has its own way on without a backend.
ChallengeBackend* BackendOf(World& world) { return world.TryService<ChallengeBackend>(); }

// Gives an empty string when the catalogue, the track or the chart is missing, and found tells the
// caller so. Level 12 with isPlus set gives "12+".
std::string LevelText(const std::string& track, EDifficulty difficulty, bool* found = nullptr) {
    if (found) *found = false;
    SongMeta* songs = SongMeta::CommonInstance();
    SongMeta::Item* item = songs ? songs->FindTrack(track) : nullptr;
    const SongMeta::Chart* chart = item ? ChartOfDifficultyOrNull(*item, difficulty) : nullptr;
    if (!chart) return "";
    if (found) *found = true;
    return std::to_string(chart->level) + (chart->isPlus ? "+" : "");
}

// Without a catalogue entry the part of the id after the first slash serves as the title. With no
// slash, find gives npos, adding 1 wraps to 0, and the whole id is used.
std::string TrackTitle(const std::string& track) {
    SongMeta* songs = SongMeta::CommonInstance();
    SongMeta::Item* item = songs ? songs->FindTrack(track) : nullptr;
    return item ? item->title : track.substr(track.find('/') + 1);
}

// A label that was not wired up is skipped, so callers need no null checks of their own.
void SetText(const Ref<Label>& label, const std::string& text) {
    if (label) label->SetText(text);
}

// Both ends of the move are named first and IssueTransition then starts it. Nothing happens once
// the manager is gone.
void Move(const Ref<ui::UIManager>& manager, int from, int to) {
    ui::UIManager* m = manager.TryGet();
    if (!m) return;
    m->TransitionFrom(from);
    m->TransitionTo(to);
    m->IssueTransition();
}

// Pads with zeros to seven digits, so 98765 gives "0098765". Negative scores read as zero, and
// longer numbers are not cut.
std::string Seven(int score) { return fmt::format("{:07}", std::max(0, score)); }

// The fallback is static so that the returned reference stays valid when there is no
// GlobalStaticInfo. Callers share it, so it should only be read.
ChallengeVariables& RunState() {
    static ChallengeVariables none;
    GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    return info != nullptr ? info->challengeVariables : none;
}

}  // namespace

// Season courses 1 to 4 are Detected, 5 to 7 Invaded and 8 to 10 Massive. An id that is not in the
// table counts as Massive too. The table is built on the first call and kept.
EDifficulty DisplayDifficulty(const std::string& id) {
    static const std::map<std::string, EDifficulty> table = [] {
        std::map<std::string, EDifficulty> t;
        for (int i = 1; i <= 10; ++i) {
            const EDifficulty d = i <= 4 ? EDifficulty::Detected : i <= 7 ? EDifficulty::Invaded : EDifficulty::Massive;
            // The number is padded to two digits to match the ids, so 4 is stored under
            // "common_season03_04".
            t[fmt::format("common_season03_{:02}", i)] = d;
        }
        t["qeb_2024"] = t["qeb_2025"] = EDifficulty::Massive;
        return t;
    }();
    const auto found = table.find(id);
    return found != table.end() ? found->second : EDifficulty::Massive;
}

// An id that begins with "special" loses its last three characters, so "special_a_01" and
// "special_a_02" share the key ending in "special_a". Other ids are used whole.
std::string SelectTitleKey(const std::string& id) {
    std::string key = id;
    if (key.rfind("special", 0) == 0 && key.size() >= 3) key.resize(key.size() - 3);
    return "challenge/select_title/" + key;
}

// Takes the number in the third underscore-separated part of the id. "common_season03_04" gives 4,
// hence (4 + 1) / 10 = 0.5. Ids with fewer than two underscores, or with something else in that
// place, give no value.
std::optional<float> ScrollOfCourse(const std::string& id) {
    std::size_t start = 0;
    for (int part = 0; part < 2; ++part) {
        // After two rounds start points just past the second underscore, where the third part
        // begins.
        start = id.find('_', start);
        if (start == std::string::npos) return std::nullopt;
        ++start;
    }
    const std::size_t end = id.find('_', start);
    const std::string third = id.substr(start, end == std::string::npos ? std::string::npos : end - start);
    int n = 0;
    const auto [ptr, error] = std::from_chars(third.data(), third.data() + third.size(), n);
    // from_chars stops quietly at the first character that is no digit, so ptr must also have
    // reached the end. Otherwise "04a" would pass as 4.
    if (error != std::errc() || ptr != third.data() + third.size() || third.empty()) return std::nullopt;
    return static_cast<float>(n + 1) / 10.0f;
}

// Whole days and the whole hours left over; minutes are dropped. 200000 seconds are 2 days and
// 27200 seconds, which gives 7 hours.
std::string TimeLeftText(std::int64_t secondsLeft, const std::string& day, const std::string& hour) {
    const std::int64_t days = secondsLeft / 86400;
    const std::int64_t hours = (secondsLeft % 86400) / 3600;
    return fmt::format("{}{} {}{}", days, day, hours, hour);
}

// A common course is named by the last two characters of its id: "common_season03_04" on track 2
// gives "04 Dan: Track 2/4". Shorter ids are used whole.
std::string TrackInfoLine(const std::string& id, bool special, int track) {
    if (special) return fmt::format("SP Dan: Track {}/4", track);
    return fmt::format("{} Dan: Track {}/4", id.size() >= 2 ? id.substr(id.size() - 2) : id, track);
}

// One star for clearing, plus one for each star border that the lowest HP of the run did not fall
// under. With borders 300 and 600 and a lowest HP of 450 that makes 2. HP regained later does not
// bring a star back.
int CountStars(const std::vector<BestScoreRecord>& scores, const ChallengeVariables& run) {
    if (scores.empty()) return 0;
    // A missing record counts like a failed track, and one of either kind leaves the course
    // without stars.
    for (const auto& record : scores)
        if (!record || (record->flags & BestScoreItem::FLAG_CLR) == 0) return 0;
    int stars = 1;
    for (const int b : run.starBorders)
        if (run.lowestHp >= b) ++stars;
    // The screens draw three stars, so further borders add nothing.
    return std::min(stars, 3);
}

// Without a localised name one is made from the type and the part after the last underscore: a
// common "common_season03_04" becomes "DAN 04".
std::string CourseName(const ChallengeModel& model) {
    const std::string key = "challenge_name_" + model.id;
    std::string text = ui::UiText(key);
    if (!text.empty()) return text;
    const std::size_t last = model.id.rfind('_');
    return (model.type == ChallengeModel::Type::Special ? "SP " : "DAN ") +
           (last == std::string::npos ? model.id : model.id.substr(last + 1));
}

// Measured from the middle of the bar. Border 50 of 100 at height 200 gives 100 - 100 + 2.5 = 2.5.
// The check on maxHp avoids a division by zero.
float ShieldBarY(int border, int maxHp, float height) {
    return maxHp > 0 ? static_cast<float>(border) / static_cast<float>(maxHp) * height - height / 2.0f + 2.5f : 0.0f;
}

// The strip is 560 wide and measured from its middle, so border 25 of 100 gives 140 - 280 = -140.
float ShieldStripX(int border, int maxHp) {
    return maxHp > 0 ? static_cast<float>(border) / static_cast<float>(maxHp) * 560.0f - 280.0f : 0.0f;
}

// GameControl keeps a pointer to this plugin across the scene change, so it has to be an object
// that outlives the scenes.
PlayModePlugin& CoursePlugin() {
    static ChallengeCoursePlugin plugin;
    return plugin;
}

// --- Course items --------------------------------------------------------------------------------------------

void ChallengeItemController::Initialize(const ChallengeModel& model) {
    // Both are kept because page switching filters the rows by type, and a click finds its course
    // again by id.
    id = model.id;
    type = model.type;
    // Read afresh on each call, because LateUpdate runs Initialize again on an existing row once a
    // record has come in.
    const ChallengeBestRecord record = Session::Instance().BestRecord(model.id);
    SetText(title, CourseName(model));
    // A cost of zero shows the localised text for a free course in place of "0 DP".
    const std::string cost = model.playCost > 0 ? fmt::format("{} DP", model.playCost) : ui::UiText("challenge_free");
    SetText(subtitle, fmt::format("{}  ·  {}", FullName(DisplayDifficulty(model.id)), cost));
    if (newBadge) newBadge->SetActive(model.isNew);
    // Starts empty so that a refresh also wipes an old badge. The clear state is assigned first
    // and the combo mark appended, giving for example the clear text followed by "  AP".
    std::string badge;
    if (record.clearState == ChallengeBestRecord::ClearState::Clear) badge = ui::UiText("challenge_badge_clear");
    if (record.clearState == ChallengeBestRecord::ClearState::Failed) badge = ui::UiText("challenge_badge_failed");
    if (record.fcAdState == ChallengeBestRecord::FcAdState::Ad) badge += "  AP";
    if (record.fcAdState == ChallengeBestRecord::FcAdState::FcNotAd) badge += "  FC";
    SetText(badgeText, badge);
    std::string starLine;
    // The i-th star is filled when starCount is at least i, so a count of 2 gives "★★☆".
    for (int i = 1; i <= 3; ++i) starLine += record.starCount < i ? "☆" : "★";
    SetText(starsText, starLine);
    if (model.isTimeLimited) {
        // untilTime has to be in Unix seconds, like the calendar value taken from it.
        const std::int64_t left = model.untilTime - modes::ModeCalendar(GetWorld()).UnixSeconds();
        SetText(timeLimitText, TimeLeftText(left, ui::UiText("time_day"), ui::UiText("time_hour")));
    } else if (timeLimitBudge) {
        timeLimitBudge->SetActive(false);
    }
    const auto& contest = Session::Instance().contestData;
    // The mark needs contest data that names this very course and stands at stage 2. In all other
    // cases it is switched off, so a refresh can remove it as well.
    if (qebMark) qebMark->SetActive(contest && contest->contest_id == model.id && contest->stage == 2);
}

// Not forced, so clicking the course that is already shown does not rebuild its details.
void ChallengeItemController::ReportSelectButtonClicked() {
    if (challengeSelectController) challengeSelectController->OnReportSelectChallenge(*this, false);
}

// Restyles the row alone. OnReportSelectChallenge calls it across the list, so that one row ends
// up highlighted.
void ChallengeItemController::_setSelect(bool value) {
    isSelected = value;
    if (shape) {
        shape->look = value ? kit::PanelLook::Selected() : kit::PanelLook::Plain();
        // Has to follow the line above, which replaces the whole look and would overwrite this
        // fill.
        if (value) shape->look.fill = {theme::kPurple.WithAlpha(0.95f), theme::kPanel.WithAlpha(0.95f), {1, 0}};
    }
}

void ChallengeAwardItemController::Initialize(const ChallengeModel::ChallengeReward& reward) {
    const bool received = Session::Instance().receivedRewardIdSet.contains(reward.id);
    if (isReceive) isReceive->SetActive(received);
    // The alpha belongs to the card's CanvasGroup, so a received reward is dimmed together with
    // its texts.
    if (awardBg) awardBg->alpha = received ? 0.5f : 1.0f;
    // Reading the reward's type, amount or condition can throw out_of_range. The card then keeps
    // the texts set so far, the problem is logged, and the other rewards are still shown.
    try {
        const auto kind = reward.GetRewardType();
        SetText(awardNum, kind == ChallengeModel::ChallengeReward::RewardType::DataParticle
                              ? std::to_string(reward.GetRewardAmount())
                              : "");
        // Any type other than data particles and titles is labelled as a frame.
        const char* key = kind == ChallengeModel::ChallengeReward::RewardType::DataParticle ? "challenge_reward_dp"
                          : kind == ChallengeModel::ChallengeReward::RewardType::Title  ? "challenge_reward_title"
                                                                                       : "challenge_reward_frame";
        SetText(itemText, ui::UiText(key));
        if (reward.GetRewardCondition() == ChallengeModel::ChallengeReward::ConditionType::FetchStar) {
            std::string line;
            // The clamp keeps the line to three stars at most: a requirement of 5 draws 3, and a
            // negative one draws none.
            for (int i = 0; i < std::clamp(reward.GetStarRequirement(), 0, 3); ++i) line += "★";
            SetText(starsText, line);
        } else {
            SetText(starsText, ui::UiText("challenge_reward_on_clear"));
        }
    } catch (const std::out_of_range& e) {
        log::Warning("Challenge reward {} cannot be shown: {}", reward.id, e.what());
    }
}

// --- Selection -----------------------------------------------------------------------------------------------

void ChallengeSelectController::Start() {
    opened_ = true;
    // The pre-play and track result screens act only while this flag is set, so clearing it here
    // keeps them idle.
    if (openedAfterPauseExit) GlobalStaticInfo::IsChallengeScene = false;
    awardItemList.clear();
    ChallengeItemControllerDict.clear();
    Session& session = Session::Instance();
    // Must come before front() below, which needs at least one course.
    if (session.activeChallenges.empty()) return ShowEmpty();
    Preferences* preferences = GetWorld().TryService<Preferences>();
    const std::string first = session.activeChallenges.front().id;
    std::string last = preferences ? preferences->GetString(kLastSelectedPreference, first) : first;
    if (challengeItemListContainer) {
        kit::Node list(*challengeItemListContainer);
        // Walks backwards, so the last active course becomes the first row and the first one the
        // last.
        for (auto it = session.activeChallenges.rbegin(); it != session.activeChallenges.rend(); ++it) {
            kit::ButtonNode row = list.Add(it->id, kit::ListRow{.title = "", .subtitle = "", .figure = "",
                                                                .badge = "", .size = {listRowWidth, 176}});
            auto& item = row.Get().AddComponent<ChallengeItemController>();
            item.shape = row.Shape();
            // The children are looked up by name and used without a null check, so these names
            // must match the ones ListRow creates. The empty texts passed above are filled by
            // Initialize.
            item.title = row.Get().FindChild("Title")->GetComponent<Label>();
            item.subtitle = row.Get().FindChild("Subtitle")->GetComponent<Label>();
            item.starsText = row.Get().FindChild("Figure")->GetComponent<Label>();
            item.starsText->size = theme::kTypeBody;
            item.badgeText = row.Get().FindChild("Badge")->GetComponent<Label>();
            kit::Node badge = row.Add("New", kit::Caption{.text = "challenge_badge_new", .anchor = kit::Anchor::TopRight,
                                                          .offset = {-40, -16}, .size = {200, 40}, .color = theme::kOrange,
                                                          .align = kit::Align::Right});
            item.newBadge = &badge.Get();
            kit::Node limit = row.Add("TimeLimit", kit::Caption{.anchor = kit::Anchor::BottomLeft, .offset = {620, 24},
                                                                .size = {220, 40}, .color = theme::kCyan});
            item.timeLimitBudge = &limit.Get();
            item.timeLimitText = limit.TextLabel();
            kit::Node contest = row.Add("Contest", kit::Caption{.text = "challenge_badge_contest",
                                                                .anchor = kit::Anchor::TopLeft, .offset = {40, -12},
                                                                .size = {240, 36}, .color = theme::kGold});
            item.qebMark = &contest.Get();
            item.challengeSelectController = this;
            row.OnClick(item, &ChallengeItemController::ReportSelectButtonClicked);
            // Runs after the labels and badges are wired, because Initialize silently skips those
            // that are still null.
            item.Initialize(*it);
            ChallengeItemControllerDict[it->id] = &item;
        }
    }
    // A saved course that Session no longer finds gives way to the first active one.
    if (!session.Find(last)) last = first;
    const ChallengeModel* model = session.Find(last);
    // The page goes first, so that the row is visible and in its place when it is selected.
    OnReportSwitchChallengePage(model->type);
    if (auto found = ChallengeItemControllerDict.find(last); found != ChallengeItemControllerDict.end() && found->second)
        OnReportSelectChallenge(*found->second, false);
    // An id without a number in its third part leaves the scroll position as it is.
    if (auto scroll = ScrollOfCourse(last)) listScroll = *scroll;
}

void ChallengeSelectController::ShowEmpty() {
    // With no selected id, LateUpdate skips its record refresh.
    selectedChallengeId.clear();
    if (emptyText) emptyText->GetObject().SetActive(true);
    if (playButton) playButton->SetInteractable(false);
    for (auto& row : trackItems) {
        SetText(row.trackTitleText, "");
        SetText(row.chartDifficultyText, "");
        if (row.trackImage) row.trackImage->Show("", true);
    }
    SetText(GradesSum, Seven(0));
    SetText(GradesImage, "");
    SetText(MaxHp, "");
    SetText(ChallengePayDataParticle, "");
    SetText(ChallengeDanText, "");
}

// Null in two cases: no row has the selected id, or the row has been destroyed and its Ref is
// empty.
ChallengeItemController* ChallengeSelectController::Selected() const {
    const auto found = ChallengeItemControllerDict.find(selectedChallengeId);
    return found != ChallengeItemControllerDict.end() ? found->second.TryGet() : nullptr;
}

// Fills the whole detail side from the course and its best record, and remembers the choice. A
// course that Session does not know is ignored.
void ChallengeSelectController::OnReportSelectChallenge(ChallengeItemController& item, bool isForce) {
    const ChallengeModel* model = Session::Instance().Find(item.id);
    if (!model) return;
    item._setSelect(true);
    // Choosing the shown course again ends here with the highlight set. LateUpdate passes isForce
    // to get past this and redraw the same course with its new record.
    if (model->id == selectedChallengeId && !isForce) return;
    if (playButton) playButton->SetInteractable(true);
    const EDifficulty d = DisplayDifficulty(model->id);
    if (scorePanel) scorePanel->look = kit::PanelLook::Tinted(DifficultyColour(d));
    if (rewardInfoPanel) rewardInfoPanel->look = kit::PanelLook::Tinted(DifficultyColour(d));
    // Set before the rows are restyled below, since each row compares its id with this one.
    selectedChallengeId = model->id;
    // The result screens read the course id from here, after the selection's own state is gone.
    GlobalStaticInfo::SelectedChallengeModel = model->id;
    const ChallengeBestRecord record = Session::Instance().BestRecord(model->id);
    if (Preferences* preferences = GetWorld().TryService<Preferences>()) {
        preferences->SetString(kLastSelectedPreference, model->id);
        // A failed save is only logged: the selection itself goes on.
        if (auto error = preferences->Save()) log::Warning("preferences not saved: {}", *error);
    }
    for (auto& [id, controller] : ChallengeItemControllerDict)
        if (controller) controller->_setSelect(id == selectedChallengeId);
    // Kept so that LateUpdate can compare it with the stored record. The id is written in
    // explicitly because that comparison matches on it.
    displayBestRecord = record;
    displayBestRecord->id = model->id;
    SetText(ChallengeDanText, CourseName(*model));
    SetText(GradesSum, Seven(record.totalScore));
    if (GradesImage) {
        const bool played = record.clearState != ChallengeBestRecord::ClearState::NotPlayed;
        // The grade scale is for a single track, so the total is divided by the four tracks:
        // 3920000 is graded as 980000. An unplayed course shows no grade at all.
        GradesImage->SetText(played ? std::string(GradeName(CalculateGrade(record.totalScore / 4))) : "");
    }
    SetText(ChallengePayDataParticle, std::to_string(model->playCost));
    for (int i = 0; i < 3; ++i)
        if (GradesStarList[static_cast<std::size_t>(i)])
            GradesStarList[static_cast<std::size_t>(i)]->color = i < record.starCount ? theme::kGold : theme::kLine;
    // Both lists are refilled in step, so one index names the same track in each.
    sortedMetaList.clear();
    ActiveDifficultyList.clear();
    // Stops at the shorter of the two, so a course with more charts than there are rows does not
    // run past them.
    for (std::size_t i = 0; i < model->charts.size() && i < trackItems.size(); ++i) {
        const auto& chart = model->charts[i];
        sortedMetaList.push_back(chart.trackId);
        ActiveDifficultyList.push_back(chart.difficulty);
        TrackItem& row = trackItems[i];
        if (row.chartDifficultyBackground) row.chartDifficultyBackground->look = kit::PanelLook::Tinted(DifficultyColour(chart.difficulty));
        const bool visible = static_cast<int>(i) < record.maxViewChartCount;
        const std::string shortName(ShortName(chart.difficulty));
        if (visible) {
            SetText(row.trackTitleText, TrackTitle(chart.trackId));
            bool found = false;
            const std::string level = LevelText(chart.trackId, chart.difficulty, &found);
            SetText(row.chartDifficultyText, found ? shortName + " " + level : shortName);
        } else {
            SetText(row.trackTitleText, "????");
            SetText(row.chartDifficultyText, shortName + " ???");
        }
        if (row.chartDifficultyText) row.chartDifficultyText->color = DifficultyColour(chart.difficulty);
        if (row.trackImage) row.trackImage->Show(chart.trackId, !visible);
    }
    // HP is held in ten-thousandths of the displayed unit: 1000000 reads as 100.
    SetText(MaxHp, std::to_string(model->maxHp / 10000));
    for (auto& object : awardItemList)
        if (object) GetWorld().Destroy(*object);
    awardItemList.clear();
    // A row lays its cards out once: each course gets a row of its own.
    if (challengeAwardItemListContainer && challengeAwardItemListContainer->Parent()) {
        // The parent is fetched before the old list is destroyed, because it is reached through
        // that list and the new one has to be added to it.
        Object& parent = *challengeAwardItemListContainer->Parent();
        GetWorld().Destroy(*challengeAwardItemListContainer);
        challengeAwardItemListContainer =
            &kit::Node(parent).Add("List", kit::Row{.anchor = kit::Anchor::BottomLeft, .offset = {24, 24}, .gap = 8}).Get();
    }
    // Sorting pointers leaves the model's own order alone. They point into model->rewards, which
    // must not change while the cards are built.
    std::vector<const ChallengeModel::ChallengeReward*> rewards;
    for (const auto& reward : model->rewards) rewards.push_back(&reward);
    std::sort(rewards.begin(), rewards.end(), [](auto* a, auto* b) { return a->id < b->id; });
    if (challengeAwardItemListContainer) {
        kit::Node list(*challengeAwardItemListContainer);
        for (const auto* reward : rewards) {
            kit::Node card = list.Add(reward->id, kit::Panel{.size = {192, 176}});
            auto& award = card.Get().AddComponent<ChallengeAwardItemController>();
            award.awardBg = &card.Get().AddComponent<CanvasGroup>();
            award.itemText = card.Add("Kind", kit::Caption{.anchor = kit::Anchor::TopLeft, .offset = {20, -16},
                                                          .size = {152, 36}})
                                 .TextLabel();
            award.awardNum = card.Add("Amount", kit::Figure{.anchor = kit::Anchor::Left, .offset = {20, 0},
                                                            .size = {152, 64}, .type = theme::kTypeTitle,
                                                            .color = theme::kOrange, .align = kit::Align::Left})
                                 .TextLabel();
            award.starsText = card.Add("Stars", kit::Caption{.anchor = kit::Anchor::BottomLeft, .offset = {20, 14},
                                                            .size = {156, 36}, .color = theme::kGold})
                                  .TextLabel();
            kit::Node mark = card.Add("Received", kit::Caption{.text = "challenge_reward_received",
                                                               .anchor = kit::Anchor::TopRight, .offset = {-12, -16},
                                                               .size = {110, 36}, .color = theme::kGreen,
                                                               .align = kit::Align::Right});
            award.isReceive = &mark.Get();
            award.Initialize(*reward);
            awardItemList.push_back(&card.Get());
        }
    }
}

// Shows the rows of one type and hides the rest. If that hides the selected course, the first row
// of the new page is selected in its place. A page without rows leaves the selection as it was.
void ChallengeSelectController::OnReportSwitchChallengePage(ChallengeModel::Type type) {
    pageType = type;
    if (normalPageTab) normalPageTab->SetActive(type == ChallengeModel::Type::Common);
    if (specialPageTab) specialPageTab->SetActive(type == ChallengeModel::Type::Special);
    ChallengeItemController* firstOfPage = nullptr;
    bool selectedHidden = false;
    if (challengeItemListContainer) {
        for (const auto& child : challengeItemListContainer->Children()) {
            auto* item = child->GetComponent<ChallengeItemController>();
            if (!item) continue;
            const bool show = item->type == type;
            child->SetActive(show);
            if (show && !firstOfPage) firstOfPage = item;
            if (!show && item->id == selectedChallengeId) selectedHidden = true;
        }
    }
    // The shown items close up, in list order.
    if (challengeItemListContainer) {
        float y = 0.0f;
        for (const auto& child : challengeItemListContainer->Children()) {
            // Hidden or destroyed children take up no space in the column.
            if (!child->ActiveSelf() || child->Destroyed()) continue;
            if (auto* rect = child->GetComponent<RectTransform>()) {
                // Positions go negative to move down. Rows 176 high with the gap of 24 land at 0,
                // -200, -400 and so on.
                rect->anchoredPosition.y = -y;
                y += rect->sizeDelta.y + 24.0f;
            }
        }
    }
    // Left until the rows are filtered and laid out, so the new selection works on the finished
    // page.
    if (selectedHidden && firstOfPage) OnReportSelectChallenge(*firstOfPage, false);
}

void ChallengeSelectController::LateUpdate() {
    // forceChance is the number of redraws still allowed for a record that arrives after the
    // course was first shown.
    if (forceChance >= 1 && !selectedChallengeId.empty()) {
        Session& session = Session::Instance();
        const auto stored = session.challengeBestRecordDict.find(selectedChallengeId);
        // A stored total lower than the displayed one is left alone and spends no chance. An equal
        // total passes, so the chance is spent even when the score did not change.
        if (stored != session.challengeBestRecordDict.end() &&
            (!displayBestRecord ||
             (displayBestRecord->id == selectedChallengeId && displayBestRecord->totalScore <= stored->second.totalScore))) {
            forceChance -= 1;
            if (ChallengeItemController* item = Selected()) {
                if (const ChallengeModel* model = session.Find(item->id)) item->Initialize(*model);
                // Forced, because the id is the one already selected and the call would otherwise
                // return early.
                OnReportSelectChallenge(*item, true);
            }
        }
    }
    // The backend's callback only sets runAnswered_; the move to the next panel happens here, in
    // the frame.
    if (runRequested_ && runAnswered_) {
        runRequested_ = false;
        // The callback carries no result, so an empty run id is the sign that the start failed.
        if (Session::Instance().rankPlayId.empty()) {
            log::Warning("The course {} did not start: no run id", selectedChallengeId);
            return;
        }
        // Set before the move, because ChallengePrepare::OnEnabled does nothing while it is clear.
        GlobalStaticInfo::IsChallengeScene = true;
        Move(uiManager, kSelectPanel, kPreparePanel);
    }
}

void ChallengeSelectController::StartClick() {
    const ChallengeModel* model = Session::Instance().Find(selectedChallengeId);
    if (!model) return;
    ChallengeBackend* backend = BackendOf(GetWorld());
    // Without a backend the wallet counts as empty, so only free courses get past the check below.
    const int wallet = backend ? backend->DataParticles() : 0;
    if (wallet < model->playCost) {
        ui::Dialogs::ConfirmNormally(ui::UiText("dialog_title_cannot_exchange"), ui::UiText("dialog_body_no_enough_data_particles"), {});
        return;
    }
    GlobalStaticInfo* hand = GlobalStaticInfo::Instance();
    // _started keeps a second click from resetting the lists and requesting another run.
    if (!_started && hand != nullptr) {
        // Static and still holding the outcome of an earlier course; left set, it would end this
        // one after its first track.
        handover::UIManager::ChallengeOver = false;
        if (TransitionCoverImage && !model->charts.empty()) {
            TransitionCoverImage->GetObject().SetActive(true);
            TransitionCoverImage->Show(model->charts.front().trackId);
        }
        GlobalStaticInfo& info = *hand;
        info.challengeVariables = BuildRunState(*model);
        // These lists are static and outlive the scene, so the last course has to be cleared out.
        // An empty ChallengeScores is also what makes the pre-play screen begin at track 1.
        GlobalStaticInfo::ChallengeItemList.clear();
        GlobalStaticInfo::ChallengeItemDifficultyList.clear();
        GlobalStaticInfo::ChallengeScores.clear();
        for (const auto& chart : model->charts) {
            GlobalStaticInfo::ChallengeItemList.push_back(chart.trackId);
            GlobalStaticInfo::ChallengeItemDifficultyList.push_back(static_cast<int>(chart.difficulty));
        }
        info.SetSelectedTrackAndChart(model->charts.front().trackId, static_cast<int>(model->charts.front().difficulty));
        Session::Instance().EndPlay();
        if (backend) {
            // Both flags are set before StartRun: an answer that came during the call would be
            // lost if runAnswered_ were reset after it.
            runRequested_ = true;
            runAnswered_ = false;
            // The controller may be gone when the answer comes. The Ref is then empty and the
            // callback does nothing.
            Ref<ChallengeSelectController> self = this;
            backend->StartRun(model->id, [self] {
                if (self) self->runAnswered_ = true;
            });
        }
    }
    _started = true;
}

void ChallengeSelectController::BackClick() {
    GlobalStaticInfo::IsChallengeScene = false;
    modes::LeaveFor(GetWorld(), "Scenes/Menu");
}

// --- Pre-play ------------------------------------------------------------------------------------------------

void ChallengePrepare::OnEnabled() {
    // OnEnabled runs again for later tracks, so the previous track's timer and flags are reset
    // first.
    shown_ = 0.0f;
    ready_ = false;
    leaving_ = false;
    GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    if (!info || !GlobalStaticInfo::IsChallengeScene) return;
    const auto [track, chart] = info->SelectedTrackAndChart();
    if (!track || !chart) return;
    // The scores so far give the index of the coming track: with one score the line reads track 2.
    const int index = static_cast<int>(GlobalStaticInfo::ChallengeScores.size());
    SetText(orderText, fmt::format("T R A C K  {}  / 4", index + 1));
    SetText(titleText, TrackTitle(*track));
    const auto difficulty = static_cast<EDifficulty>(*chart);
    SetText(difficultyText, std::string(FullName(difficulty)) + "  " + LevelText(*track, difficulty));
    if (difficultyText) difficultyText->color = DifficultyColour(difficulty);
    if (cover) cover->Show(*track);
    if (loader) {
        Ref<ChallengePrepare> self = this;
        // Both handlers are set before Begin, so a loader that answers at once still finds them.
        loader->onReady = [self] {
            if (self) self->ready_ = true;
        };
        loader->onFailed = [self](const std::string&) {
            if (!self) return;
            // Without its chart the course cannot go on: back to the selection, the run left to the next start.
            GlobalStaticInfo::IsChallengeScene = false;
            ui::Dialogs::ConfirmNormally(ui::UiText("dialog_title_hint"), ui::UiText("challenge_track_missing"), {});
            Move(self->uiManager, kPrepareAgainPanel, kSelectAgainPanel);
        };
        loader->Begin(*track, difficulty);
    }
}

// Leaves for the game once the chart is ready and the panel has been up for minimumShow. A chart
// that loads quickly still leaves time to read the title.
void ChallengePrepare::Update() {
    if (leaving_ || !GlobalStaticInfo::IsChallengeScene) return;
    shown_ += static_cast<float>(GetWorld().Time().deltaTime);
    if (!ready_ || shown_ < minimumShow) return;
    // Keeps later frames from asking for the scene change again while it is under way.
    leaving_ = true;
    // Put in place before leaving, so the course rules are there when the gameplay scene opens.
    GameControl::playModePlugin = &CoursePlugin();
    modes::LeaveFor(GetWorld(), "Scenes/GamePlay");
}

// --- Single-track result -------------------------------------------------------------------------------------

void SingleSongResiltBloodBar::Build() {
    // Shields from an earlier build go first, so Build can run again without doubling them.
    for (auto& shield : Shields)
        if (shield) GetWorld().Destroy(shield->GetObject());
    Shields.clear();
    GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    if (!info) return;
    const ChallengeVariables& run = info->challengeVariables;
    // Guards the divisions by maxHp below.
    if (run.maxHp <= 0) return;
    SetText(HPNum, std::to_string(run.hp / 10000));
    if (Blood) Blood->fillAmount = static_cast<float>(run.hp) / static_cast<float>(run.maxHp);
    if (!shieldRoot) return;
    for (const int b : run.borders) {
        // The offset is the border's share of barHeight, less 6, half the shield's height of 12. A
        // border at half of maxHp on a bar 400 high gives 200 - 6 = 194.
        kit::Node shield = kit::Node(*shieldRoot).Add("Shield " + std::to_string(b),
                                                      kit::Box{.anchor = kit::Anchor::Bottom,
                                                               .offset = {0, ShieldFraction(b, run.maxHp) * barHeight - 6},
                                                               .size = {88, 12}});
        auto& image = shield.Get().AddComponent<Image>();
        image.color = run.lowestHp < b ? kShieldBroken : kShieldIntact;
        Shields.push_back(&image);
    }
}

void CourseTrackResult::OnEnabled() {
    nextUsed_ = false;
    uploaded_ = false;
    // Negative means no wait is running. Zero makes the next Update open the button, and a
    // positive value is time still to pass.
    enableIn_ = -1.0f;
    if (!GlobalStaticInfo::IsChallengeScene || GlobalStaticInfo::ChallengeScores.empty()) return;
    // Stays locked until the upload has been answered one way or the other.
    if (nextButton) nextButton->SetInteractable(false);
    const BestScoreRecord& record = GlobalStaticInfo::ChallengeScores.back();
    if (!record) return;
    SetText(scoreText, Seven(record->score));
    // The chart address is the track id with one more part, so cutting at the last slash gives the
    // id: "a/b/2" becomes "a/b". With no slash the address is kept whole.
    const std::string address = record->chartAddress.substr(0, record->chartAddress.rfind('/'));
    SetText(titleText, TrackTitle(address));
    SetText(countsText, fmt::format("{}  /  {}  /  {}", record->decrypted, record->received, record->lost));
    const bool cleared = (record->flags & BestScoreItem::FLAG_CLR) != 0;
    // The coming track's cover, or none after the last or a failed track.
    const std::size_t next = GlobalStaticInfo::ChallengeScores.size();
    // Needs a cleared track, a course that is not over and a track still to play. After two tracks
    // next is 2, the index of the third.
    const bool goesOn = cleared && !handover::UIManager::ChallengeOver && next < GlobalStaticInfo::ChallengeItemList.size();
    if (nextCover) {
        nextCover->GetObject().SetActive(goesOn);
        // The second argument hides a track the player has not reached before: with
        // maxViewChartCount at 2, index 2 stays hidden, as it does on the selection screen.
        if (goesOn) nextCover->Show(GlobalStaticInfo::ChallengeItemList[next], next >= static_cast<std::size_t>(
            Session::Instance().BestRecord(GlobalStaticInfo::SelectedChallengeModel.value_or("")).maxViewChartCount));
    }
    SetText(verdictText, ui::UiText(cleared ? "challenge_track_clear" : "challenge_track_failed"));
    if (verdictText) verdictText->color = cleared ? theme::kGreen : theme::kRed;
    ChallengeBackend* backend = BackendOf(GetWorld());
    if (!backend) {
        log::Warning("No backend for the course: the track play is not uploaded");
        enableIn_ = 0.0f;
        return;
    }
    Ref<CourseTrackResult> self = this;
    backend->UploadTrack(*record, [self](bool ok) {
        if (ok) {
            // A shared flag and not a member, because ChallengeTimeBar waits for it as well.
            GlobalStaticInfo::ChallengeDataTransmissionOver = true;
            return;
        }
        // The course goes on without this result id.
        log::Warning("The course track's play was not uploaded; the course goes on without its result");
        // The shared flag stays clear, so no countdown starts and the course waits for the player
        // to press the button.
        if (self) self->enableIn_ = 0.0f;
    });
}

void CourseTrackResult::Update() {
    if (GlobalStaticInfo::ChallengeDataTransmissionOver && GlobalStaticInfo::IsChallengeScene) {
        // ChallengeTimeBar::Update starts its countdown on this same flag, so it has to look
        // before this line resets it.
        GlobalStaticInfo::ChallengeDataTransmissionOver = false;
        uploaded_ = true;
        enableIn_ = kEnableNextAfter;
    }
    if (enableIn_ < 0.0f) return;
    enableIn_ -= static_cast<float>(GetWorld().Time().deltaTime);
    if (enableIn_ <= 0.0f) {
        // Back to negative, so the button is opened once and not on each following frame.
        enableIn_ = -1.0f;
        if (nextButton) nextButton->SetInteractable(true);
    }
}

void CourseTrackResult::ChallengeNextSongClick() {
    // The button and the end of the countdown can both lead here; only the first call counts.
    if (nextUsed_ || !GlobalStaticInfo::IsChallengeScene) return;
    nextUsed_ = true;
    // The position in the course is the number of tracks played, whatever the tracks are.
    const std::size_t index = GlobalStaticInfo::ChallengeScores.size();
    if (index < GlobalStaticInfo::ChallengeItemList.size() && !handover::UIManager::ChallengeOver) {
        const std::string& track = GlobalStaticInfo::ChallengeItemList[index];
        const int difficulty = GlobalStaticInfo::ChallengeItemDifficultyList[index];
        if (nextCover) nextCover->Show(track);
        // Selected before the move, because the pre-play screen reads the track as it opens.
        if (GlobalStaticInfo* info = GlobalStaticInfo::Instance()) info->SetSelectedTrackAndChart(track, difficulty);
        Move(uiManager, kTrackResultPanel, kPrepareAgainPanel);
        return;
    }
    Move(uiManager, kTrackResultPanel, kCourseResultPanel);
}

void ChallengeTimeBar::OnEnabled() {
    // 0 means no countdown for this screen, 1 that it waits for the upload, and 2 that it has been
    // started.
    CountdownLock = 0;
    counting_ = false;
    // Counts the track just finished, so after the first one the line reads "Track 1/4".
    const int n = static_cast<int>(GlobalStaticInfo::ChallengeScores.size());
    const std::string id = GlobalStaticInfo::SelectedChallengeModel.value_or("");
    const ChallengeModel* model = Session::Instance().Find(id);
    SetText(CurrentInfo, TrackInfoLine(id, model && model->type == ChallengeModel::Type::Special, n));
    const bool goesOn = !handover::UIManager::ChallengeOver && n < kCourseTracks;
    if (CountCaption) CountCaption->GetObject().SetActive(goesOn);
    if (goesOn) {
        CountdownLock = 1;
        SetText(NextButtonText, kit::UpperAscii(ui::UiText("challenge_next_track")));
        return;
    }
    SetText(CountDown, "");
    if (barFill) barFill->color = barFill->color.WithAlpha(0.0f);
    SetText(NextButtonText, kit::UpperAscii(ui::UiText("ui_button_continue")));
}

void ChallengeTimeBar::StartCountdown() {
    counting_ = true;
    remaining_ = kCountdown;
    tick_ = 0.0f;
    SetText(CountDown, std::to_string(static_cast<int>(std::ceil(remaining_))));
    if (barFill) barFill->fillAmount = 1.0f;
}

// Leaves CountdownLock at 2, so Update does not start the countdown over.
void ChallengeTimeBar::StopCountdown() { counting_ = false; }

// Closes open dialogs first, so that none is left lying over the next panel. The result controller
// decides whether another track or the course result follows.
void ChallengeTimeBar::NEXT() {
    if (ui::Dialogs* dialogs = ui::Dialogs::Instance()) dialogs->CloseAllDialog();
    if (resultController) resultController->ChallengeNextSongClick();
}

void ChallengeTimeBar::Update() {
    if (CountdownLock == 1 && GlobalStaticInfo::ChallengeDataTransmissionOver) {
        // Moved on before starting, so the flag cannot start the countdown twice.
        CountdownLock = 2;
        StartCountdown();
    }
    if (!counting_) return;
    tick_ += static_cast<float>(GetWorld().Time().deltaTime);
    // A loop, because one long frame can cover several seconds: 2.5 seconds take two steps and
    // leave 0.5 for later.
    while (counting_ && tick_ >= 1.0f) {
        tick_ -= 1.0f;
        remaining_ -= 1.0f;
        // Below zero and not at zero, so "0" stays up for a full second. From 3 the display goes
        // 3, 2, 1, 0, and NEXT follows on the fourth second.
        if (remaining_ < 0.0f) {
            counting_ = false;
            NEXT();
            return;
        }
        SetText(CountDown, std::to_string(static_cast<int>(std::ceil(remaining_))));
        if (barFill) barFill->fillAmount = remaining_ / kCountdown;
    }
}

// --- Course result -------------------------------------------------------------------------------------------

void ChallengeResultController::OnEnabled() {
    // Built once only. A second pass would add the shields again and report the run twice.
    if (built_) return;
    built_ = true;
    const ChallengeVariables& run = RunState();
    int decrypted = 0, received = 0, lost = 0;
    Score = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Row& row = rows[i];
        // A course that ended early has fewer scores than rows, and the rows left over keep their
        // filled part hidden.
        const bool has = i < GlobalStaticInfo::ChallengeScores.size() && GlobalStaticInfo::ChallengeScores[i];
        if (row.filled) row.filled->SetActive(has);
        if (!has) continue;
        const BestScoreItem& record = *GlobalStaticInfo::ChallengeScores[i];
        const std::string track = i < GlobalStaticInfo::ChallengeItemList.size() ? GlobalStaticInfo::ChallengeItemList[i] : "";
        const auto difficulty = static_cast<EDifficulty>(
            i < GlobalStaticInfo::ChallengeItemDifficultyList.size() ? GlobalStaticInfo::ChallengeItemDifficultyList[i] : 2);
        if (row.cover) row.cover->Show(track);
        SetText(row.difficulty, std::string(ShortName(difficulty)) + " " + LevelText(track, difficulty));
        if (row.difficulty) row.difficulty->color = DifficultyColour(difficulty);
        if (row.difficultyBG) row.difficultyBG->look = kit::PanelLook::Tinted(DifficultyColour(difficulty));
        SetText(row.score, Seven(record.score));
        SetText(row.trackName, TrackTitle(track));
        SetText(row.grade, std::string(GradeName(CalculateGrade(record.score))));
        decrypted += record.decrypted;
        received += record.received;
        lost += record.lost;
        Score += record.score;
    }
    SetText(decV, std::to_string(decrypted));
    SetText(recV, std::to_string(received));
    SetText(lostV, std::to_string(lost));
    SetText(totalScore, Seven(Score));
    const bool failed = handover::UIManager::ChallengeOver;
    SetText(verdict, ui::UiText(failed ? "challenge_course_failed" : "challenge_course_clear"));
    if (verdict) verdict->color = failed ? theme::kRed : theme::kGreen;
    if (verdictPanel) verdictPanel->look = kit::PanelLook::Tinted(failed ? theme::kRed : theme::kGreen);
    if (run.maxHp > 0 && bloodFill) bloodFill->fillAmount = static_cast<float>(run.hp) / static_cast<float>(run.maxHp);
    SetText(bloodNum, std::to_string(run.hp / 10000));
    const std::string id = GlobalStaticInfo::SelectedChallengeModel.value_or("");
    // Read before ReportRun below, so it shows the best score as Session held it before this run
    // was reported.
    SetText(oldBestScore, Seven(Session::Instance().BestRecord(id).totalScore));
    // Worked out before the stars, the sound and the report, which all use it.
    starsEarned = CountStars(GlobalStaticInfo::ChallengeScores, run);
    if (shieldRoot && run.maxHp > 0) {
        for (const int b : run.borders) {
            // Counted from the left end of a strip 560 wide, less half the shield's width of 12: a
            // border at a quarter of maxHp gives 140 - 6 = 134.
            kit::Node shield = kit::Node(*shieldRoot).Add(
                "Shield " + std::to_string(b),
                kit::Box{.anchor = kit::Anchor::Left, .offset = {ShieldFraction(b, run.maxHp) * 560.0f - 6, 0}, .size = {12, 64}});
            shield.Get().AddComponent<Image>().color = run.lowestHp < b ? kShieldBroken : kShieldIntact;
        }
    }
    for (int i = 0; i < 3; ++i)
        if (stars[static_cast<std::size_t>(i)]) stars[static_cast<std::size_t>(i)]->color = i < starsEarned ? theme::kGold : theme::kLine;
    ui::PlayCue(starsEarned < 1 ? "ui_denied" : "ui_reward");
    if (ChallengeBackend* backend = BackendOf(GetWorld())) {
        Ref<ChallengeResultController> self = this;
        // CountStars gives at least one star whenever all the scores are clears, so a count above
        // zero also serves as the sign of success.
        backend->ReportRun(starsEarned, starsEarned > 0, [self] {
            if (self) self->reported = true;
        });
    }
}

void ChallengeResultController::BackToSelect() {
    // Cleared first, so the course screens stay idle when the selection scene opens again.
    GlobalStaticInfo::IsChallengeScene = false;
    // The selection shows the standing the report brought back.
    modes::LeaveFor(GetWorld(), "Scenes/Challenge");
}

}  // namespace zv::challenge
